// Static texts, push buttons, check boxes and radio buttons: checks by
// call, tap and key, the disabled and hidden states, the parent's colours,
// the font and the sunken edge.
#include <gtest/gtest.h>

#include "tests/ui/controls/controls_dialog.h"
#include "platform/ui/window/theme.h"

using namespace controls_test;

namespace {

// Taps and keys send BN_CLICKED, so the counts after DoModal follow from the script: the check box
// gets one from its tap, and "Two" gets one from the first Right. "One" gets three: its tap, the
// second Right that wraps back to it, and Space.
TEST(UiButton, ChecksByCallByTapAndByArrowKeys) {
  qm::TestDriver driver;
  CControlsDlg dlg;
  auto checks = [&] {
    return std::vector<UINT>{dlg.IsDlgButtonChecked(kCheck), dlg.IsDlgButtonChecked(kRadioOne),
                             dlg.IsDlgButtonChecked(kRadioTwo)};
  };
  driver
      .Then([&] {
        dlg.CheckDlgButton(kCheck, BST_CHECKED);
        dlg.CheckRadioButton(kRadioOne, kRadioTwo, kRadioTwo);
        EXPECT_EQ(checks(), (std::vector<UINT>{1, 0, 1}));
        EXPECT_TRUE(dlg.notes.empty());  // the program's checks are not clicks
      })
      .TapWhere([] { return CentreOnScreen(kCheckRect); })
      .TapWhere([] { return CentreOnScreen(kRadioOneRect); })
      .Then([&] { EXPECT_EQ(checks(), (std::vector<UINT>{0, 1, 0})); })
      // The focus is on "One": Right checks "Two" as a tap would, and
      // wraps round the group.
      .Key(VK_RIGHT)
      .Then([&] {
        EXPECT_EQ(checks(), (std::vector<UINT>{0, 0, 1}));
        EXPECT_EQ(GetFocus(), dlg.GetDlgItem(kRadioTwo)->m_hWnd);
      })
      .Key(VK_RIGHT)
      .Then([&] { EXPECT_EQ(checks(), (std::vector<UINT>{0, 1, 0})); })
      .Key(VK_SPACE);  // a radio button already checked stays checked
  // The queued steps run inside the dialog's modal loop, and the notes gathered there are read
  // once DoModal has returned.
  dlg.DoModal();
  EXPECT_EQ(dlg.NotesOf(kCheck), (std::vector<UINT>{BN_CLICKED}));
  EXPECT_EQ(dlg.NotesOf(kRadioOne), (std::vector<UINT>{BN_CLICKED, BN_CLICKED, BN_CLICKED}));
  EXPECT_EQ(dlg.NotesOf(kRadioTwo), (std::vector<UINT>{BN_CLICKED}));
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioOne), 0u);  // the window is gone
}

// Each control gets a fresh driver and dialog, so a control disabled in one round never reaches
// the next. The tap and the typed "x" must leave no notification, no focus and no check, and the
// control's text must be drawn only in grey.
TEST(UiButton, DisabledControlsAreGreyAndTakeNoInput) {
  const int controls[] = {kPush, kCheck, kRadioTwo, kEdit};
  for (int id : controls) {
    qm::TestDriver driver;
    CControlsDlg dlg;
    driver
        .Then([&] {
          // Gives the edit field text, so that its disabled drawing has glyphs to count, as the
          // buttons have their captions.
          dlg.SetDlgItemText(kEdit, u"text");
          dlg.GetDlgItem(id)->EnableWindow(FALSE);
          EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowEnabled());
        })
        .TapWhere([id] {
          const RECT r = ScreenRectOf(id);
          return POINT{r.left + 6, (r.top + r.bottom) / 2};
        })
        .Text(u"x")
        .Then([&] {
          const RECT r = ScreenRectOf(id);
          const RECT inside{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
          // More than 10 grey pixels and no dark one means the text was drawn in the disabled grey
          // rather than in black.
          EXPECT_GT(CountPixelsWhere(driver, inside, Greyish), 10) << id;
          EXPECT_EQ(CountPixelsWhere(driver, inside, Dark), 0) << id;
          EXPECT_NE(GetFocus(), dlg.GetDlgItem(id)->m_hWnd) << id;
        });
    dlg.DoModal();
    EXPECT_TRUE(dlg.NotesOf(id).empty()) << id;
    EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), 0u);
  }
}

