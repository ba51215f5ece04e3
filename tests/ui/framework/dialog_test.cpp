// Dialogs: templates in dialog units, nested modal loops and the ways they
// end, the navigation bar's "ok", WM_CLOSE, data exchange.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/afx.h"
#include "platform/backend/test_driver.h"
#include "platform/ui/framework/afx_internal.h"
#include "platform/ui/window/theme.h"

namespace {

constexpr UINT kOuterDialog = 9101;
constexpr UINT kInnerDialog = 9102;
constexpr int kButtonId = 1001;
constexpr int kCheckId = 1002;
constexpr UINT kCmdOpenInner = 41001;
constexpr UINT kCmdStopLooping = 41002;

constexpr qm::DialogItemTemplate kOuterItems[] = {
    {qm::kButtonClass, u"Push", kButtonId, 10, 20, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {qm::kButtonClass, u"Check", kCheckId, 10, 40, 60, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {qm::kStaticClass, u"Label", IDC_STATIC, 0, 120, 135, 8, SS_CENTER},
};
constexpr qm::DialogTemplate kOuter{WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 139, 156, u"Outer",
                                    8, u"System", kOuterItems};
constexpr qm::DialogTemplate kInner{WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 137, 156, u"Inner",
                                    8, u"System", {}};

const bool kRegistered = [] {
  qm::RegisterResourceObject(RT_DIALOG, kOuterDialog, kOuter);
  qm::RegisterResourceObject(RT_DIALOG, kInnerDialog, kInner);
  return true;
}();

TEST(DialogUnits, BaseUnitsAreTheFontsAverageLetterWidthAndLineHeight) {
  struct Case {
    const char16_t* face;
    LONG height;
    qm::DialogBaseUnits base;
  };
  // The 8-point dialog font (11 pixels at 96 per inch) gives 7 by 13; other
  // faces and sizes give their own.
  const Case cases[] = {{u"System", -11, {7, 13}}, {u"Arial", -11, {6, 12}}, {u"Arial", -16, {9, 17}}};
  for (const Case& c : cases) {
    HFONT font = CreateFont(c.height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0,
                            0, c.face);
    const qm::DialogBaseUnits base = qm::DialogBaseUnitsOf(font);
    EXPECT_EQ(base.x, c.base.x) << c.height;
    EXPECT_EQ(base.y, c.base.y) << c.height;
    DeleteObject(font);
  }
}

TEST(DialogUnits, ConvertWithBaseUnitsSevenByThirteen) {
  struct Case {
    int units;
    int x;
    int y;
  };
  // 137 to 140 units across reach the right edge of the 240-pixel screen.
  const Case cases[] = {{0, 0, 0},       {1, 2, 2},       {4, 7, 7},       {8, 14, 13},
                        {135, 236, 219}, {137, 240, 223}, {139, 243, 226}, {156, 273, 254}};
  const qm::DialogBaseUnits base{7, 13};
  for (const Case& c : cases) {
    EXPECT_EQ(qm::DialogUnitsToPixelsX(c.units, base), c.x) << c.units;
    EXPECT_EQ(qm::DialogUnitsToPixelsY(c.units, base), c.y) << c.units;
  }
}

class CInnerDlg : public CDialog {
 public:
  CInnerDlg() : CDialog(kInnerDialog) {}
  bool stop = false;
  BOOL ContinueModal() override { return stop ? FALSE : CDialog::ContinueModal(); }

 protected:
  afx_msg void OnStop() { stop = true; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CInnerDlg, CDialog)
  ON_COMMAND(kCmdStopLooping, OnStop)
END_MESSAGE_MAP()

class COuterDlg : public CDialog {
 public:
  COuterDlg() : CDialog(kOuterDialog) {}
  std::vector<INT_PTR> innerResults;
  std::vector<std::string> events;
  int m_nCheck = 0;
  CButton m_push;

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, kButtonId, m_push);
    DDX_Check(pDX, kCheckId, m_nCheck);
  }

 protected:
  afx_msg void OnOpenInner() {
    CInnerDlg inner;
    innerResults.push_back(inner.DoModal());
  }
  afx_msg void OnPush() { events.push_back("push"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COuterDlg, CDialog)
  ON_COMMAND(kCmdOpenInner, OnOpenInner)
  ON_BN_CLICKED(kButtonId, OnPush)
END_MESSAGE_MAP()

TEST(UiDialog, ControlsArePlacedInDialogUnitsInAFullScreenDialog) {
  qm::TestDriver driver;
  COuterDlg dlg;
  driver.Then([&] {
    CRect window;
    dlg.GetWindowRect(&window);
    EXPECT_EQ(window, CRect(qm::theme::kWorkArea));
    CRect button;
    dlg.GetDlgItem(kButtonId)->GetWindowRect(&button);
    dlg.ScreenToClient(&button);
    EXPECT_EQ(button, CRect(18, 33, 18 + 70, 33 + 23));  // 10, 20, 40 by 14 units
    EXPECT_EQ(dlg.m_push.m_hWnd, dlg.GetDlgItem(kButtonId)->m_hWnd);  // DDX_Control bound it
    EXPECT_EQ(CWnd::GetFocus(), &dlg.m_push);  // the first tab stop has the focus
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(dlg.m_push.m_hWnd, nullptr);
}

TEST(UiDialog, NestedModalLoopsEndByEndDialogAndByContinueModal) {
  qm::TestDriver driver;
  COuterDlg dlg;
  driver.Command(kCmdOpenInner)
      .Then([&] { EXPECT_EQ(GetWindowTextLength(GetActiveWindow()), 5); })  // "Inner"
      .Command(IDOK)               // CDialog::OnOK ends the inner loop
      .Command(kCmdOpenInner)
      .Command(kCmdStopLooping)    // ContinueModal says no: the result stays unset
      .Then([&] {
        CString caption;
        CWnd::GetActiveWindow()->GetWindowText(caption);
        EXPECT_EQ(caption, CString(u"Outer"));
      })
      .Command(IDOK);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.innerResults, (std::vector<INT_PTR>{IDOK, -1}));
}

TEST(UiDialog, UsedUpScriptEndsEveryOpenLoopWithCancel) {
  qm::TestDriver driver;
  COuterDlg dlg;
  driver.Command(kCmdOpenInner);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.innerResults, (std::vector<INT_PTR>{IDCANCEL}));
}

TEST(UiDialog, CloseBecomesCancelAndNavigationOkSendsIdok) {
  struct Case {
    const char* name;
    std::function<void(qm::TestDriver&)> script;
    INT_PTR result;
  };
  const POINT ok{qm::kScreenWidth - 18, qm::theme::kNavBarHeight / 2};
  const Case cases[] = {
      {"window close", [](qm::TestDriver& d) { d.Close().Then([] { ADD_FAILURE() << "still open"; }); }, IDCANCEL},
      {"nav bar ok", [ok](qm::TestDriver& d) { d.Tap(ok.x, ok.y).Then([] { ADD_FAILURE() << "still open"; }); }, IDOK},
      {"app exit", [](qm::TestDriver& d) { d.Command(ID_APP_EXIT).Then([] { ADD_FAILURE() << "still open"; }); }, IDCANCEL},
  };
  for (const Case& c : cases) {
    qm::TestDriver driver;
    COuterDlg dlg;
    CWinApp* app = AfxGetApp();
    CWnd* previousMain = app ? app->m_pMainWnd : nullptr;
    if (app) app->m_pMainWnd = &dlg;
    c.script(driver);
    EXPECT_EQ(dlg.DoModal(), c.result) << c.name;
    if (app) app->m_pMainWnd = previousMain;
  }
}

// Closing the desktop window means closing the program: a dialog open on
// top of the main one is cancelled, then the main one closes as well.
TEST(UiDialog, WindowCloseCancelsTheNestedDialogAndThenTheMainOne) {
  qm::TestDriver driver;
  COuterDlg dlg;
  driver.Command(kCmdOpenInner).Close().Then([] { ADD_FAILURE() << "still open"; });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.innerResults, (std::vector<INT_PTR>{IDCANCEL}));
  EXPECT_EQ(driver.PendingSteps(), 1u);  // the check after closing never ran
}

TEST(UiDialog, NoOkInTheNavigationBarWhenTheDialogAsksForNone) {
  qm::TestDriver driver;
  COuterDlg dlg;
  const int okX = qm::kScreenWidth - 18;
  driver.Then([&] { EXPECT_EQ(driver.Pixel(okX - 9, 4), 0xFFFFFFu); })  // the button's frame
      .Then([&] { dlg.ModifyStyle(0, WS_NONAVDONEBUTTON, SWP_NOSIZE); })
      .Then([&] { EXPECT_EQ(driver.Pixel(okX - 9, 4), qm::PixelFromColor(qm::theme::kNavBar)); })
      .Tap(okX, 13);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);  // the tap did nothing; the script ran out
}

TEST(UiDialog, ButtonClickNotifiesTheParentAndDataExchangeReadsTheCheckBox) {
  qm::TestDriver driver;
  COuterDlg dlg;
  // Button at (15,33) 60x23 and check box at (15,65) in client coordinates.
  driver.TapClient(40, 40).TapClient(20, 70).Key(VK_TAB).Key(VK_SPACE).Command(IDOK);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The tap on the button, then Tab from the check box wrapped round to
  // the button and Space clicked it; the tapped check box stays checked.
  EXPECT_EQ(dlg.events, (std::vector<std::string>{"push", "push"}));
  EXPECT_EQ(dlg.m_nCheck, BST_CHECKED);
}

}  // namespace

namespace {

// The parent colours its static text through WM_CTLCOLORSTATIC.
class CColouringDlg : public COuterDlg {
 public:
  CBrush m_yellow{RGB(255, 255, 0)};
  std::vector<UINT> kinds;
  int timerTicks = 0;

