// The edit field: typing with a caret, Backspace and Delete, moving and
// selecting by keys, by Shift+tap and by dragging, read-only, and which
// changes are told to the parent.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/ui/window/clipboard.h"
#include "tests/ui/controls/controls_dialog.h"

using namespace controls_test;

namespace {

// The edit field's left and right ends on the screen.
POINT EditLeft() {
  // Three pixels inside the field's end, at mid-height, so a tap lands before the first or after
  // the last character of a short text.
  const RECT r = ScreenRectOf(kEdit);
  return POINT{r.left + 3, (r.top + r.bottom) / 2};
}
POINT EditRight() {
  const RECT r = ScreenRectOf(kEdit);
  return POINT{r.right - 3, (r.top + r.bottom) / 2};
}

// Filled by EM_GETSEL through pointers to start and end; the defaulted == compares both.
struct Selection {
  DWORD start, end;
  bool operator==(const Selection&) const = default;
};

// Each case starts a fresh dialog with the given text and the focus in the edit field, then runs
// its keys or pointer script. Text and selection are read back in a last step, while the field
// still exists.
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
  // "Backspace and Delete" goes End, Backspace ("hell"), Home, Delete ("ell"). In "Left, Right"
  // the caret sits at 1 before "X" is typed, so it ends at 2.
  const Case cases[] = {
      {"typed at the caret", u"", [](qm::TestDriver& d) { d.Text(u"abc"); }, u"abc", {3, 3}},
      {"Backspace and Delete", u"hello",
       [](qm::TestDriver& d) { d.Key(VK_END).Key(VK_BACK).Key(VK_HOME).Key(VK_DELETE); }, u"ell", {0, 0}},
      {"Left, Right, Home and End move", u"hello",
       [](qm::TestDriver& d) { d.Key(VK_HOME).Key(VK_RIGHT).Key(VK_RIGHT).Key(VK_LEFT).Text(u"X"); }, u"hXello",
       {2, 2}},
      {"Shift selects and typing replaces", u"hello",
       [&](qm::TestDriver& d) {
         // Caret after "h"; Shift+Right three times selects "ell" (1 to 4), which "EY" replaces,
         // leaving the caret at 3.
         d.Key(VK_HOME).Key(VK_RIGHT);
         shift(d, VK_RIGHT, 3);
         d.Text(u"EY");
       },
       u"hEYo", {3, 3}},
      {"Shift+Home selects back to the start", u"hello",
       [&](qm::TestDriver& d) {
         // The caret at 4 is the anchor, so Shift+Home selects 0 to 4.
         d.Key(VK_END).Key(VK_LEFT);
         shift(d, VK_HOME, 1);
       },
       u"hello", {0, 4}},
      {"Left ends a selection at its start", u"hello",
       [&](qm::TestDriver& d) {
         // Selects "lo" (3 to 5); Left collapses the caret to 3, so Delete removes the second "l".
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
         // PointerDown takes screen coordinates, so the client row is moved down by kWorkAreaTop.
         // The drag runs right to left, yet the selection reads {0, 5} with the smaller end first.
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

// Ctrl+A selects all; Ctrl+X, Ctrl+C and Ctrl+V (and Shift+Delete,
// Ctrl+Insert, Shift+Insert) cut, copy and paste through the clipboard,
// which the headless screen keeps for the program.
TEST(UiEdit, TheClipboardCutCopyAndPasteByKeys) {
  struct Case {
    const char* name;
    std::u16string before;
    std::u16string clipboardBefore;
    bool readOnly;
    int limit;  // 0: the default
    std::function<void(qm::TestDriver&)> script;
    std::u16string after;
    std::u16string clipboardAfter;
    Selection selection;
    int changes;  // EN_CHANGE told
  };
  auto ctrl = [](UINT key) {
    return [key](qm::TestDriver& d) { d.KeyDown(VK_CONTROL).Key(key).KeyUp(VK_CONTROL); };
  };
  // Runs two scripts one after the other, so a case can select and then press.
  auto then = [](std::function<void(qm::TestDriver&)> a, std::function<void(qm::TestDriver&)> b) {
    return [a, b](qm::TestDriver& d) {
      a(d);
      b(d);
    };
  };
  // Caret at 1, then Shift+Right twice: selection {1, 3}.
  auto selectTwo = [](qm::TestDriver& d) {  // "el" of "hello"
    d.Key(VK_HOME).Key(VK_RIGHT).KeyDown(VK_SHIFT).Key(VK_RIGHT).Key(VK_RIGHT).KeyUp(VK_SHIFT);
  };
  // The clipboard "one\ttwo\r\nthree" pastes as "one two", with the tab shown as a space, so "ab"
  // grows to 9 characters. With a limit of 4, only "12" of "12345" fits after "ab".
  const Case cases[] = {
      {"Ctrl+A selects all", u"hello", u"", false, 0, ctrl('A'), u"hello", u"", {0, 5}, 0},
      {"Ctrl+A, Ctrl+C copies all", u"hello", u"old", false, 0, then(ctrl('A'), ctrl('C')), u"hello", u"hello",
       {0, 5}, 0},
      {"Ctrl+C without a selection keeps the clipboard", u"hello", u"old", false, 0, ctrl('C'), u"hello", u"old",
       {0, 0}, 0},
      {"Ctrl+X cuts the selection", u"hello", u"", false, 0, then(selectTwo, ctrl('X')), u"hlo", u"el", {1, 1}, 1},
      {"Ctrl+V pastes over the selection", u"hello", u"ipp", false, 0, then(selectTwo, ctrl('V')), u"hipplo",
       u"ipp", {4, 4}, 1},
      {"Ctrl+V pastes the first line only", u"ab", u"one\ttwo\r\nthree", false, 0,
       then([](qm::TestDriver& d) { d.Key(VK_END); }, ctrl('V')), u"abone two", u"one\ttwo\r\nthree", {9, 9}, 1},
      {"Ctrl+V as much as the limit allows", u"ab", u"12345", false, 4,
       then([](qm::TestDriver& d) { d.Key(VK_END); }, ctrl('V')), u"ab12", u"12345", {4, 4}, 1},
      {"Shift+Delete cuts, Shift+Insert pastes", u"hello", u"", false, 0,
       [&](qm::TestDriver& d) {
         // "hello" loses "el" to the clipboard ("hlo", caret 1), End moves the caret to 3, and
         // Shift+Insert pastes "el" there. That gives "hloel", caret 5 and two EN_CHANGE.
         selectTwo(d);
         d.KeyDown(VK_SHIFT).Key(VK_DELETE).KeyUp(VK_SHIFT).Key(VK_END);
         d.KeyDown(VK_SHIFT).Key(VK_INSERT).KeyUp(VK_SHIFT);
       },
       u"hloel", u"el", {5, 5}, 2},
      {"Ctrl+Insert copies", u"hello", u"", false, 0,
       then(selectTwo, [](qm::TestDriver& d) { d.KeyDown(VK_CONTROL).Key(VK_INSERT).KeyUp(VK_CONTROL); }),
       u"hello", u"el", {1, 3}, 0},
      {"read-only: copied, not cut", u"hello", u"x", true, 0, then(selectTwo, ctrl('X')), u"hello", u"x", {1, 3}, 0},
      {"read-only: Ctrl+A, Ctrl+C copy", u"hello", u"x", true, 0, then(ctrl('A'), ctrl('C')), u"hello", u"hello",
       {0, 5}, 0},
      {"read-only: nothing pasted", u"hello", u"x", true, 0, then(ctrl('A'), ctrl('V')), u"hello", u"x", {0, 5}, 0},
  };
  for (const Case& c : cases) {
    qm::TestDriver driver;
    CControlsDlg dlg;
    driver.Then([&] {
      qm::SetClipboardText(c.clipboardBefore);
      dlg.SetDlgItemText(kEdit, c.before.c_str());
      // Read-only and the limit are set before any key is sent, so every key of the script meets
      // them.
      if (c.readOnly) dlg.SendDlgItemMessage(kEdit, EM_SETREADONLY, TRUE);
      if (c.limit) dlg.SendDlgItemMessage(kEdit, EM_LIMITTEXT, static_cast<WPARAM>(c.limit));
      dlg.GetDlgItem(kEdit)->SetFocus();
    });
    c.script(driver);
    CString text;
    std::u16string clipboard;
    Selection selection{};
    driver.Then([&] {
      dlg.GetDlgItemText(kEdit, text);
      clipboard = qm::GetClipboardText();
      dlg.SendDlgItemMessage(kEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start),
                             reinterpret_cast<LPARAM>(&selection.end));
    });
    dlg.DoModal();
    EXPECT_EQ(text.str(), c.after) << c.name;
    EXPECT_EQ(clipboard, c.clipboardAfter) << c.name;
    EXPECT_EQ(selection, c.selection) << c.name;
    // The SetDlgItemText of the first step is the program's own change and tells no EN_CHANGE, so
    // only the script's cuts and pastes are counted.
    const std::vector<UINT> notes = dlg.NotesOf(kEdit);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), static_cast<UINT>(EN_CHANGE)), c.changes) << c.name;
  }
}