// Each step measures red after the previous step's change. The bold 20-pixel font must lift the
// count past one and a half times the first, the one-letter text must drop it below the first, and
// hiding must leave none.
TEST(UiStatic, ColouredByItsParentRedrawnForItsFontAndTextAndHidden) {
  qm::TestDriver driver;
  CControlsDlg dlg;
  dlg.labelColor = RGB(255, 0, 0);
  CFont large;
  large.CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"Arial");
  int redBefore = 0;
  // Screen rows 26 to 60 are client rows 0 to 34, since kWorkAreaTop is 26, covering the label at
  // either font.
  const RECT label{0, 26, 240, 60};
  driver.Then([&] { redBefore = CountPixelsWhere(driver, label, Reddish); })
      .Then([&] { dlg.GetDlgItem(kLabel)->SetFont(&large, TRUE); })
      .Then([&] { EXPECT_GT(CountPixelsWhere(driver, label, Reddish), redBefore * 3 / 2); })
      .Then([&] { dlg.GetDlgItem(kLabel)->SetWindowText(u"L"); })
      .Then([&] { EXPECT_LT(CountPixelsWhere(driver, label, Reddish), redBefore); })
      .Then([&] { dlg.GetDlgItem(kLabel)->ShowWindow(SW_HIDE); })
      .Then([&] { EXPECT_EQ(CountPixelsWhere(driver, label, Reddish), 0); });
  dlg.DoModal();
  // The baseline must be real red text: with redBefore at 0, the comparisons against 0 and 0 * 3 /
  // 2 would prove little.
  EXPECT_GT(redBefore, 20);
}

TEST(UiButton, ClientEdgeIsSunkenAndThePressIsShownAtEveryScale) {
  for (const int scale : {1, 2, 3}) {
    // The driver draws each screen pixel as a scale by scale block, so the 10-pixel column counted
    // below must yield 10 * scale * scale, for example 90 at scale 3.
    qm::TestDriver driver(scale);
    CControlsDlg dlg;
    const POINT at = {kPushRect.left, kPushRect.top + kWorkAreaTop};
    const POINT lowerRight = {kPushRect.right - 1, kPushRect.bottom - 1 + kWorkAreaTop};
    driver
        .Then([&] {
          // A sunken client edge is two lines deep: shadow then dark shadow at the top-left, light
          // then face at the bottom-right.
          EXPECT_EQ(ScreenColour(driver, at.x, at.y), qm::theme::kEdgeShadow) << scale;
          EXPECT_EQ(ScreenColour(driver, at.x + 1, at.y + 1), qm::theme::kEdgeDarkShadow) << scale;
          EXPECT_EQ(ScreenColour(driver, lowerRight.x, lowerRight.y), qm::theme::kEdgeLight) << scale;
          EXPECT_EQ(ScreenColour(driver, lowerRight.x - 1, lowerRight.y - 1), qm::theme::kEdgeFace) << scale;
          // Each line is a whole screen pixel deep, at every scale.
          EXPECT_EQ(CountPixels(driver, RECT{at.x, at.y + 2, at.x + 1, at.y + 12}, qm::theme::kEdgeShadow),
                    10 * scale * scale)
              << scale;
        })
        .PointerDown(at.x + 5, at.y + 5)
        .Then([&] { EXPECT_EQ(ScreenColour(driver, at.x + 3, at.y + 3), qm::theme::kHighlight) << scale; })
        .PointerMove(at.x + 100, at.y + 5)  // slid off: no click
        .PointerUp(at.x + 100, at.y + 5);
    dlg.DoModal();
    EXPECT_TRUE(dlg.NotesOf(kPush).empty()) << scale;
  }
}

}  // namespace
