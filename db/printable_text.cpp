#include "db/printable_text.h"

#include "platform/base/codepage.h"

namespace {
constexpr char32_t kControlPictures = 0x2400;  // U+2400 "␀" to U+241F "␟"
constexpr char32_t kDeletePicture = 0x2421;    // "␡"
constexpr char32_t kReplacement = 0xFFFD;
}  // namespace

char32_t PrintableCharacter(char32_t c) {
  if (c < 0x20) return kControlPictures + c;
  if (c == 0x7F) return kDeletePicture;
  if (c >= 0x80 && c <= 0x9F) return kReplacement;
  return c;
}

std::string PrintableUtf8(const CString& text) {
  std::u16string shown = text.str();
  // Every control character lies in the first plane, as does its sign.
  for (char16_t& ch : shown) ch = static_cast<char16_t>(PrintableCharacter(ch));
  return qm::WideToUtf8(shown);
}
