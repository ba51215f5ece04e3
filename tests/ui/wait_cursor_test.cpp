// The wait cursor of the application object: busy from the first
// BeginWaitCursor until the last EndWaitCursor, shown again by
// RestoreWaitCursor only while one is open.
#include <gtest/gtest.h>

#include <vector>

#include "platform/afx.h"
#include "platform/backend/test_driver.h"

namespace {

TEST(WaitCursor, IsBusyFromTheFirstBeginUntilTheLastEnd) {
  qm::TestDriver driver;
  CWinApp* app = AfxGetApp();
  ASSERT_NE(app, nullptr);
  struct Step {
    void (CWinApp::*call)();
    bool busy;
  };
  const Step steps[] = {
      {&CWinApp::BeginWaitCursor, true},    {&CWinApp::BeginWaitCursor, true},
      {&CWinApp::EndWaitCursor, true},      // one is still open
      {&CWinApp::RestoreWaitCursor, true},  {&CWinApp::EndWaitCursor, false},
      {&CWinApp::EndWaitCursor, false},     // one too many changes nothing
      {&CWinApp::RestoreWaitCursor, false}, // none open: the arrow stays
      {&CWinApp::BeginWaitCursor, true},    {&CWinApp::RestoreWaitCursor, true},
      {&CWinApp::EndWaitCursor, false},     // the Search dialog's order: restore, then end
  };
  EXPECT_FALSE(driver.WaitCursorShown());
  for (size_t i = 0; i < std::size(steps); ++i) {
    (app->*steps[i].call)();
    EXPECT_EQ(driver.WaitCursorShown(), steps[i].busy) << "step " << i;
  }
}

}  // namespace
