/*
 * Routes the kCmdAppOnly command to OnAppOnly and defines the one application object.
 */
#include "tests/ui/test_app.h"

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
  ON_COMMAND(kCmdAppOnly, OnAppOnly)
END_MESSAGE_MAP()

CTestApp theApp;
