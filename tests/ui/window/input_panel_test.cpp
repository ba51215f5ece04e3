// The input panel: raised and lowered by SHSipPreference, it shrinks the
// work area and its keys type into the focused window as the physical
// keyboard does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx.h"
#include "platform/backend/test_driver.h"
#include "platform/ui/window/input_panel.h"
#include "platform/ui/window/soft_keyboard.h"
#include "platform/ui/window/theme.h"

namespace {

// Resource ids for the two templates registered below. The command ids are what the driver sends
// into CTypingDlg's message map to raise the panel, lower it, and open the inner dialog.
constexpr UINT kTypingDialog = 9501;
constexpr UINT kInnerDialog = 9502;
constexpr UINT kCmdUp = 42001;
constexpr UINT kCmdDown = 42002;
constexpr UINT kCmdInner = 42003;
constexpr int kFieldId = 1001;

// The two templates differ only in their captions. Both have an empty control list, so CTypingDlg
// creates its field itself in OnInitDialog.
constexpr qm::DialogTemplate kTyping{WS_POPUP | DS_SETFONT, 0, 0, 0, 139, 156, u"Typing", 8, u"System", {}};
constexpr qm::DialogTemplate kInner{WS_POPUP | DS_SETFONT, 0, 0, 0, 139, 156, u"Inner", 8, u"System", {}};

// The lambda runs once during static initialisation, so both ids are registered before any test
// builds a dialog from them. Its true result only serves to make it run.
const bool kRegistered = [] {
  qm::RegisterResourceObject(RT_DIALOG, kTypingDialog, kTyping);
  qm::RegisterResourceObject(RT_DIALOG, kInnerDialog, kInner);
  return true;
}();

// A window that takes the focus and records what it is typed; it keeps
// every key from the dialog, Enter included.
class CTypingWnd : public CWnd {
 public:
  std::u16string chars;
  std::vector<UINT> keyDowns;

 protected:
  // Each WM_CHAR is appended as a single char16_t, so Backspace and Enter show up as "\b" and
  // "\r", as the last typing case expects.
  afx_msg void OnChar(UINT nChar, UINT, UINT) { chars += static_cast<char16_t>(nChar); }
  // Records virtual-key codes, so "h" appears as 'H'. The accented cases expect no entry here,
  // only characters.
  afx_msg void OnKeyDown(UINT nChar, UINT, UINT) { keyDowns.push_back(nChar); }
  // Asking for every key stops the dialog from using keys such as Enter for its own navigation or
  // default button. Those keys then reach this field.
  afx_msg LRESULT OnGetDlgCode(WPARAM, LPARAM) { return DLGC_WANTALLKEYS; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTypingWnd, CWnd)
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
END_MESSAGE_MAP()

class CInnerDlg : public CDialog {
 public:
  // The inner dialog notes its window rectangle while it is still open, so the test sees the area
  // it was given while the panel was up.
  CInnerDlg() : CDialog(kInnerDialog) {}
  CRect area;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    GetWindowRect(&area);
    return TRUE;
  }
};

class CTypingDlg : public CDialog {
 public:
  CTypingDlg() : CDialog(kTypingDialog) {}
  CTypingWnd m_field;
  // The first test expects exactly two entries: the shrink when the panel rises and the restore
  // when it drops.
  std::vector<int> heights;  // from WM_SIZE
  CRect innerArea;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // OnInitDialog returns TRUE, so the dialog places focus itself. The typing test checks that
    // this field holds the focus.
    m_field.Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 200, 30), this, kFieldId);
    return TRUE;
  }

 protected:
  afx_msg void OnUp() { SHSipPreference(m_hWnd, SIP_UP); }
  afx_msg void OnDown() { SHSipPreference(m_hWnd, SIP_DOWN); }
  // DoModal runs a nested loop, and the queued driver steps go on inside it. The Command(IDOK)
  // after kCmdInner therefore ends this inner dialog, and kCmdDown then reaches the outer one.
  afx_msg void OnInner() {
    CInnerDlg inner;
    inner.DoModal();
    innerArea = inner.area;
  }
  afx_msg void OnSize(UINT, int, int cy) { heights.push_back(cy); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTypingDlg, CDialog)
  ON_COMMAND(kCmdUp, OnUp)
  ON_COMMAND(kCmdDown, OnDown)
  ON_COMMAND(kCmdInner, OnInner)
  ON_WM_SIZE()
