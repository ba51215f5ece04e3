// The input panel: the shell's soft keyboard (platform/ui/window/soft_keyboard.h),
// raised and lowered by a program with SHSipPreference.
//
// While it is up it lies above the menu bar, from y 214 to 294, and the
// work area shrinks by its 80 pixels: every full-screen window (the dialogs)
// is moved to the smaller area and gets WM_SIZE, and a window created
// meanwhile is made in it; lowered, the windows get their whole area back.
#pragma once

#include "platform/base/wintypes.h"

enum SIPSTATE { SIP_UP = 0, SIP_DOWN, SIP_FORCEDOWN, SIP_UNCHANGED, SIP_INPUTDIALOG };

// Raises (SIP_UP, SIP_INPUTDIALOG) or lowers (SIP_DOWN, SIP_FORCEDOWN) the
// input panel for the window `hwnd`. FALSE for a window that does not exist.
BOOL SHSipPreference(HWND hwnd, SIPSTATE state);

namespace qm {

// Whether the input panel is up, and its window (null when never raised).
bool InputPanelIsUp();
HWND InputPanelWindow();

}  // namespace qm
