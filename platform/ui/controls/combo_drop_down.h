// The open list of a combo box: a "ListBox" pop-up (LBS_COMBOBOX) below the
// box, or above it where it would not fit in the work area, and the input
// grab that gives it the pointer and the keys while it is open. A tap on
// an item, Enter, F4 or Alt+Up/Down choose the highlighted item; a tap
// outside, Escape or Tab close it unchanged; the wheel scrolls it.
#pragma once

#include <functional>

#include "platform/ui/controls/list_model.h"
#include "platform/ui/window/window_system.h"

namespace qm {

class ComboDropDown final : public InputGrab {
 public:
  // What the box does when the user chooses an item (its index) or closes
  // the list without a choice, and when something else closed it.
  struct Handlers {
    std::function<void(int index)> chosen;
    std::function<void()> dismissed;
    std::function<void()> cancelled;
  };

  explicit ComboDropDown(Handlers handlers) : handlers_(std::move(handlers)) {}
  ~ComboDropDown() override;

  // Opens the list of `items` with `selection` highlighted under `box`,
  // at most `dropHeight` below the box's top (the box's template height).
  // False when it cannot open (another grab holds the input).
  bool Open(Window* box, const ListModel& items, int dropHeight);
  // Closes the list; nothing is told.
  void Close();
  bool IsOpen() const { return list_ != nullptr; }
  // The open list's window, for notifications it sends the box.
  const Window* List() const { return list_; }
  // The list told the box of an item released on; acted on once the list
  // has finished with the tap.
  void NoteChoice() { chosen_ = true; }
  // Where the list opens for `box`, in screen coordinates.
  static RECT Placement(const Window* box, int items, int dropHeight);

  void OnPointer(InputEvent::Kind kind, POINT screen) override;
  void OnKey(UINT vk) override;
  void OnWheel(POINT screen, int delta) override;
  // Something else took over (another window, the end of a modal loop).
  void Cancel() override;

 private:
  void Choose();
  void Dismiss();

  Handlers handlers_;
  Window* list_ = nullptr;
  bool tracking_ = false;  // a press in the list is being followed
  bool chosen_ = false;
};

}  // namespace qm
