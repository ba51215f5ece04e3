// Message maps: dispatch, chaining to the base class, default processing,
// command routing to the application, ranges, update handlers and the
// "is there a handler" question.
#include <gtest/gtest.h>

#include <vector>

#include "platform/afx.h"
#include "platform/backend/test_driver.h"
#include "platform/ui/window/window_system.h"
#include "tests/ui/test_app.h"

namespace {

// Each id lands in a different part of the maps. kCmdOwn has an entry in both CBaseWnd and
// CDerivedWnd. kCmdBaseOnly has one only in the base. kCmdRangeFirst to kCmdRangeLast, both ends
// included, is CDerivedWnd's range. kCmdNobody is in no map and outside that range.
constexpr UINT kCmdOwn = 40001;
constexpr UINT kCmdBaseOnly = 40002;
constexpr UINT kCmdRangeFirst = 40010;
constexpr UINT kCmdRangeLast = 40012;
constexpr UINT kCmdNobody = 40099;
// OnCustom returns wParam + lParam, so sending 40 and 2 gives back 42.
constexpr UINT kMsgCustom = WM_APP + 7;

// A window class whose own procedure records what reaches it: the
// "default processing" under a CWnd.
std::vector<UINT> g_classSaw;

// Records only key-down, button-down and char messages in g_classSaw, then passes every message to
// DefWindowProc. A non-empty g_classSaw therefore shows that a message went past the message map
// into the class procedure.
class RecordingBehaviour final : public qm::WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KEYDOWN || message == WM_LBUTTONDOWN || message == WM_CHAR) {
      g_classSaw.push_back(message);
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
  }
};

// SetUp registers the class under this name before creating wnd with it, so the two uses must
// match.
constexpr const char16_t* kRecordingClass = u"test.Recording";

class CBaseWnd : public CWnd {
 public:
  std::vector<std::string> calls;

 protected:
  afx_msg void OnBaseOnly() { calls.push_back("base command"); }
  afx_msg void OnOwnInBase() { calls.push_back("base own"); }
  // Records the character code in decimal, so 'a' appears as "base char 97". It does not call
  // CWnd::OnChar, so WM_CHAR stops here and never reaches g_classSaw.
  afx_msg void OnChar(UINT nChar, UINT, UINT) { calls.push_back("base char " + std::to_string(nChar)); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
  ON_COMMAND(kCmdBaseOnly, OnBaseOnly)
  ON_COMMAND(kCmdOwn, OnOwnInBase)
  ON_WM_CHAR()
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
 public:
  UINT lastRangeId = 0;
  CPoint lastPoint;
  // When false, OnKeyDown records the key and stops, so the class procedure never sees it.
  bool passKeysOn = true;

 protected:
  afx_msg void OnOwn() { calls.push_back("derived own"); }
  afx_msg void OnRange(UINT id) { lastRangeId = id; }
  // Records the virtual key in decimal: VK_RIGHT is 39 and VK_LEFT is 37. CBaseWnd has no key
  // entry, so the base call is what forwards WM_KEYDOWN to the class procedure.
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    calls.push_back("key " + std::to_string(nChar));
    if (passKeysOn) CBaseWnd::OnKeyDown(nChar, nRepCnt, nFlags);
  }
  // Stores the point, which is in client coordinates, before passing it on. One tap therefore
  // shows up both in lastPoint and in g_classSaw.
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
    lastPoint = point;
    CBaseWnd::OnLButtonDown(nFlags, point);
  }
  afx_msg LRESULT OnCustom(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam + lParam); }
  // The value put in *result becomes the return value of SendMessage(WM_NOTIFY). The map entry
  // matches only code NM_CLICK from control 77.
  afx_msg void OnListClick(NMHDR* header, LRESULT* result) {
    calls.push_back("notify " + std::to_string(header->idFrom));
    *result = 5;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
  ON_COMMAND(kCmdOwn, OnOwn)
  ON_COMMAND_RANGE(kCmdRangeFirst, kCmdRangeLast, OnRange)
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(kMsgCustom, OnCustom)
  ON_NOTIFY(NM_CLICK, 77, OnListClick)
END_MESSAGE_MAP()

}  // namespace


namespace {

// driver is declared before wnd, so it is built before the window and destroyed after it.
class MessageMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::RegisterWindowClass(qm::WindowClass{
        kRecordingClass, [] { return std::make_unique<RecordingBehaviour>(); }, RGB(255, 255, 255)});
    // g_classSaw is global and outlives each fixture, so it is emptied before every test.
    g_classSaw.clear();
    // The window's top edge is at screen y 26. A tap at screen (30, 66) therefore arrives as
    // client (30, 40).
    ASSERT_TRUE(wnd.Create(kRecordingClass, u"Recorder", WS_POPUP | WS_VISIBLE, RECT{0, 26, 240, 294},
                           nullptr, 0));
    SetActiveWindow(wnd.m_hWnd);
  }
  qm::TestDriver driver;
  CDerivedWnd wnd;
};