END_MESSAGE_MAP()

constexpr int kPanelTop = 320 - 26 - 80;

// kPanelTop is 320 - 26 - 80 = 214. While the panel is up, the dialog spans y 26 to 214, giving a
// first height of 188. After Down it returns to 268.
TEST(InputPanel, UpShrinksTheWorkAreaAndDownGivesItBack) {
  qm::TestDriver driver;
  CTypingDlg dlg;
  // upAfterDown starts true, so if the final Then never ran, the EXPECT_FALSE below would fail
  // rather than pass.
  bool upWhileUp = false, upAfterDown = true;
  CRect whileUp, afterDown;
  COLORREF keyboardPixel = 0, afterPixel = 0;
  // This only queues steps. They run from inside DoModal, which is why their results go into
  // locals that are checked after it returns.
  driver.Command(kCmdUp)
      .Then([&] {
        upWhileUp = qm::InputPanelIsUp();
        dlg.GetWindowRect(&whileUp);
        keyboardPixel = driver.Pixel(0, kPanelTop + 8);  // between two keys
      })
      .Command(kCmdInner)  // a dialog opened meanwhile takes the smaller area
      .Command(IDOK)
      .Command(kCmdDown)
      .Then([&] {
        upAfterDown = qm::InputPanelIsUp();
        dlg.GetWindowRect(&afterDown);
        afterPixel = driver.Pixel(0, kPanelTop + 8);
      });
  dlg.DoModal();
  EXPECT_TRUE(upWhileUp);
  EXPECT_EQ(whileUp, CRect(0, 26, 240, kPanelTop));
  EXPECT_EQ(dlg.innerArea, CRect(0, 26, 240, kPanelTop));
  EXPECT_FALSE(upAfterDown);
  EXPECT_EQ(afterDown, CRect(qm::theme::kWorkArea));
  EXPECT_EQ(dlg.heights, (std::vector<int>{kPanelTop - 26, 268}));
  EXPECT_NE(keyboardPixel, 0xFFFFFFu) << "the keyboard covers the dialog's white";
  EXPECT_EQ(afterPixel, 0xFFFFFFu) << "the dialog shows again where the keyboard was";
}

// Each case gets a fresh driver and dialog. In the digits case, "1" and Shift+"1" each add a
// key-down of '1', while the quote keys add characters but no key-down.
TEST(InputPanel, KeysTypeIntoTheFocusedWindowAsTheKeyboardDoes) {
  struct Case {
    std::vector<std::u16string> taps;
    std::u16string chars;
    std::vector<UINT> keyDowns;
  };
  const Case cases[] = {
      {{u"h", u"i"}, u"hi", {'H', 'I'}},
      {{u"Shift", u"a", u"b"}, u"Ab", {'A', 'B'}},  // Shift holds for one key
      {{u"Caps", u"a", u"b", u"Caps", u"c"}, u"ABc", {'A', 'B', 'C'}},
      {{u"1", u"Shift", u"1", u"'", u"\""}, u"1!'\"", {'1', '1'}},  // "!" is Shift with 1
      {{u"Layer", u"á", u"ñ", u"Shift", u"ü", u"Layer", u"z"}, u"áñÜz", {'Z'}},
      {{u"Layer", u"Shift", u"é", u"Caps", u"í", u"ó", u"ú"}, u"ÉÍÓÚ", {}},
      {{u"Space", u"Back", u"Enter", u"Left", u"Right"}, u" \b\r", {VK_SPACE, VK_BACK, VK_RETURN, VK_LEFT, VK_RIGHT}},
  };
  for (const Case& c : cases) {
    qm::TestDriver driver;
    CTypingDlg dlg;
    bool focusStayed = false;
    driver.Command(kCmdUp);
    for (const std::u16string& key : c.taps) driver.TapSoftKey(key);
    // Read from inside the modal loop, after every tap has been handled.
    driver.Then([&] { focusStayed = ::GetFocus() == dlg.m_field.GetSafeHwnd(); });
    dlg.DoModal();
    const std::string name = CString(c.chars).ToUtf8();
    EXPECT_EQ(driver.UnresolvedTaps(), 0) << name;
    EXPECT_EQ(dlg.m_field.chars, c.chars) << name;
    EXPECT_EQ(dlg.m_field.keyDowns, c.keyDowns) << name;
    EXPECT_TRUE(focusStayed) << name << ": the keyboard never takes the focus";
  }
}

