/*
 * Converts text between UTF-16 and UTF-8 and refuses anything that is not well formed. AppendUnits
 * does the UTF-16 side for both a u16string and raw little-endian bytes, joining surrogate pairs.
 * DecodeUtf8 rejects truncated sequences, overlong forms, surrogates and code points above
 * 0x10FFFF.
 */
#include "platform/registry/reg_utf.h"

#include "platform/base/codepage.h"

namespace qm::reg {
namespace {

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Appends the UTF-16 units produced by `unit(i)` for i below `count`.
template <typename UnitAt>
bool AppendUnits(size_t count, UnitAt unit, std::string& out) {
  for (size_t i = 0; i < count; ++i) {
    char32_t cp = unit(i);
    if (IsHighSurrogate(cp)) {
      if (i + 1 >= count || !IsLowSurrogate(unit(i + 1))) return false;
      // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    } else if (IsLowSurrogate(cp)) {
      return false;
    }
    AppendUtf8CodePoint(out, cp);
  }
  return true;
}

}  // namespace

bool AppendUtf8(std::u16string_view text, std::string& out) {
  return AppendUnits(text.size(), [&](size_t i) { return static_cast<char32_t>(text[i]); }, out);
}

std::optional<std::string> Utf16LeToUtf8(std::string_view bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(bytes.size() / 2);
  const auto unit = [&](size_t i) {
    // The first byte of each pair is the low byte (little-endian).
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                 (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  };
  if (!AppendUnits(bytes.size() / 2, unit, out)) return std::nullopt;
  return out;
}

std::optional<std::u16string> DecodeUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    char32_t cp;
    size_t extra;
    if (b0 < 0x80) {
      out += static_cast<char16_t>(b0);
      ++i;
      continue;
    }
    // Lead bytes C0 and C1 are excluded because they could only start overlong forms. Leads above
    // F4 are excluded because they would exceed 0x10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      cp = b0 & 0x1F;
      extra = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      cp = b0 & 0x0F;
      extra = 2;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      cp = b0 & 0x07;
      extra = 3;
    } else {
      return std::nullopt;
    }
    // The last continuation byte must lie inside the text. For "E2 82" at the end, i=0, extra=2
    // and 2>=2 give null.
    if (i + extra >= text.size()) return std::nullopt;
    for (size_t k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong encodings: E0 80 80 decodes to 0, which is below 0x800.
    const char32_t minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    if (cp >= 0x10000) {
      // Code points above the BMP become a high and low surrogate from the top and bottom 10 bits.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += extra + 1;
  }
  return out;
}

}  // namespace qm::reg
