/*
 * Hands a non-empty path to the document list for e-mail or a nearby device, through the CString's
 * buffer.
 */
#include "options/send_database.h"

void SendDatabaseFile(CWnd* parent, CString path, BOOL bEmail) {
  if (path.IsEmpty()) return;
  CCeDocList docList;
  docList.Create(parent, u"123", u"123", 1);
  LPWSTR buffer = path.GetBuffer(path.GetLength());
  if (bEmail) {
    docList.SendEMail(buffer);
  } else {
    docList.SendIR(buffer);
  }
  path.ReleaseBuffer();
}
