// Property sheets: pages made when first shown and kept, the tabs along
// the bottom of the work area, changing page by tap and Ctrl+Tab, the
// title from the callback, and the ways the sheet ends.
#include <gtest/gtest.h>

#include <string>

#include "platform/afx.h"
#include "platform/backend/test_driver.h"
#include "platform/ui/controls/tab_control.h"
#include "platform/ui/window/theme.h"

namespace {

// Template ids kFirstPage and kSecondPage are registered below. kName, kAgree and kAction are
// control ids inside those templates.
constexpr UINT kFirstPage = 9301;
constexpr UINT kSecondPage = 9302;
constexpr int kName = 3001;
constexpr int kAgree = 3002;
constexpr int kAction = 3003;

// The edit box is the first page's first tab stop, so it has the focus when the page first shows.
constexpr qm::DialogItemTemplate kFirstItems[] = {
    {qm::kEditClass, u"", kName, 5, 5, 100, 12, WS_BORDER | WS_TABSTOP},
    {qm::kButtonClass, u"Agree", kAgree, 5, 25, 60, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
};
constexpr qm::DialogItemTemplate kSecondItems[] = {
    {qm::kButtonClass, u"Act", kAction, 5, 5, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
};
constexpr DWORD kPageStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr qm::DialogTemplate kFirst{kPageStyle, 0, 0, 0, 137, 156, u"First", 8, u"System", kFirstItems};
constexpr qm::DialogTemplate kSecond{kPageStyle, 0, 0, 0, 137, 156, u"Second", 8, u"System", kSecondItems};

// The lambda runs during static initialisation. Both templates are therefore registered before any
// test creates a page.
const bool kRegistered = [] {
  qm::RegisterResourceObject(RT_DIALOG, kFirstPage, kFirst);
  qm::RegisterResourceObject(RT_DIALOG, kSecondPage, kSecond);
  return true;
}();

// inits counts window creations, activations counts each time the page is shown, and leaves counts
// each attempt to leave, refused ones included. With letGo false, OnKillActive returns FALSE and
// the sheet stays on the page.
class CTestPage : public CPropertyPage {
 public:
  explicit CTestPage(UINT id) : CPropertyPage(id) {}
  int inits = 0, activations = 0, leaves = 0;
  bool letGo = true;
  BOOL OnInitDialog() override {
    ++inits;
    return CPropertyPage::OnInitDialog();
  }
  BOOL OnSetActive() override {
    ++activations;
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    ++leaves;
    return letGo ? CPropertyPage::OnKillActive() : FALSE;
  }
};

class CTitledSheet : public CPropertySheet {
 public:
  CTitledSheet() : CPropertySheet(u"Caption") {
    // previous is static, so it holds the original callback of the most recently constructed
    // CTitledSheet. Titled forwards every message to it, including PSCB_GETTITLE.
    previous = m_psh.pfnCallback;
    m_psh.pfnCallback = Titled;
  }
  static PFNPROPSHEETCALLBACK previous;
  static int Titled(HWND hwnd, UINT message, LPARAM lParam) {
    if (message == PSCB_GETTITLE) {
      const char16_t title[] = u"Titled";
      // Copies 7 characters, "Titled" plus its terminator, into the buffer that lParam points to.
      std::copy(title, title + 7, reinterpret_cast<LPWSTR>(lParam));
    }
    return previous(hwnd, message, lParam);
  }
};
PFNPROPSHEETCALLBACK CTitledSheet::previous = nullptr;

// The screen point of tab `index` of the active sheet.
POINT TabPoint(int index) {
  // Looks up the active window's tab control, takes the centre of tab index's rectangle and
  // converts it to screen coordinates. TapWhere calls it when the step runs, after the sheet
  // exists.
  HWND tabs = GetDlgItem(GetActiveWindow(), AFX_IDC_TAB_CONTROL);
  RECT r{};
  SendMessage(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(tabs, &p);
  return p;
}

std::u16string Caption(HWND hwnd) {
  CString text;
  CWnd::FromHandle(hwnd)->GetWindowText(text);
  return text.str();
}

// The second page is created only when its tab is first tapped. The first page is hidden rather
// than destroyed while away, so "kept" survives. That gives one init per page, two activations of
// the first page and one leave.
TEST(UiPropertySheet, PagesAreMadeWhenFirstShownAndKeptWhileTheSheetLives) {
  qm::TestDriver driver;
  CTestPage first(kFirstPage), second(kSecondPage);
  CPropertySheet sheet(u"Caption");
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  HWND firstWindow = nullptr;
  driver
      .Then([&] {
        EXPECT_EQ(sheet.GetActivePage(), &first);
        EXPECT_EQ(second.m_hWnd, nullptr);
        firstWindow = first.m_hWnd;
        EXPECT_EQ(GetFocus(), first.GetDlgItem(kName)->m_hWnd);
      })
      .Text(u"kept")
      .TapWhere([] { return TabPoint(1); })
      .Then([&] {
        EXPECT_EQ(sheet.GetActivePage(), &second);
        ASSERT_NE(second.m_hWnd, nullptr);
        EXPECT_FALSE(first.IsWindowVisible());
        EXPECT_EQ(GetFocus(), second.GetDlgItem(kAction)->m_hWnd);
      })
      .TapWhere([] { return TabPoint(0); })
      .Then([&] {
        EXPECT_EQ(first.m_hWnd, firstWindow);
        CString text;
        first.GetDlgItemText(kName, text);
        EXPECT_EQ(text, CString(u"kept"));
        EXPECT_TRUE(first.IsWindowVisible());
      });
  // Ending the sheet destroys the page windows and clears the active page.
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(first.inits, 1);
  EXPECT_EQ(second.inits, 1);
  EXPECT_EQ(first.activations, 2);
  EXPECT_EQ(first.leaves, 1);
  EXPECT_EQ(first.m_hWnd, nullptr);
  EXPECT_EQ(sheet.GetActivePage(), nullptr);
}

TEST(UiPropertySheet, TabsHangAboveTheMenuBarAndTheTitleComesFromTheCallback) {
  qm::TestDriver driver;
  CTestPage first(kFirstPage), second(kSecondPage);
  CTitledSheet sheet;
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  driver.Then([&] {
    HWND tabs = sheet.GetTabControl()->m_hWnd;
    ASSERT_NE(tabs, nullptr);
    RECT r{};
    GetWindowRect(tabs, &r);
    // The tab strip spans the screen width and ends where the menu bar begins. The page fills the
    // space from the work area's top down to the strip.
    EXPECT_EQ(r.bottom, qm::theme::kMenuBarRect.top);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, qm::kScreenWidth);
    RECT page{};
    GetWindowRect(first.m_hWnd, &page);
    EXPECT_EQ(page.bottom, r.top);
    EXPECT_EQ(page.top, qm::theme::kWorkArea.top);
    EXPECT_EQ(Caption(sheet.m_hWnd), u"Titled");
    // The selected tab joins the page: white under its label.
    const POINT tab = TabPoint(0);
    // Sampled 18 pixels left of tab 0's centre on the strip's top row, the selected tab shows the
    // page background. Tab 1, 4 pixels lower, does not.
    EXPECT_EQ(qm::ColorFromPixel(driver.Pixel(tab.x - 18, r.top)), qm::theme::kDialogBackground);
    EXPECT_NE(qm::ColorFromPixel(driver.Pixel(TabPoint(1).x, r.top + 4)), qm::theme::kDialogBackground);
  });
  sheet.DoModal();
  EXPECT_EQ(CPropertySheet::DefaultCallback(nullptr, PSCB_GETVERSION, 0), kPropertySheetVersion);
}

TEST(UiPropertySheet, CtrlTabChangesPageAndTabStaysInThePageShown) {
  qm::TestDriver driver;
  CTestPage first(kFirstPage), second(kSecondPage);
  CPropertySheet sheet(u"Caption");
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  std::vector<int> pages;
  auto note = [&] { pages.push_back(sheet.GetActiveIndex()); };
  // Ctrl+Tab goes from page 0 to 1, a second one wraps to 0, and Ctrl+Shift+Tab goes back to 1.
  // The recorded pages are therefore 1, 0, 1.
  driver.KeyDown(VK_CONTROL).Key(VK_TAB).KeyUp(VK_CONTROL).Then(note)
      .KeyDown(VK_CONTROL).Key(VK_TAB).KeyUp(VK_CONTROL).Then(note)
      .KeyDown(VK_CONTROL).KeyDown(VK_SHIFT).Key(VK_TAB).KeyUp(VK_SHIFT).KeyUp(VK_CONTROL).Then(note)
      .Key(VK_TAB)
      .Then([&] { EXPECT_EQ(GetFocus(), second.GetDlgItem(kAction)->m_hWnd); })
      .TapWhere([] { return TabPoint(0); })
      .Key(VK_TAB)
      .Key(VK_TAB)
      .Then([&] { EXPECT_EQ(GetFocus(), first.GetDlgItem(kName)->m_hWnd); });
  sheet.DoModal();
  EXPECT_EQ(pages, (std::vector<int>{1, 0, 1}));
}

// OK ends the sheet only when the page shown lets go; a page that does not
// also keeps its tab. Cancel and a close end it at once.
TEST(UiPropertySheet, OkAsksThePageShownAndCancelEndsAtOnce) {
  struct Case {
    const char* name;
    bool letGo;
    // ask is the OK attempt, or for the last case a tab change. end finishes a sheet whose page
    // refused.
    std::function<void(qm::TestDriver&)> ask;  // refused when the page holds on
    std::function<void(qm::TestDriver&)> end;
    INT_PTR result;
  };
  const POINT ok{qm::kScreenWidth - 18, qm::theme::kNavBarHeight / 2};
  auto nothing = [](qm::TestDriver&) {};
  const Case cases[] = {
      {"Enter", true, [](qm::TestDriver& d) { d.Key(VK_RETURN); }, nothing, IDOK},
      {"the navigation bar's ok", true, [=](qm::TestDriver& d) { d.Tap(ok.x, ok.y); }, nothing, IDOK},
      {"Enter refused, then Escape", false, [](qm::TestDriver& d) { d.Key(VK_RETURN); },
       [](qm::TestDriver& d) { d.Key(VK_ESCAPE); }, IDCANCEL},
      {"a tab refused, then a close", false, [](qm::TestDriver& d) { d.TapWhere([] { return TabPoint(1); }); },
       [](qm::TestDriver& d) { d.Close(); }, IDCANCEL},
  };
  for (const Case& c : cases) {
    qm::TestDriver driver;
    CTestPage first(kFirstPage), second(kSecondPage);
    first.letGo = c.letGo;
    CPropertySheet sheet(u"Caption");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    bool stayedOnFirst = false;
    c.ask(driver);
    // Runs between ask and end, so it sees whether a refusing page kept the sheet on index 0.
    driver.Then([&] { stayedOnFirst = sheet.GetActiveIndex() == 0; });
    c.end(driver);
    EXPECT_EQ(sheet.DoModal(), c.result) << c.name;
    // Each case makes exactly one OnKillActive call, from ask. Escape and the close add none.
    EXPECT_EQ(first.leaves, 1) << c.name;
    if (!c.letGo) {
      EXPECT_TRUE(stayedOnFirst) << c.name;
      // A refused tap on tab 1 must not create the second page.
      EXPECT_EQ(second.inits, 0) << c.name;
    }
  }
}

TEST(UiPropertySheet, WithoutPagesThereIsNoSheet) {
  qm::TestDriver driver;
  CPropertySheet sheet(u"Caption");
  // With no pages added, DoModal returns -1 straight away, without needing a script.
  EXPECT_EQ(sheet.DoModal(), -1);
}

}  // namespace
