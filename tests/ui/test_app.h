// The ui tests' application object (defined in message_map_test.cpp).
#pragma once

#include <functional>

#include "platform/afx.h"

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
