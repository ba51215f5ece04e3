// The menu bar: drop-downs opened by taps and keys, WM_INITMENUPOPUP before
// each popup, radio marks, disabled items, chosen items posted as commands.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/ui/demo/demo_dialog.h"
#include "platform/backend/test_driver.h"
#include "platform/ui/window/menu.h"
#include "platform/ui/window/menu_tracker.h"
#include "platform/ui/window/window_system.h"

namespace {

using qm::MenuTracker;

// The demo dialog, recording popups and commands as they arrive.
class CRecordingDemo : public demo::CDemoDlg {
 public:
  std::vector<std::pair<int, UINT>> popups;  // (index, item count)
  std::vector<UINT> commands;
  bool menuOpenDuringCommand = false;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    menuOpenDuringCommand |= MenuTracker::Get().IsOpen();
    return CDemoDlg::OnCommand(wParam, lParam);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_INITMENUPOPUP) {
      popups.emplace_back(LOWORD(static_cast<std::uintptr_t>(lParam)),
                          static_cast<UINT>(GetMenuItemCount(reinterpret_cast<HMENU>(wParam))));
    }
    return CDemoDlg::WindowProc(message, wParam, lParam);
  }
};

// The centre of the mark column of item `text` in the newest open popup.
POINT MarkOf(const std::u16string& text) {
  const MenuTracker& tracker = MenuTracker::Get();
  const MenuTracker::Level& l = tracker.LevelAt(tracker.Depth() - 1);
  for (size_t i = 0; i < l.menu->items.size(); ++i) {
    if (l.menu->items[i].text != text) continue;
    const RECT item = MenuTracker::ItemRect(*l.menu, static_cast<int>(i));
    const RECT popup = qm::WindowSystem::Get().ScreenRect(l.window);
    return POINT{popup.left + item.left + 8, popup.top + (item.top + item.bottom) / 2};
  }
  return POINT{-1, -1};
}

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

TEST(MenuBar, TapsOpenCascadingPopupsAfterInitMenuPopupAndChoosingPostsTheCommand) {
  qm::TestDriver driver;
  CRecordingDemo dlg;
  driver.TapMenuBarButton(1)  // "View"
      .Then([&] {
        ASSERT_TRUE(MenuTracker::Get().IsOpen());
        // Popup 1 of the menu, with its five items, was announced first.
        EXPECT_EQ(dlg.popups, (std::vector<std::pair<int, UINT>>{{1, 5}}));
        // It opens upward: its bottom edge sits on the menu bar.
        const RECT popup = qm::WindowSystem::Get().ScreenRect(MenuTracker::Get().LevelAt(0).window);
        EXPECT_EQ(popup.bottom, qm::kScreenHeight - 26);
      })
      .TapMenuItem(u"Font Color")
      .Then([&] {
        ASSERT_EQ(MenuTracker::Get().Depth(), 2u);
        EXPECT_EQ(dlg.popups.back(), (std::pair<int, UINT>{0, 3}));
        // The update handler put the radio dot on the current colour only.
        const POINT green = MarkOf(u"Green");
        const POINT red = MarkOf(u"Red");
        EXPECT_EQ(driver.Pixel(green.x, green.y), kBlack);
        EXPECT_EQ(driver.Pixel(red.x, red.y), kWhite);
        EXPECT_TRUE(dlg.commands.empty());
      })
      .TapMenuItem(u"Red")
      .Then([&] {
        EXPECT_FALSE(MenuTracker::Get().IsOpen());
        EXPECT_EQ(dlg.commands, (std::vector<UINT>{demo::kCmdRed}));
        EXPECT_FALSE(dlg.menuOpenDuringCommand);  // posted after the menus closed
        // And painted: the swatch shows the new colour.
        EXPECT_EQ(driver.Pixel(demo::kSwatch.left + 5, 26 + demo::kSwatch.top + 5), 0xFF0000u);
      });
  dlg.DoModal();
  EXPECT_EQ(driver.UnresolvedTaps(), 0);
  EXPECT_EQ(dlg.m_color, RGB(255, 0, 0));
}

