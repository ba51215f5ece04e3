// Plain text made safe for a notification body, which services read as
// markup: the text shows as itself. Quotes
// need no escape in text, and not every service knows their entities.
#pragma once

#include <string>
#include <string_view>

namespace qm {

std::string EscapeNotificationMarkup(std::string_view text);

}  // namespace qm
