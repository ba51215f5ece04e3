// The list box: its messages, sorting, the selection told only when the
// user makes it, the keys, the wheel and the scroll bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/controls/controls_dialog.h"

using namespace controls_test;

namespace {

LRESULT Lb(CDialog& dlg, UINT message, WPARAM wParam = 0, const char16_t* text = nullptr) {
  return dlg.SendDlgItemMessage(kList, message, wParam, reinterpret_cast<LPARAM>(text));
}

std::vector<std::u16string> Items(CDialog& dlg) {
  std::vector<std::u16string> items;
  Bound<CListBox> list(dlg, kList);
  for (int i = 0; i < list->GetCount(); ++i) {
    CString text;
    list->GetText(i, text);
    items.push_back(text.str());
  }
  return items;
}

void Fill(CDialog& dlg, int count) {
  for (int i = 0; i < count; ++i) {
    char16_t text[] = {u'i', static_cast<char16_t>(u'A' + i / 10), static_cast<char16_t>(u'0' + i % 10), 0};
    Lb(dlg, LB_ADDSTRING, 0, text);
  }
}

TEST(UiListBox, MessagesKeepTheItemsSortedAndTheSelectionOnItsItem) {
  qm::TestDriver driver;
  CControlsDlg dlg;
  driver.Then([&] {
    struct Step {
      UINT message;
      WPARAM wParam;
      const char16_t* text;
      LRESULT result;
    };
    const Step steps[] = {
        {LB_ADDSTRING, 0, u"niv", 0},         {LB_ADDSTRING, 0, u"Alpha", 0},
        {LB_ADDSTRING, 0, u"kjv", 1},         {LB_ADDSTRING, 0, u"NIV2", 3},
        {LB_GETCOUNT, 0, nullptr, 4},         {LB_SETCURSEL, 2, nullptr, 2},
        {LB_INSERTSTRING, 0, u"zz", 0},       // not sorted in: placed where asked
        {LB_GETCURSEL, 0, nullptr, 3},        // the selection followed "niv"
        {LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), u"NIV", 3},
        {LB_FINDSTRING, 3, u"ni", 4},         // after index 3: "NIV2"
        {LB_SELECTSTRING, static_cast<WPARAM>(-1), u"KJ", 2},
        {LB_GETTEXTLEN, 4, nullptr, 4},       {LB_GETTEXTLEN, 9, nullptr, LB_ERR},
        {LB_DELETESTRING, 2, nullptr, 4},     // returns the count left
        {LB_GETCURSEL, 0, nullptr, LB_ERR},   // the selected item went
        {LB_SELECTSTRING, static_cast<WPARAM>(-1), u"none", LB_ERR},
        {LB_SETCURSEL, 7, nullptr, LB_ERR},
    };
    for (const Step& s : steps) {
      EXPECT_EQ(Lb(dlg, s.message, s.wParam, s.text), s.result) << std::hex << s.message;
    }
    EXPECT_EQ(Items(dlg), (std::vector<std::u16string>{u"zz", u"Alpha", u"niv", u"NIV2"}));
    Lb(dlg, LB_RESETCONTENT);
    EXPECT_EQ(Lb(dlg, LB_GETCOUNT), 0);
  });
  dlg.DoModal();
  EXPECT_TRUE(dlg.NotesOf(kList).empty());
}

