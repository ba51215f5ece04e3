// The combo box: its messages, the edit field inside it, the selection
// stepped by keys and chosen from the list, the list opening below or
// above and closing, and the focus told once in and once out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/controls/controls_dialog.h"

using namespace controls_test;

namespace {

LRESULT Cb(CDialog& dlg, int id, UINT message, WPARAM wParam = 0, const char16_t* text = nullptr) {
  return dlg.SendDlgItemMessage(id, message, wParam, reinterpret_cast<LPARAM>(text));
}

std::u16string EditText(CDialog& dlg, int id) {
  CString text;
  dlg.GetDlgItem(id)->GetWindowText(text);
  return text.str();
}

void FillColours(CDialog& dlg, int id) {
  for (const char16_t* name : {u"Red", u"green", u"Blue", u"Yellow", u"black", u"Navy", u"Teal", u"Olive",
                               u"Maroon", u"Silver"}) {
    Cb(dlg, id, CB_ADDSTRING, 0, name);
  }
}

TEST(UiComboBox, MessagesAndTheEditField) {
  qm::TestDriver driver;
  CControlsDlg dlg;
  driver.Then([&] {
    Bound<CComboBox> box(dlg, kCombo);
    EXPECT_EQ(box->AddString(u"Times"), 0);
    EXPECT_EQ(box->AddString(u"arial"), 0);  // sorted in, letter case ignored
    EXPECT_EQ(box->AddString(u"Courier New"), 1);
    EXPECT_EQ(box->InsertString(-1, u"Zapf"), 3);
    EXPECT_EQ(box->GetCount(), 4);
    EXPECT_EQ(box->FindStringExact(-1, u"courier new"), 1);
    EXPECT_EQ(box->FindStringExact(-1, u"Courier"), CB_ERR);
    EXPECT_EQ(box->SelectString(-1, u"ti"), 2);
    EXPECT_EQ(EditText(dlg, kCombo), u"Times");
    CString text;
    box->GetLBText(1, text);
    EXPECT_EQ(text, CString(u"Courier New"));
    EXPECT_EQ(box->GetLBTextLen(7), CB_ERR);
    EXPECT_EQ(box->SetCurSel(-1), CB_ERR);
    EXPECT_EQ(EditText(dlg, kCombo), u"");
    // Text of the program's own: shown in the edit field, nothing selected.
    box->SetWindowText(u"Garamond");
    EXPECT_EQ(EditText(dlg, kCombo), u"Garamond");
    EXPECT_EQ(box->GetCurSel(), CB_ERR);
    // The box's first child is its edit field.
    CWnd* edit = box->GetWindow(GW_CHILD);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetDlgCtrlID(), 1001);
    edit->SendMessage(EM_SETREADONLY, TRUE);
    edit->SetFocus();
  });
  driver.Key(VK_END).Text(u"xyz").Key(VK_BACK).Then([&] {
    EXPECT_EQ(EditText(dlg, kCombo), u"Garamond");
    Bound<CComboBox>(dlg, kCombo)->ResetContent();
    EXPECT_EQ(Cb(dlg, kCombo, CB_GETCOUNT), 0);
  });
  dlg.DoModal();
  for (UINT code : dlg.NotesOf(kCombo)) {
    EXPECT_NE(code, CBN_SELCHANGE);
    EXPECT_NE(code, CBN_EDITCHANGE);
  }
}

// Up and Down step the selection with the list closed; F4 or Alt+Down
// open it; in it, keys move a highlight that Enter chooses and Escape
// drops; a tap on an item chooses it, a tap outside closes it.
TEST(UiComboBox, TheUserChoosesByKeysAndFromTheList) {
  struct Case {
    const char* name;
    std::function<void(qm::TestDriver&)> script;
    std::u16string chosen;
    int changes;
  };
  // The drop-down list box (10 colours, in the order added) opens below
  // itself with the choice highlighted; its items are 16 pixels high.
  auto tapItem = [](int index) {
    return [index]() -> POINT {
      const RECT list = OpenListRect();
      if (list.right <= list.left) return POINT{-1, -1};
      return POINT{list.left + 10, list.top + 1 + 16 * index + 8};
    };
  };
  const Case cases[] = {
      {"Down, Down, Up", [](qm::TestDriver& d) { d.Key(VK_DOWN).Key(VK_DOWN).Key(VK_UP); }, u"Blue", 3},
      {"F4, Down, Enter", [](qm::TestDriver& d) { d.Key(VK_F4).Key(VK_DOWN).Key(VK_RETURN); }, u"Blue", 1},
      {"Alt+Down, Down, Escape", [](qm::TestDriver& d) {
         d.KeyDown(VK_MENU).Key(VK_DOWN).KeyUp(VK_MENU).Key(VK_DOWN).Key(VK_ESCAPE);
       }, u"green", 0},
      {"a tap on the button, a tap on the fourth item", [&](qm::TestDriver& d) {
         d.TapWhere([] {
            const RECT r = ScreenRectOf(kDropList);
            return POINT{r.right - 6, (r.top + r.bottom) / 2};
          }).TapWhere(tapItem(3));
       }, u"Yellow", 1},
      {"a tap outside the open list", [&](qm::TestDriver& d) { d.Key(VK_F4).Key(VK_DOWN).Tap(30, 40); }, u"green", 0},
  };
  for (const Case& c : cases) {
    qm::TestDriver driver;
    CControlsDlg dlg;
    driver.Then([&] {
      FillColours(dlg, kDropList);
      Cb(dlg, kDropList, CB_SETCURSEL, 1);  // "green": Red, green, Blue, Yellow, ...
      dlg.GetDlgItem(kDropList)->SetFocus();
    });
    c.script(driver);
    std::u16string chosen;
    bool open = true;
    driver.Then([&] {
      chosen = EditText(dlg, kDropList);
      open = Cb(dlg, kDropList, CB_GETDROPPEDSTATE) != FALSE;
    });
    dlg.DoModal();
    EXPECT_EQ(chosen, c.chosen) << c.name;
    EXPECT_FALSE(open) << c.name;
    int changes = 0;
    for (UINT code : dlg.NotesOf(kDropList)) changes += code == CBN_SELCHANGE;
    EXPECT_EQ(changes, c.changes) << c.name;
    EXPECT_TRUE(dlg.commands.empty()) << c.name;  // Enter and Escape stayed with the list
    EXPECT_EQ(driver.UnresolvedTaps(), 0) << c.name;
  }
}