// Every label stays inside its key: the margin around each key's frame is
// bare and the frame unbroken, on both layers, in capitals and not ("Cap"
// beside "a"; the accents of "Á", "Ì", "Ñ" under the key tops); and every
// key shows its label.
TEST(InputPanel, EveryLabelFitsInsideItsKey) {
  const char16_t* const latin[] = {u"q", u"p", u"/", u"Caps", u"a", u"l", u"Enter", u"Shift", u"m", u"Layer", u"1", u"="};
  const char16_t* const accents[] = {u"á", u"à", u"â", u"ì", u"û", u"Caps", u"ä", u"ñ", u"ç", u"¿", u"Enter", u"ý", u"æ", u"ß", u"Layer"};
  struct Case {
    const char* name;
    std::vector<std::u16string> taps;  // after the panel is up
    std::vector<const char16_t*> keys;
  };
  const Case cases[] = {
      {"letters", {}, {std::begin(latin), std::end(latin)}},
      {"capitals", {u"Caps"}, {std::begin(latin), std::end(latin)}},
      {"accented letters", {u"Layer"}, {std::begin(accents), std::end(accents)}},
      {"accented capitals", {u"Layer", u"Caps"}, {std::begin(accents), std::end(accents)}},
  };
  // Both colours are compared as they stand against driver.Pixel's values.
  constexpr std::uint32_t kEdge = 0x969AA2;    // the keys' frames
  constexpr std::uint32_t kMargin = 0xE8EAEE;  // the keyboard between the keys
  for (const Case& c : cases) {
    qm::TestDriver driver;
    CTypingDlg dlg;
    driver.Command(kCmdUp);
    for (const std::u16string& key : c.taps) driver.TapSoftKey(key);
    driver.Then([&] {
      for (const char16_t* name : c.keys) {
        const RECT key = qm::SoftKeyRect(qm::InputPanelWindow(), name);
        const std::string label = CString(name).ToUtf8();
        // An ASSERT here leaves only the lambda, skipping this case's remaining keys. The case's
        // other checks still run.
        ASSERT_FALSE(IsRectEmpty(&key)) << label;
        // A one-pixel margin, then the frame, then the face.
        const RECT frame{key.left + 1, key.top + 1, key.right - 1, key.bottom - 1};
        // Sampled just inside the frame's top-left corner. Any inner pixel of another colour
        // counts as label ink.
        const std::uint32_t face = driver.Pixel(frame.left + 1, frame.top + 1);
        int outside = 0, broken = 0, ink = 0;
        // Every pixel of the key falls into one of three classes: the outer one-pixel margin, the
        // frame line, or the face within it. For a key spanning x 0 to 40, x 0 and x 39 are
        // margin, x 1 and x 38 are frame, and x 2 to 37 are face.
        for (int y = key.top; y < key.bottom; ++y) {
          for (int x = key.left; x < key.right; ++x) {
            const std::uint32_t p = driver.Pixel(x, y);
            const bool inFrame = x >= frame.left && x < frame.right && y >= frame.top && y < frame.bottom;
            const bool onFrame = inFrame && (x == frame.left || x == frame.right - 1 || y == frame.top ||
                                             y == frame.bottom - 1);
            if (!inFrame && p != kMargin) ++outside;
            if (onFrame && p != kEdge) ++broken;
            if (inFrame && !onFrame && p != face) ++ink;
          }
        }
        EXPECT_EQ(outside, 0) << c.name << ": the label of " << label << " runs out of its key";
        EXPECT_EQ(broken, 0) << c.name << ": the label of " << label << " crosses its frame";
        // Five or more ink pixels are needed for the key to count as labelled.
        EXPECT_GT(ink, 4) << c.name << ": no label on " << label;
      }
    });
    dlg.DoModal();
    EXPECT_EQ(driver.UnresolvedTaps(), 0) << c.name;
  }
}

TEST(InputPanel, ThePhysicalKeyboardTypesWhileThePanelIsUp) {
  qm::TestDriver driver;
  CTypingDlg dlg;
  // Physical text, a soft-key tap and a physical Backspace interleave in one sequence. The field
  // only records what it receives, so the backspace stays in the result as "\b".
  driver.Command(kCmdUp).Text(u"x").TapSoftKey(u"y").Key(VK_BACK).Text(u"z");
  dlg.DoModal();
  EXPECT_EQ(dlg.m_field.chars, u"xy\bz");
}

}  // namespace