// Taps, drags and keys select and tell LBN_SELCHANGE when the selection
// changes; the view follows the selection.
TEST(UiListBox, TheUserSelectsByTapDragAndKeys) {
  struct Case {
    const char* name;
    std::function<void(qm::TestDriver&)> script;
    int selection;
    int changes;
  };
  // Items are 17 pixels high (the 13-pixel line and 4) below the one-pixel frame.
  const int x = kListRect.left + 30;
  const int firstY = kWorkAreaTop + kListRect.top + 9;  // the middle of item 0
  const int next = 17;
  const Case cases[] = {
      {"tap on the second item", [=](qm::TestDriver& d) { d.Tap(x, firstY + next); }, 1, 1},
      {"the same item again", [=](qm::TestDriver& d) { d.Tap(x, firstY).Tap(x, firstY); }, 0, 1},
      {"drag down two items", [=](qm::TestDriver& d) {
         d.PointerDown(x, firstY).PointerMove(x, firstY + next).PointerMove(x, firstY + 2 * next).PointerUp(x, firstY + 2 * next);
       }, 2, 3},
      // Down with nothing selected selects the first item.
      {"Down three times, Up", [](qm::TestDriver& d) { d.Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_UP); }, 1, 4},
      {"End", [](qm::TestDriver& d) { d.Key(VK_END); }, 30, 1},
      {"End, then Home", [](qm::TestDriver& d) { d.Key(VK_END).Key(VK_HOME); }, 0, 2},
      // Four items fit: a page moves three, keeping one in sight.
      {"Page Down twice", [](qm::TestDriver& d) { d.Key(VK_NEXT).Key(VK_NEXT); }, 6, 2},
      {"a typed first letter", [](qm::TestDriver& d) { d.Text(u"z"); }, 30, 1},
  };
  for (const Case& c : cases) {
    qm::TestDriver driver;
    CControlsDlg dlg;
    int top = -1;
    driver.Then([&] {
      Fill(dlg, 30);
      Lb(dlg, LB_ADDSTRING, 0, u"zeta");
      dlg.GetDlgItem(kList)->SetFocus();
      EXPECT_EQ(Lb(dlg, LB_GETITEMHEIGHT), next);
    });
    c.script(driver);
    driver.Then([&] {
      const int selection = static_cast<int>(Lb(dlg, LB_GETCURSEL));
      EXPECT_EQ(selection, c.selection) << c.name;
      top = static_cast<int>(Lb(dlg, LB_GETTOPINDEX));
      // The selected item is in view: between the top and the fourth below.
      EXPECT_LE(top, selection) << c.name;
      EXPECT_GT(top + 4, selection) << c.name;
    });
    dlg.DoModal();
    std::vector<UINT> changes;
    for (UINT code : dlg.NotesOf(kList))
      if (code == LBN_SELCHANGE) changes.push_back(code);
    EXPECT_EQ(static_cast<int>(changes.size()), c.changes) << c.name;
  }
}

// The wheel and the scroll bar move the view, not the selection.
TEST(UiListBox, WheelAndScrollBarScrollTheView) {
  struct Case {
    const char* name;
    std::function<void(qm::TestDriver&)> script;
    int top;
  };
  const RECT list{kListRect.left, kListRect.top + kWorkAreaTop, kListRect.right, kListRect.bottom + kWorkAreaTop};
  const int barX = list.right - 7;
  const Case cases[] = {
      {"wheel towards the user", [=](qm::TestDriver& d) { d.Wheel(60, list.top + 20, -2); }, 6},
      {"wheel back up", [=](qm::TestDriver& d) { d.Wheel(60, list.top + 20, -2).Wheel(60, list.top + 20, 1); }, 3},
      {"the down arrow", [=](qm::TestDriver& d) { d.Tap(barX, list.bottom - 4).Tap(barX, list.bottom - 4); }, 2},
      {"the track below the thumb", [=](qm::TestDriver& d) { d.Tap(barX, list.bottom - 20); }, 4},
      {"the thumb dragged to the bottom", [=](qm::TestDriver& d) {
         d.PointerDown(barX, list.top + 16).PointerMove(barX, list.top + 60).PointerMove(barX, list.bottom + 30)
             .PointerUp(barX, list.bottom + 30);
       }, 26},
  };
  for (const Case& c : cases) {
    qm::TestDriver driver;
    CControlsDlg dlg;
    driver.Then([&] {
      Fill(dlg, 30);
      Lb(dlg, LB_SETCURSEL, 1);
    });
    c.script(driver);
    int top = -1;
    int selection = -1;
    driver.Then([&] {
      top = static_cast<int>(Lb(dlg, LB_GETTOPINDEX));
      selection = static_cast<int>(Lb(dlg, LB_GETCURSEL));
    });
    dlg.DoModal();
    EXPECT_EQ(top, c.top) << c.name;
    EXPECT_EQ(selection, 1) << c.name;
    for (UINT code : dlg.NotesOf(kList)) EXPECT_NE(code, LBN_SELCHANGE) << c.name;
  }
}

}  // namespace
