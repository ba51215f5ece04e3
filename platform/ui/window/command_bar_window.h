// The command bar's window: its buttons, their layout and painting, taps on
// plain buttons, and the menu of its menu bar.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/window/menu.h"
#include "platform/ui/window/window_system.h"

namespace qm {

struct BarButton {
  UINT id = 0;
  std::u16string label;
  BYTE style = 0;
  BYTE state = 0;
  int submenu = -1;
  RECT rect{};  // client coordinates of the bar

  bool IsSeparator() const { return (style & 0x01) != 0; }
  bool IsEnabled() const { return (state & 0x04) != 0; }
  bool OpensMenu() const { return submenu >= 0; }
};

class CommandBarBehaviour final : public WindowBehaviour {
 public:
  ~CommandBarBehaviour() override;
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

  // Replaces the buttons and takes over `menu` (null for none).
  void SetButtons(std::vector<BarButton> buttons, Menu* menu, Window* self);
  void AddButton(BarButton button, Window* self);
  std::vector<BarButton>& buttons() { return buttons_; }
  Menu* menu() const { return menu_; }
  int HitButton(POINT client) const;
  // The drop-down shown open (highlighted); -1 for none.
  void SetOpen(int index, Window* self);
  void Relayout(Window* self);

 private:
  void Paint(Window* w);

  std::vector<BarButton> buttons_;
  Menu* menu_ = nullptr;
  int open_ = -1;
  int pressed_ = -1;
  bool pressedInside_ = false;
};

// The behaviour of a command bar window, or null.
CommandBarBehaviour* CommandBarOf(HWND hwnd);

}  // namespace qm
