// CReaderApp: the application object. Its whole life runs in InitInstance:
// record the install folder, run the main window, end.
#pragma once

#include "platform/afx.h"

class CReaderApp : public CWinApp {
 public:
  CReaderApp() = default;
  BOOL InitInstance() override;

  // The window opens on the day's verse, as "Goto Today" would show it.
  BOOL m_bReadToday = FALSE;
};
