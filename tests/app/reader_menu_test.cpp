// The main window's menu: its items in order, the quick commands, the
// radio mark of the order and the enabling of items by their handlers.
#include <functional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/app/reader_test_support.h"

using reader_test::ReaderTest;

namespace {

// One line per item: "text id", "-" for a separator, "text >" for a
// sub-popup followed by its items indented.
void Describe(CMenu* menu, const std::string& indent, std::vector<std::string>& out) {
  // Describe walks the popup by position and recurses into each sub-popup with the indent grown by
  // two spaces, so "Font Color" yields "Font Color >" followed by "  Red 32788".
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    const UINT id = menu->GetMenuItemID(i);
    CString text;
    menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    // A separator is the only entry with id 0 and no text; a sub-popup entry is caught by
    // GetSubMenu below, so its id is never printed.
    if (id == 0 && text.IsEmpty()) {
      out.push_back(indent + "-");
    } else if (CMenu* sub = menu->GetSubMenu(i)) {
      out.push_back(indent + text.ToUtf8() + " >");
      Describe(sub, indent + "  ", out);
    } else {
      out.push_back(indent + text.ToUtf8() + " " + std::to_string(id));
    }
  }
}

class ReaderMenuTest : public ReaderTest {};

}  // namespace

// The command bar must carry three buttons and a menu of exactly three popups, each dumped through
// Describe and compared line for line.
TEST_F(ReaderMenuTest, MenuBarHoldsTheThreePopupsInOrder) {
  CReaderDlg dlg;
  std::vector<std::string> bible, view, action;
  int buttons = -1;
  driver_.Then([&] {
    CCeCommandBar* bar = dlg.GetCommandBar();
    ASSERT_NE(bar, nullptr);
    buttons = bar->GetButtonCount();
    CMenu* menu = bar->GetMenu();
    ASSERT_NE(menu, nullptr);
    // An ASSERT here leaves only the lambda, so the vectors stay empty and the EXPECT_EQs after
    // DoModal report the failure.
    ASSERT_EQ(menu->GetMenuItemCount(), 3);
    Describe(menu->GetSubMenu(0), "", bible);
    Describe(menu->GetSubMenu(1), "", view);
    Describe(menu->GetSubMenu(2), "", action);
  });
  dlg.DoModal();
  EXPECT_EQ(buttons, 3);
  EXPECT_EQ(bible, (std::vector<std::string>{"About... 32779", "Options... 32778", "-",
                                             "Send via Infrared... 32777",
                                             "Send via E-mail... 32776", "-", "Exit 57665", "-",
                                             "Add Bible... 32870"}));
  EXPECT_EQ(view, (std::vector<std::string>{
                      "Font Color >", "  Red 32788", "  Green 32789", "  Blue 32790",
                      "Font Size >", "  Large 32786", "  Normal 32785", "  Small 32784", "-",
                      "Bible Index... 32783", "Select Bible 32853", "-", "Rand 32797",
                      "Sequential 32798"}));
  EXPECT_EQ(action, (std::vector<std::string>{"Search... 32802", "-", "Goto First Day 32829",
                                              "Goto Today 32834", "-", "Next Verse 32774",
                                              "Prev Verse 32775", "-",
                                              "Today's Verse at Login 32900"}));
}

// Each quick command must change only its own part of the view. Color or height changes, while
// weight 700, the stored italic and the Courier New face stay, and the first line stays where the
// Down key left it.
TEST_F(ReaderMenuTest, QuickCommandsChangeTheViewAndKeepTheScrollPosition) {
  struct Case {
    UINT command;
    LONG fontColor, height;
  };
  const Case cases[] = {
      {ID_COLOR_RED, 3, -16},   {ID_COLOR_GREEN, 4, -16}, {ID_COLOR_BLUE, 9, -16},
      {ID_SIZE_SMALL, 4, -12},  {ID_SIZE_NORMAL, 4, -16}, {ID_SIZE_LARGE, 4, -20},
  };
  for (const Case& c : cases) {
    // Settings are stored anew for each case, so every dialog starts alike. Italic is set so that
    // a command that rebuilt the font from defaults would show.
    Store([](ReaderSettings& s) {
      s.m_nVerseIndex = 5;  // the long verse, scrolled once
      s.m_logFont.lfItalic = 1;
    });
    CReaderDlg dlg;
    bool checked = false;
    // The Down key runs before the command, so a command that reset the scroll would change
    // m_nFirstLine from 5.
    driver_.Key(VK_DOWN).Command(c.command).Then([&] {
      EXPECT_EQ(dlg.m_nFontColor, c.fontColor) << c.command;
      EXPECT_EQ(dlg.m_logFont.lfHeight, c.height) << c.command;
      EXPECT_EQ(dlg.m_logFont.lfWeight, 700) << c.command;
      EXPECT_EQ(dlg.m_logFont.lfItalic, 1) << c.command;
      EXPECT_EQ(std::u16string(dlg.m_logFont.lfFaceName), u"Courier New") << c.command;
      EXPECT_EQ(dlg.m_nFirstLine, 5) << c.command;
      checked = true;
    });
    dlg.DoModal();
    // checked proves the Then ran at all; if it had not, none of the EXPECTs inside would have
    // failed.
    EXPECT_TRUE(checked);
  }
}

