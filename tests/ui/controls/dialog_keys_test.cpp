// The keys a dialog takes before its controls: Tab and Shift+Tab among
// the tab stops, Enter for the focused or default push button or else
// IDOK, Escape for IDCANCEL, and the main window keeping both as keys.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/controls/controls_dialog.h"
#include "tests/ui/test_app.h"

using namespace controls_test;

namespace {

int FocusedId(CDialog& dlg) {
  HWND focus = GetFocus();
  // A combo box's edit field stands for its box.
  if (GetParent(focus) != dlg.m_hWnd) focus = GetParent(focus);
  return GetDlgCtrlID(focus);
}

TEST(UiDialogKeys, TabAndShiftTabWalkTheEnabledVisibleStops) {
  qm::TestDriver driver;
  CControlsDlg dlg;
  std::vector<int> forward, backward;
  driver.Then([&] {
    dlg.CheckRadioButton(kRadioOne, kRadioTwo, kRadioTwo);  // the group is entered at "Two"
    dlg.GetDlgItem(kCheck)->EnableWindow(FALSE);
    dlg.GetDlgItem(kList)->ShowWindow(SW_HIDE);
    forward.push_back(FocusedId(dlg));
  });
  for (int i = 0; i < 5; ++i) driver.Key(VK_TAB).Then([&] { forward.push_back(FocusedId(dlg)); });
  driver.KeyDown(VK_SHIFT);
  for (int i = 0; i < 2; ++i) driver.Key(VK_TAB).Then([&] { backward.push_back(FocusedId(dlg)); });
  driver.KeyUp(VK_SHIFT);
  dlg.DoModal();
  EXPECT_EQ(forward, (std::vector<int>{kPush, kRadioTwo, kEdit, kCombo, kDropList, kPush}));
  EXPECT_EQ(backward, (std::vector<int>{kDropList, kCombo}));
}

TEST(UiDialogKeys, EnterAndEscapeEndOrPressButDoNotEndTheMainWindow) {
  struct Case {
    const char* name;
    UINT dialog;
    int focus;
    UINT key;
    bool mainWindow;
    INT_PTR result;                           // -2: still open when the check ran
    std::vector<std::pair<int, UINT>> clicks; // BN_CLICKED told
  };
  const Case cases[] = {
      {"Enter without a default button", kControlsDialog, kEdit, VK_RETURN, false, IDOK, {}},
      {"Escape", kControlsDialog, kEdit, VK_ESCAPE, false, IDCANCEL, {}},
      {"Enter with a default button", kDefaultButtonDialog, kEdit, VK_RETURN, false, -2, {{kDefault, BN_CLICKED}}},
      {"Enter on a focused push button", kDefaultButtonDialog, kPush, VK_RETURN, false, -2, {{kPush, BN_CLICKED}}},
      {"Enter in the main window", kControlsDialog, kEdit, VK_RETURN, true, -2, {}},
      {"Escape in the main window", kControlsDialog, kEdit, VK_ESCAPE, true, -2, {}},
  };
  for (const Case& c : cases) {
    qm::TestDriver driver;
    CControlsDlg dlg(c.dialog);
    CWnd* previousMain = theApp.m_pMainWnd;
    if (c.mainWindow) theApp.m_pMainWnd = &dlg;
    bool stillOpen = false;
    driver.Then([&] { dlg.GetDlgItem(c.focus)->SetFocus(); }).Key(c.key).Then([&] { stillOpen = true; });
    const INT_PTR result = dlg.DoModal();
    theApp.m_pMainWnd = previousMain;
    EXPECT_EQ(stillOpen ? -2 : result, c.result) << c.name;
    std::vector<std::pair<int, UINT>> clicks;
    for (const auto& note : dlg.notes)
      if (note.second == BN_CLICKED) clicks.push_back(note);
    EXPECT_EQ(clicks, c.clicks) << c.name;
  }
}

}  // namespace