// The framework's CEdit asks for the same, and a copy outlives the dialog.
TEST(UiEdit, CEditCutsCopiesPastesAndClears) {
  // Bound ties a CEdit to the field only inside the step; the clipboard is read after DoModal has
  // returned.
  qm::TestDriver driver;
  CControlsDlg dlg;
  std::vector<std::u16string> texts;
  driver.Then([&] {
    Bound<CEdit> edit(dlg, kEdit);
    auto keep = [&] {
      CString text;
      edit->GetWindowText(text);
      texts.push_back(text.str());
    };
    // Copy takes "in the"; Cut takes "beginning", leaving "in the " and putting "beginning" on the
    // clipboard; Paste over "in" gives "beginning the ". Clear of 0 to 9 deletes without the
    // clipboard, leaving " the ", so the clipboard still holds "beginning".
    edit->SetWindowText(u"in the beginning");
    edit->SetSel(0, 6);
    edit->Copy();                                // "in the"
    edit->SetSel(7, 16);
    edit->Cut();                                 // "beginning"
    keep();
    edit->SetSel(0, 2);
    edit->Paste();                               // "beginning the "
    keep();
    edit->SetSel(0, 9);
    edit->Clear();
    keep();
  });
  dlg.DoModal();
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"in the ", u"beginning the ", u" the "}));
  EXPECT_EQ(qm::GetClipboardText(), u"beginning");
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
        // The text goes from "abc" to "abcd", back to "abc", then to "bc". EN_SETFOCUS comes first
        // and each edit tells EN_UPDATE before EN_CHANGE; the SetDlgItemText before the focus
        // tells nothing.
        EXPECT_EQ(dlg.NotesOf(kEdit), (std::vector<UINT>{EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_UPDATE,
                                                         EN_CHANGE, EN_UPDATE, EN_CHANGE}));
        // From here on, no key may change the text.
        EXPECT_EQ(dlg.SendDlgItemMessage(kEdit, EM_SETREADONLY, TRUE), TRUE);
      })
      .Text(u"zz")
      .Key(VK_DELETE)
      .Key(VK_END)
      .Key(VK_BACK)
      .Then([&] {
        dlg.GetDlgItemText(kEdit, text);
        EXPECT_EQ(text, CString(u"bc"));
        // With no pointers, EM_GETSEL packs the start into the low word. End moved the caret to 2,
        // after "bc", although the text is read-only.
        EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(dlg.SendDlgItemMessage(kEdit, EM_GETSEL))), 2);
        // Still seven: the keys sent while read-only told neither EN_UPDATE nor EN_CHANGE.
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
  // Four spaces then 40 Ws, far wider than the field.
  const std::u16string longText = u"    " + std::u16string(40, u'W');
  // Counts dark pixels in a strip 5 to 10 pixels from the field's left, upper half. The strip is
  // blank while the leading spaces are shown and inked once End scrolls the Ws into view.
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