// Opening View must move the radio mark with the order, and the popup handler must disable only
// items that no handler answers.
TEST_F(ReaderMenuTest, OpeningViewMarksTheOrderAndEnablesItemsWithHandlers) {
  CReaderDlg dlg;
  struct Marks {
    bool random, sequential;
  };
  std::vector<Marks> marks;
  UINT extraState = 0, optionsState = 0, exitState = 0, colorEntryState = 0;
  std::vector<std::string> disabled;
  // openView sends WM_INITMENUPOPUP for the View popup at position 1, as opening it would, then
  // reads both order items' MF_CHECKED bits.
  auto openView = [&] {
    CMenu* view = dlg.GetCommandBar()->GetMenu()->GetSubMenu(1);
    dlg.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view->GetSafeHmenu()), 1);
    marks.push_back({(view->GetMenuState(ID_ORDER_RANDOM, MF_BYCOMMAND) & MF_CHECKED) != 0,
                     (view->GetMenuState(ID_ORDER_SEQUENTIAL, MF_BYCOMMAND) & MF_CHECKED) != 0});
  };
  // The order is sequential at first, then random, then sequential again, giving the three marks
  // checked after DoModal.
  driver_.Then(openView)
      .Command(ID_ORDER_RANDOM)
      .Then(openView)
      .Command(ID_ORDER_SEQUENTIAL)
      .Then(openView)
      .Then([&] {
        // An item that nothing answers is disabled; the others stay enabled.
        CMenu* menu = dlg.GetCommandBar()->GetMenu();
        CMenu* bible = menu->GetSubMenu(0);
        // Id 40000 is appended so that one item surely has no handler; its state must come back
        // grayed.
        bible->AppendMenu(MF_STRING, 40000, u"Nothing");
        dlg.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(bible->GetSafeHmenu()), 0);
        extraState = bible->GetMenuState(40000, MF_BYCOMMAND);
        optionsState = bible->GetMenuState(ID_OPTIONS, MF_BYCOMMAND);
        exitState = bible->GetMenuState(ID_APP_EXIT, MF_BYCOMMAND);
        CMenu* view = menu->GetSubMenu(1);
        dlg.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view->GetSafeHmenu()), 1);
        // Position 0 of View is the "Font Color" sub-popup entry, which has no command of its own
        // yet must stay enabled.
        colorEntryState = view->GetMenuState(0, MF_BYPOSITION);
        // Every item of menu 129 has a handler, so every one is enabled.
        bible->DeleteMenu(40000, MF_BYCOMMAND);
        // visit initializes each popup with its own position before reading states, then descends
        // into sub-popups, so nested items are checked too.
        std::function<void(CMenu*, int)> visit = [&](CMenu* popup, int index) {
          dlg.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->GetSafeHmenu()), index);
          for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
            CString text;
            popup->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            if (popup->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED)
              disabled.push_back(text.ToUtf8());
            if (CMenu* sub = popup->GetSubMenu(i)) visit(sub, i);
          }
        };
        for (int p = 0; p < 3; ++p) visit(menu->GetSubMenu(p), p);
      });
  dlg.DoModal();
  // The size is asserted before marks[0] through marks[2] are indexed.
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_TRUE(!marks[0].random && marks[0].sequential);
  EXPECT_TRUE(marks[1].random && !marks[1].sequential);
  EXPECT_TRUE(!marks[2].random && marks[2].sequential);
  EXPECT_NE(extraState & MF_GRAYED, 0u);
  EXPECT_EQ(optionsState & MF_GRAYED, 0u) << "the dialog commands keep their handlers";
  EXPECT_EQ(exitState & MF_GRAYED, 0u) << "Exit is answered by the application";
  EXPECT_EQ(colorEntryState & MF_GRAYED, 0u) << "a sub-popup entry is not disabled";
  EXPECT_EQ(disabled, std::vector<std::string>{});
}
