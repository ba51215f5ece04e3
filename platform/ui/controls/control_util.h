// What the platform's controls share: their font, the colours their parent
// gives them, their enabled state and their notifications.
#pragma once

#include <string_view>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/ui/window/paint_util.h"
#include "platform/ui/window/window_system.h"

namespace qm {

// The control's font, or the stock font for controls.
HFONT FontOf(const Window* w);
// Asks the parent for the colours of a child (WM_CTLCOLOR*): the brush it
// returns paints the background; the text colour and mode it set on the
// context are used for the text. The window itself answers when it has no
// parent.
HBRUSH ParentColours(Window* w, UINT message, HDC hdc);
// False when the window or one of its ancestors is disabled: it is drawn
// grey and takes no input.
bool EnabledWithAncestors(const Window* w);
// WM_COMMAND (id, code) from the control to its parent (or, for a pop-up,
// its owner).
void NotifyParent(Window* w, UINT code);
// The edges of each character of `text` in `font`: edges[i] is the
// extent of the first i characters (edges has text.size() + 1 entries).
std::vector<int> CharacterEdges(HFONT font, std::u16string_view text);
// Compares as the lists sort: without regard to letter case.
int CompareIgnoringCase(std::u16string_view a, std::u16string_view b);
// True when `text` begins with `prefix`, letter case ignored.
bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix);

}  // namespace qm
