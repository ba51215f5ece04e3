// The dialog manager's pieces that controls and dialogs share: the tab
// stops, the radio groups and moving the focus among them.
#pragma once

#include <string_view>
#include <vector>

#include "platform/ui/window/window_system.h"

namespace qm {

// True when the window is of the class registered under `name`.
bool SameClassName(const Window* w, std::u16string_view name);

// The radio buttons of the group that holds `radio`: the run of siblings
// from the last WS_GROUP at or before it up to the next WS_GROUP.
std::vector<Window*> RadioGroupOf(Window* radio);

// Gives the control the focus as Tab does: an edit's text is selected.
void FocusControl(Window* control);

// The first tab stop of a dialog (and of its visible pages); a radio
// group is entered at its checked button. Null when there is none.
Window* FirstTabStop(Window* dialog);

// Moves the focus to the next (or previous) tab stop; false when the
// dialog has none.
bool MoveDialogFocus(Window* dialog, bool backwards);

// The program's main window as the application layer knows it (the
// framework's AfxGetMainWnd): Enter and Escape are inert there, so a stray
// key never ends the program.
using MainWindowQuery = HWND (*)();
void SetMainWindowQuery(MainWindowQuery query);

}  // namespace qm
