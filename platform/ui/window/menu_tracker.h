// The open menus of a menu bar: the popups (a drop-down and its cascading
// sub-popups), their highlighted items, and the pointer and keys while they
// are open. Only one menu is open at a time.
#pragma once

#include <vector>

#include "platform/ui/window/menu.h"
#include "platform/ui/window/window_system.h"

namespace qm {

class MenuTracker final : public InputGrab {
 public:
  static MenuTracker& Get();

  // Opens drop-down `button` of `bar` (sends WM_INITMENUPOPUP to the bar's
  // owner first). With `keyboard`, the first item is highlighted.
  bool Open(Window* bar, int button, bool keyboard);
  bool IsOpen() const { return !levels_.empty(); }
  void CloseAll();

  // The popup window's menu and highlighted item (for painting).
  struct Level {
    Menu* menu = nullptr;
    Window* window = nullptr;
    int hot = -1;
  };
  const Level* LevelOf(const Window* popup) const;
  size_t Depth() const { return levels_.size(); }
  const Level& LevelAt(size_t index) const { return levels_[index]; }

  void OnPointer(InputEvent::Kind kind, POINT screen) override;
  void OnKey(UINT vk) override;
  void Cancel() override { CloseAll(); }

  // Layout of a popup: its size, and an item's rectangle in its client.
  static SIZE Measure(const Menu& menu);
  static RECT ItemRect(const Menu& menu, int index);
  static RECT ItemRect(const Menu& menu, int index, int popupWidth);

 private:
  void OpenLevel(Menu* menu, int indexInParent, RECT anchor, bool fromBar, bool keyboard);
  void OpenSub(size_t level, int index, bool keyboard);
  void CloseFrom(size_t level);
  void SetHot(size_t level, int index);
  void Choose(size_t level, int index, bool keyboard);
  void MoveHot(int step);
  int LevelUnder(POINT screen) const;
  int ItemUnder(size_t level, POINT screen) const;
  int NeighbourDropDown(int step) const;

  std::vector<Level> levels_;
  Window* bar_ = nullptr;
  Window* owner_ = nullptr;
  int button_ = -1;
};

// Opens the first drop-down of `bar` from the keyboard; false if it has none.
bool OpenMenuBarByKeyboard(Window* bar);

}  // namespace qm
