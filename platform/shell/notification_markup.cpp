/*
 * Replaces &, < and > with their entities byte by byte; every other byte, quotes and multibyte
 * UTF-8 included, is copied unchanged.
 */
#include "platform/shell/notification_markup.h"

namespace qm {

std::string EscapeNotificationMarkup(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c; break;
    }
  }
  return escaped;
}

}  // namespace qm