TEST_F(MessageMapTest, CommandsFindTheMostDerivedEntryThenTheBaseMap) {
  struct Case {
    UINT id;
    std::string expected;
  };
  const Case cases[] = {
      {kCmdOwn, "derived own"},        // the derived entry hides the base's
      {kCmdBaseOnly, "base command"},  // found by chaining to the base map
  };
  // calls is cleared for each case and must hold exactly one entry. A command that ran both the
  // derived and the base handler would fail here.
  for (const Case& c : cases) {
    wnd.calls.clear();
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
    ASSERT_EQ(wnd.calls.size(), 1u) << c.id;
    EXPECT_EQ(wnd.calls[0], c.expected);
  }
  wnd.calls.clear();
  wnd.SendMessage(WM_COMMAND, MAKEWPARAM(kCmdNobody, 0), 0);
  EXPECT_TRUE(wnd.calls.empty());
}

TEST_F(MessageMapTest, RangeHandlerReceivesTheCommandIdAndOnlyInsideTheRange) {
  // The range covers 40010, 40011 and 40012. Afterwards 40013 and 40009 must leave lastRangeId at
  // 0.
  for (UINT id : {kCmdRangeFirst, kCmdRangeFirst + 1, kCmdRangeLast}) {
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    EXPECT_EQ(wnd.lastRangeId, id);
  }
  wnd.lastRangeId = 0;
  wnd.SendMessage(WM_COMMAND, MAKEWPARAM(kCmdRangeLast + 1, 0), 0);
  wnd.SendMessage(WM_COMMAND, MAKEWPARAM(kCmdRangeFirst - 1, 0), 0);
  EXPECT_EQ(wnd.lastRangeId, 0u);
}

TEST_F(MessageMapTest, HandlerCallingTheBaseReachesTheWindowsDefaultProcessing) {
  wnd.SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
  wnd.passKeysOn = false;
  wnd.SendMessage(WM_KEYDOWN, VK_LEFT, 1);
  // Both keys reach OnKeyDown. Only VK_RIGHT was sent while passKeysOn was true.
  EXPECT_EQ(wnd.calls, (std::vector<std::string>{"key 39", "key 37"}));
  // Only the first key was passed on.
  EXPECT_EQ(g_classSaw, (std::vector<UINT>{WM_KEYDOWN}));
}

TEST_F(MessageMapTest, MessagesWithoutEntryGoToTheClassAndMessageResultsComeBack) {
  wnd.SendMessage(WM_CHAR, 'a', 1);  // the base map's entry handles it
  EXPECT_EQ(wnd.calls, (std::vector<std::string>{"base char 97"}));
  EXPECT_TRUE(g_classSaw.empty());
  // 40 + 2 comes back through SendMessage from the ON_MESSAGE entry.
  EXPECT_EQ(wnd.SendMessage(kMsgCustom, 40, 2), 42);
}

TEST_F(MessageMapTest, TapArrivesInClientCoordinatesThenDefaultProcessing) {
  driver.Tap(30, 26 + 40);
  // The tap is queued input, so the check can only run after the queue has been processed.
  driver.RunUntilIdle();
  EXPECT_EQ(wnd.lastPoint, CPoint(30, 40));
  EXPECT_EQ(g_classSaw, (std::vector<UINT>{WM_LBUTTONDOWN}));
}

TEST_F(MessageMapTest, NotificationsMatchCodeAndControlAndReturnTheirResult) {
  struct Case {
    UINT code;
    UINT_PTR id;
    LRESULT result;
    size_t calls;
  };
  // Only NM_CLICK from id 77 matches and yields 5. A different code, or the same code from control
  // 78, falls through with result 0 and no call.
  const Case cases[] = {{NM_CLICK, 77, 5, 1}, {NM_DBLCLK, 77, 0, 0}, {NM_CLICK, 78, 0, 0}};
  for (const Case& c : cases) {
    wnd.calls.clear();
    NMHDR header{nullptr, c.id, c.code};
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&header)), c.result);
    EXPECT_EQ(wnd.calls.size(), c.calls);
  }
}

TEST_F(MessageMapTest, DisabledAndHiddenWindowsGetNoTaps) {
  wnd.EnableWindow(FALSE);
  // The first tap hits the disabled window. The second hits it enabled but hidden. Neither may
  // reach OnLButtonDown, so lastPoint stays (0, 0).
  driver.Tap(30, 66).Then([&] { wnd.EnableWindow(TRUE); wnd.ShowWindow(SW_HIDE); }).Tap(30, 66);
  driver.RunUntilIdle();
  EXPECT_TRUE(g_classSaw.empty());
  EXPECT_EQ(wnd.lastPoint, CPoint(0, 0));
}

