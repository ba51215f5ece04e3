/*
 * Builds a verse's title: "(" + database name in capitals + ") " + location.
 */
#include "app/verse_title.h"

CString VerseTitle(const CString& dbName, const CString& location) {
  CString name = dbName;
  name.MakeUpper();
  return CString(u"(") + name + u") " + location;
}
