// The clipboard's text, as the edit fields cut, copy and paste it: the
// desktop's clipboard when the program shows a window on a desktop, else
// one the program keeps for itself.
#pragma once

#include <string>
#include <string_view>

namespace qm {

std::u16string GetClipboardText();
void SetClipboardText(std::u16string_view text);

}  // namespace qm