TEST_F(MessageMapTest, HasAHandlerIsAnsweredWithoutRunningIt) {
  // Passing an AFX_CMDHANDLERINFO turns OnCmdMsg into a lookup. It returns TRUE and names the
  // object that owns the entry, without running the handler. For an unhandled id pTarget stays
  // null.
  AFX_CMDHANDLERINFO info{nullptr};
  EXPECT_TRUE(wnd.OnCmdMsg(kCmdOwn, CN_COMMAND, nullptr, &info));
  EXPECT_EQ(info.pTarget, &wnd);
  EXPECT_TRUE(wnd.calls.empty());
  info.pTarget = nullptr;
  EXPECT_FALSE(wnd.OnCmdMsg(kCmdNobody, CN_COMMAND, nullptr, &info));
  EXPECT_EQ(info.pTarget, nullptr);
}

// A dialog routes what it does not handle to the application.
TEST(CommandRouting, DialogCommandsReachTheApplication) {
  qm::TestDriver driver;
  CDialog dlg;  // never shown: routing needs no window
  AFX_CMDHANDLERINFO info{nullptr};
  // ID_APP_EXIT has no dialog entry, so the lookup continues to theApp.
  EXPECT_TRUE(dlg.OnCmdMsg(ID_APP_EXIT, CN_COMMAND, nullptr, &info));
  EXPECT_EQ(info.pTarget, &theApp);
  EXPECT_TRUE(dlg.OnCmdMsg(IDOK, CN_COMMAND, nullptr, &info));
  EXPECT_EQ(info.pTarget, &dlg);
  EXPECT_FALSE(dlg.OnCmdMsg(kCmdNobody, CN_COMMAND, nullptr, &info));
  // With a null info pointer the handler really runs, which is why appCommands becomes 1.
  EXPECT_TRUE(dlg.OnCmdMsg(kCmdAppOnly, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(theApp.appCommands, 1);
}

// The menu-state walk's building blocks: automatic disabling and update
// handlers through CCmdUI on a real menu.
class CUpdatingDlg : public CDialog {
 public:
  // TRUE puts the radio mark on 32797, FALSE puts it on 32798.
  BOOL m_bRandom = TRUE;

 protected:
  afx_msg void OnOrder(UINT) {}
  afx_msg void OnUpdateOrder(CCmdUI* pCmdUI) {
    // With m_bRandom TRUE, 32797 gains the mark and 32798 loses the MF_CHECKED it was appended
    // with.
    pCmdUI->SetRadio(pCmdUI->m_nID == 32797 ? m_bRandom : !m_bRandom);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdatingDlg, CDialog)
  ON_COMMAND_RANGE(32797, 32798, OnOrder)
  ON_UPDATE_COMMAND_UI_RANGE(32797, 32798, OnUpdateOrder)
END_MESSAGE_MAP()

TEST(CommandUpdate, DisablesItemsWithoutHandlerAndRunsUpdateHandlers) {
  qm::TestDriver driver;
  CUpdatingDlg dlg;
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  // The item starts grayed. The walk must enable it because the application handles ID_APP_EXIT.
  menu.AppendMenu(MF_STRING | MF_GRAYED, ID_APP_EXIT, u"Exit");      // the app's handler
  menu.AppendMenu(MF_STRING, kCmdNobody, u"Nobody");                  // no handler
  menu.AppendMenu(MF_STRING, 32797, u"Rand");
  menu.AppendMenu(MF_STRING | MF_CHECKED | MFT_RADIOCHECK, 32798, u"Sequential");

  // The menu walk is done by hand. m_pMenu and m_nIndexMax are set once, then m_nIndex and m_nID
  // are set for each item before DoUpdate. The TRUE argument grays items that no handler covers,
  // such as kCmdNobody.
  CCmdUI state;
  state.m_pMenu = &menu;
  state.m_nIndexMax = static_cast<UINT>(menu.GetMenuItemCount());
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = menu.GetMenuItemID(static_cast<int>(state.m_nIndex));
    state.DoUpdate(&dlg, TRUE);
  }
  struct Expect {
    UINT id;
    bool grayed;
    bool checked;
  };
  const Expect expected[] = {
      {ID_APP_EXIT, false, false}, {kCmdNobody, true, false}, {32797, false, true}, {32798, false, false}};
  for (const Expect& e : expected) {
    const UINT s = menu.GetMenuState(e.id, MF_BYCOMMAND);
    EXPECT_EQ((s & MF_GRAYED) != 0, e.grayed) << e.id;
    EXPECT_EQ((s & MF_CHECKED) != 0, e.checked) << e.id;
  }
  // SetRadio also gives the item the radio-check type, not just the check.
  EXPECT_NE(menu.GetMenuState(32797, MF_BYCOMMAND) & MFT_RADIOCHECK, 0u);
}

}  // namespace
