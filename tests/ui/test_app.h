// The ui tests' application object.
#pragma once

#include <functional>

#include "platform/afx.h"

// A command only the application handles.
inline constexpr UINT kCmdAppOnly = 40100;

class CTestApp : public CWinApp {
 public:
  int appCommands = 0;
  std::function<BOOL()> onInitInstance;
  BOOL InitInstance() override { return onInitInstance ? onInitInstance() : FALSE; }

 protected:
  afx_msg void OnAppOnly() { ++appCommands; }
  DECLARE_MESSAGE_MAP()
};

extern CTestApp theApp;