// The list opens below the box where it fits, else above it; the list
// of the lower box scrolls by the wheel.
TEST(UiComboBox, ListOpensBelowOrAboveAndScrolls) {
  qm::TestDriver driver;
  CControlsDlg dlg;
  RECT below{}, above{};
  int topAfterWheel = -1;
  driver
      .Then([&] {
        FillColours(dlg, kDropList);
        FillColours(dlg, kCombo);
        Cb(dlg, kDropList, CB_SHOWDROPDOWN, TRUE);
        below = OpenListRect();
        EXPECT_EQ(below.top, ScreenRectOf(kDropList).bottom);
        Cb(dlg, kDropList, CB_SHOWDROPDOWN, FALSE);
        Cb(dlg, kCombo, CB_SHOWDROPDOWN, TRUE);
        above = OpenListRect();
        EXPECT_EQ(above.bottom, ScreenRectOf(kCombo).top);
      })
      .Then([&] { driver.SaveScreenshot(::testing::TempDir() + "combo-open.png"); })
      .Wheel(60, 200, -1)  // over the list, which lies above the box
      .Then([&] {
        const RECT list = OpenListRect();
        HWND window = WindowFromPoint(POINT{(list.left + list.right) / 2, (list.top + list.bottom) / 2});
        topAfterWheel = static_cast<int>(SendMessage(window, LB_GETTOPINDEX, 0, 0));
      });
  dlg.DoModal();
  EXPECT_GT(below.bottom, below.top);
  EXPECT_LT(above.top, above.bottom);
  EXPECT_GT(topAfterWheel, 0);
  EXPECT_EQ(dlg.NotesOf(kDropList), (std::vector<UINT>{CBN_DROPDOWN, CBN_CLOSEUP}));
}

// CBN_SETFOCUS when the focus comes into the box (to its edit field), and
// CBN_KILLFOCUS when it leaves, whatever moves inside.
TEST(UiComboBox, FocusIsToldOnceInAndOnceOut) {
  qm::TestDriver driver;
  CControlsDlg dlg;
  driver.Then([&] { dlg.GetDlgItem(kList)->SetFocus(); })
      .Key(VK_TAB)  // from the list box to the combo box
      .Then([&] { EXPECT_EQ(GetFocus(), ::GetWindow(dlg.GetDlgItem(kCombo)->m_hWnd, GW_CHILD)); })
      .TapWhere([] {
        const RECT r = ScreenRectOf(kCombo);
        return POINT{r.left + 10, (r.top + r.bottom) / 2};
      })
      .Key(VK_TAB);
  dlg.DoModal();
  std::vector<UINT> focus;
  for (UINT code : dlg.NotesOf(kCombo))
    if (code == CBN_SETFOCUS || code == CBN_KILLFOCUS) focus.push_back(code);
  EXPECT_EQ(focus, (std::vector<UINT>{CBN_SETFOCUS, CBN_KILLFOCUS}));
}

// A dialog that ends while the box holds the focus hears it leave: what the
// dialog did when the focus came in (raise the input panel) it can undo.
TEST(UiComboBox, FocusLeavingWithTheDialogIsToldToTheDialog) {
  qm::TestDriver driver;
  CControlsDlg dlg;
  driver.Then([&] { dlg.GetDlgItem(kCombo)->SetFocus(); }).Command(IDOK);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  std::vector<UINT> focus;
  for (UINT code : dlg.NotesOf(kCombo))
    if (code == CBN_SETFOCUS || code == CBN_KILLFOCUS) focus.push_back(code);
  EXPECT_EQ(focus, (std::vector<UINT>{CBN_SETFOCUS, CBN_KILLFOCUS}));
  EXPECT_EQ(GetFocus(), nullptr);
}

}  // namespace
