// CCeDocList: the framework's document list, through which the program
// hands a file to the e-mail or infrared facility. On this platform the
// list itself is not shown; Create only remembers the window it belongs to,
// and SendEMail and SendIR use the sending service (send_file.h). When the
// file went to the Outbox instead, or nowhere, a notice in that window says
// so and why: no command to send with, or a command that failed (its exit
// status, learned later by the window system without blocking), or the
// reason the Outbox copy could not be made.
#pragma once

#include "platform/ui/framework/afxwin.h"

class CCeDocList : public CObject {
 public:
  CCeDocList();
  ~CCeDocList() override;

  // The filter list, folder and flags select what the list would show;
  // they do not change the sending.
  BOOL Create(CWnd* pParentWnd, LPCWSTR pszFilterList, LPCWSTR pszFolder = nullptr, DWORD dwFlags = 0);
  // Hands the file at the full path to the e-mail program, or to the nearby
  // device. TRUE when the program was started with it (should it fail, the
  // file is copied into the Outbox then) or it went into the Outbox.
  BOOL SendEMail(LPWSTR pszPath);
  BOOL SendIR(LPWSTR pszPath);

 private:
  BOOL Send(LPCWSTR path, bool email);
  HWND parent_ = nullptr;
};
