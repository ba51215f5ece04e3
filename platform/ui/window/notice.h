// A notice: a few lines over the bottom of the work area that tell the
// user what happened (where a file went, for instance), gone after a few
// seconds or at a tap. It takes no focus and asks nothing.
#pragma once

#include <string_view>

#include "platform/base/wintypes.h"

namespace qm {

inline constexpr unsigned kNoticeMilliseconds = 6000;

// Shows `text` (lines broken at spaces, and inside a word too long for a
// line), replacing a notice still shown. It belongs to the first window
// that `near` hangs from, so it outlives a dialog that closes under it.
// Returns the notice's window.
HWND ShowNotice(HWND near, std::u16string_view text);

}  // namespace qm