TEST(MenuBar, DisabledItemDoesNotFireAndATapOutsideClosesWithoutReachingTheDialog) {
  qm::TestDriver driver;
  CRecordingDemo dlg;
  driver.TapMenuBarButton(1)
      .Then([&] {
        CCeCommandBar* bar = dlg.GetCommandBar();
        CMenu* view = bar->GetMenu()->GetSubMenu(1);
        EXPECT_NE(view->GetMenuState(demo::kCmdUnhandled, MF_BYCOMMAND) & MF_GRAYED, 0u);
        EXPECT_EQ(view->GetMenuState(demo::kCmdBorder, MF_BYCOMMAND) & MF_GRAYED, 0u);
        // The sub-popup entry reports an id above 600000, signed or not.
        const UINT id = view->GetMenuItemID(0);
        EXPECT_GT(id, 600000u);
        EXPECT_GT(static_cast<int>(id), 600000);
      })
      .TapMenuItem(u"Not Handled")
      .Then([&] { EXPECT_TRUE(MenuTracker::Get().IsOpen()); })
      .Tap(120, 40)  // in the work area, outside the popup
      .Then([&] { EXPECT_FALSE(MenuTracker::Get().IsOpen()); });
  dlg.DoModal();
  EXPECT_TRUE(dlg.commands.empty());
  EXPECT_EQ(driver.UnresolvedTaps(), 0);
}

TEST(MenuBar, KeyboardOpensMovesAndChooses) {
  struct Case {
    std::vector<UINT> keys;
    std::vector<UINT> commands;
  };
  const Case cases[] = {
      // F10 opens "File"; Right goes to "View" at "Font Color"; Right
      // opens it at "Red"; Down twice is "Blue"; Enter chooses.
      {{VK_F10, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN}, {demo::kCmdBlue}},
      // Alt (pressed and released) opens "File" at its first item; Up
      // wraps to its last, "Exit".
      {{VK_MENU, VK_UP, VK_RETURN}, {ID_APP_EXIT}},
      // Escape closes a sub-popup, then the menu; nothing is chosen, and
      // the Enter after it is the dialog's OK.
      {{VK_F10, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE, VK_RETURN}, {IDOK}},
      // Left from "File" wraps to "View"; Enter on "Font Color" opens it.
      {{VK_F10, VK_LEFT, VK_RETURN, VK_RETURN}, {demo::kCmdRed}},
  };
  for (const Case& c : cases) {
    qm::TestDriver driver;
    CRecordingDemo dlg;
    for (UINT key : c.keys) driver.Key(key);
    dlg.DoModal();
    EXPECT_EQ(dlg.commands, c.commands);
  }
}

TEST(MenuBar, AltOpensTheMenuOnlyWhenPressedAlone) {
  qm::TestDriver driver;
  CRecordingDemo dlg;
  driver.KeyDown(VK_MENU)
      .Key(VK_RIGHT)  // Alt+Right: a shortcut of someone else's, not the menu
      .KeyUp(VK_MENU)
      .Then([&] { EXPECT_FALSE(MenuTracker::Get().IsOpen()); })
      .Key(VK_MENU)
      .Then([&] { EXPECT_TRUE(MenuTracker::Get().IsOpen()); });
  dlg.DoModal();
}

TEST(MenuBar, AltLetGoInAnotherProgramLeavesTheMenuClosed) {
  qm::TestDriver driver;
  CRecordingDemo dlg;
  // Alt+Tab: the keyboard leaves while Alt is held; its release comes after.
  driver.KeyDown(VK_MENU)
      .FocusLost()
      .KeyUp(VK_MENU)
      .Then([&] { EXPECT_FALSE(MenuTracker::Get().IsOpen()); });
  dlg.DoModal();
}

}  // namespace
