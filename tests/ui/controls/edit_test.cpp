// The edit field: typing with a caret, Backspace and Delete, moving and
// selecting by keys, by Shift+tap and by dragging, read-only, and which
// changes are told to the parent.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/ui/controls/controls_dialog.h"

using namespace controls_test;

namespace {

// The edit field's left and right ends on the screen.
POINT EditLeft() {
  const RECT r = ScreenRectOf(kEdit);
  return POINT{r.left + 3, (r.top + r.bottom) / 2};
}
POINT EditRight() {
  const RECT r = ScreenRectOf(kEdit);
  return POINT{r.right - 3, (r.top + r.bottom) / 2};
}

struct Selection {
  DWORD start, end;
  bool operator==(const Selection&) const = default;
};

TEST(UiEdit, TypingMovingAndSelecting) {
  struct Case {
    const char* name;
    std::u16string before;
    std::function<void(qm::TestDriver&)> script;
    std::u16string after;
    Selection selection;
  };
  auto shift = [](qm::TestDriver& d, UINT key, int times) {
    d.KeyDown(VK_SHIFT);
    for (int i = 0; i < times; ++i) d.Key(key);
    d.KeyUp(VK_SHIFT);
  };
  const Case cases[] = {
      {"typed at the caret", u"", [](qm::TestDriver& d) { d.Text(u"abc"); }, u"abc", {3, 3}},
      {"Backspace and Delete", u"hello",
       [](qm::TestDriver& d) { d.Key(VK_END).Key(VK_BACK).Key(VK_HOME).Key(VK_DELETE); }, u"ell", {0, 0}},
      {"Left, Right, Home and End move", u"hello",
       [](qm::TestDriver& d) { d.Key(VK_HOME).Key(VK_RIGHT).Key(VK_RIGHT).Key(VK_LEFT).Text(u"X"); }, u"hXello",
       {2, 2}},
      {"Shift selects and typing replaces", u"hello",
       [&](qm::TestDriver& d) {
         d.Key(VK_HOME).Key(VK_RIGHT);
         shift(d, VK_RIGHT, 3);
         d.Text(u"EY");
       },
       u"hEYo", {3, 3}},
      {"Shift+Home selects back to the start", u"hello",
       [&](qm::TestDriver& d) {
         d.Key(VK_END).Key(VK_LEFT);
         shift(d, VK_HOME, 1);
       },
       u"hello", {0, 4}},
      {"Left ends a selection at its start", u"hello",
       [&](qm::TestDriver& d) {
         d.Key(VK_END);
         shift(d, VK_LEFT, 2);
         d.Key(VK_LEFT).Key(VK_DELETE);
       },
       u"helo", {3, 3}},
      {"Backspace removes the selection", u"hello",
       [&](qm::TestDriver& d) {
         d.Key(VK_HOME);
         shift(d, VK_END, 1);
         d.Key(VK_BACK);
       },
       u"", {0, 0}},
      {"a tap puts the caret, a Shift+tap extends", u"hello",
       [](qm::TestDriver& d) {
         d.TapWhere(EditLeft).KeyDown(VK_SHIFT).TapWhere(EditRight).KeyUp(VK_SHIFT);
       },
       u"hello", {0, 5}},
      {"dragging selects", u"hello",
       [](qm::TestDriver& d) {
         const int y = kWorkAreaTop + (kEditRect.top + kEditRect.bottom) / 2;
         d.PointerDown(kEditRect.right - 3, y).PointerMove(80, y).PointerMove(kEditRect.left + 3, y).PointerUp(
             kEditRect.left + 3, y);
       },
       u"hello", {0, 5}},
      {"Enter, Escape and Tab type nothing", u"ab",
       [](qm::TestDriver& d) { d.Key(VK_END).Text(u"\t\r\x1b"); }, u"ab", {2, 2}},
  };
  for (const Case& c : cases) {
    qm::TestDriver driver;
    CControlsDlg dlg;
    driver.Then([&] {
      dlg.SetDlgItemText(kEdit, c.before.c_str());
      dlg.GetDlgItem(kEdit)->SetFocus();
    });
    c.script(driver);
    CString text;
    Selection selection{};
    driver.Then([&] {
      dlg.GetDlgItemText(kEdit, text);
      dlg.SendDlgItemMessage(kEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start),
                             reinterpret_cast<LPARAM>(&selection.end));
    });
    dlg.DoModal();
    EXPECT_EQ(text.str(), c.after) << c.name;
    EXPECT_EQ(selection, c.selection) << c.name;
  }
}

// Typing, Backspace and Delete are told as EN_CHANGE; the program's own
// text is not. Read-only, no key changes the text, yet the caret moves.
TEST(UiEdit, ChangesToldAndReadOnlyKept) {
  qm::TestDriver driver;
  CControlsDlg dlg;
  CString text;
  driver
      .Then([&] {
        dlg.SetDlgItemText(kEdit, u"abc");
        dlg.GetDlgItem(kEdit)->SetFocus();
      })
      .Key(VK_END)
      .Text(u"d")
      .Key(VK_BACK)
      .Key(VK_HOME)
      .Key(VK_DELETE)
      .Then([&] {
        EXPECT_EQ(dlg.NotesOf(kEdit), (std::vector<UINT>{EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_UPDATE,
                                                         EN_CHANGE, EN_UPDATE, EN_CHANGE}));
        EXPECT_EQ(dlg.SendDlgItemMessage(kEdit, EM_SETREADONLY, TRUE), TRUE);
      })
      .Text(u"zz")
      .Key(VK_DELETE)
      .Key(VK_END)
      .Key(VK_BACK)
      .Then([&] {
        dlg.GetDlgItemText(kEdit, text);
        EXPECT_EQ(text, CString(u"bc"));
        EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(dlg.SendDlgItemMessage(kEdit, EM_GETSEL))), 2);
        EXPECT_EQ(dlg.NotesOf(kEdit).size(), 7u);
      });
  dlg.DoModal();
}

// A text longer than the field scrolls so that the caret stays in sight:
// with the caret at the start, the field's left shows the leading spaces;
// at the end, it shows Ws.
TEST(UiEdit, LongTextScrollsWithTheCaret) {
  qm::TestDriver driver;
  CControlsDlg dlg;
  const std::u16string longText = u"    " + std::u16string(40, u'W');
  auto upperLeftInk = [&] {
    const RECT r = ScreenRectOf(kEdit);
    return CountPixelsWhere(driver, RECT{r.left + 5, r.top + 2, r.left + 10, (r.top + r.bottom) / 2}, Dark);
  };
  int atStart = -1;
  int atEnd = -1;
  driver
      .Then([&] {
        dlg.GetDlgItem(kEdit)->SetFocus();
        dlg.SetDlgItemText(kEdit, longText.c_str());
      })
      .Then([&] { atStart = upperLeftInk(); })
      .Key(VK_END)
      .Then([&] { atEnd = upperLeftInk(); })
      .Key(VK_HOME)
      .Then([&] { EXPECT_EQ(upperLeftInk(), atStart); });
  dlg.DoModal();
  EXPECT_EQ(atStart, 0);
  EXPECT_GT(atEnd, 0);
}

}  // namespace
