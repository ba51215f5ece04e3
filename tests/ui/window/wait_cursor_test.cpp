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
  enum Call { kBegin, kEnd, kRestore };
  struct Step {
    Call call;
    bool busy;
  };
  const Step steps[] = {
      {kBegin, true},    {kBegin, true},
      {kEnd, true},      // one is still open
      {kRestore, true},  {kEnd, false},
      {kEnd, false},     // one too many changes nothing
      {kRestore, false}, // none open: the arrow stays
      {kBegin, true},    {kRestore, true},
      {kEnd, false},     // the Search dialog's order: restore, then end
  };
  EXPECT_FALSE(driver.WaitCursorShown());
  for (size_t i = 0; i < std::size(steps); ++i) {
    switch (steps[i].call) {
      case kBegin: app->BeginWaitCursor(); break;
      case kEnd: app->EndWaitCursor(); break;
      case kRestore: app->RestoreWaitCursor(); break;
    }
    EXPECT_EQ(driver.WaitCursorShown(), steps[i].busy) << "step " << i;
  }
}

}  // namespace