 protected:
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    kinds.push_back(nCtlColor);
    if (nCtlColor == CTLCOLOR_STATIC && pWnd->GetDlgCtrlID() == IDC_STATIC) {
      pDC->SetTextColor(RGB(0, 0, 255));
      return m_yellow;
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  }
  afx_msg void OnTimer(UINT_PTR) { ++timerTicks; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColouringDlg, COuterDlg)
  ON_WM_CTLCOLOR()
  ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(UiDialog, ParentColoursItsStaticTextAndTimersTick) {
  qm::TestDriver driver;
  CColouringDlg dlg;
  // The static: x 0, y 120 DU, 135 by 8 DU: pixels (0,195) to (203,208).
  const int left = 2;
  const int top = 26 + 196;
  driver.Then([&] {
          EXPECT_EQ(driver.Pixel(left, top), 0xFFFF00u);
          EXPECT_NE(std::find(dlg.kinds.begin(), dlg.kinds.end(), CTLCOLOR_DLG), dlg.kinds.end());
          EXPECT_NE(std::find(dlg.kinds.begin(), dlg.kinds.end(), CTLCOLOR_BTN), dlg.kinds.end());
          dlg.SetTimer(7, 100);
        })
      .Wait(50)
      .Then([&] { EXPECT_EQ(dlg.timerTicks, 0); })
      .Wait(60)
      .Then([&] { EXPECT_EQ(dlg.timerTicks, 1); })
      .Wait(100)
      .Then([&] {
        EXPECT_EQ(dlg.timerTicks, 2);
        dlg.KillTimer(7);
      })
      .Wait(500)
      .Then([&] { EXPECT_EQ(dlg.timerTicks, 2); });
  dlg.DoModal();
}

}  // namespace
