// The soft keyboard of the input panel: an 80-pixel strip of keys above the
// menu bar. A tap on a key types into the focused window exactly as the
// physical keyboard would (the same WM_KEYDOWN, WM_CHAR and WM_KEYUP, in the
// same order), so every control takes either keyboard alike; the keyboard
// itself never takes the focus.
//
// Keys: digits, letters, punctuation, Space, Backspace, Enter and the arrows
// Left and Right; Shift capitalises the next key, Caps every key until
// pressed again; "áü" turns to a second layer of the accented letters of
// Spanish and its neighbours (á é í ó ú ü ñ ¿ ¡ and more, capitals with
// Shift), "abc" back.
#pragma once

#include <string_view>

#include "platform/base/wintypes.h"

namespace qm {

inline constexpr const char16_t* kSoftKeyboardClass = u"qm.SoftKeyboard";
inline constexpr int kSoftKeyboardHeight = 80;

void RegisterSoftKeyboardClass();

// The screen rectangle of a key of the layer the keyboard shows now: a
// character key by its character (either case), or "Shift", "Caps",
// "Layer", "Space", "Back", "Enter", "Left", "Right". Empty when there is
// no such key or no keyboard.
RECT SoftKeyRect(HWND keyboard, std::u16string_view key);

}  // namespace qm
