// The ANSI code page as a table of 256 characters, for work on many verses
// at once: converting a verse costs a table look-up a byte instead of a
// call into iconv. The table is built from the platform's own conversion,
// so it gives exactly what CString gives.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/base/wintypes.h"

class SingleByteCodePage {
 public:
  // The table of the ANSI code page; null when that code page is not one
  // byte a character (a code page chosen with QUILLMERE_CODEPAGE may not
  // be), and callers then convert through CString.
  static const SingleByteCodePage* Get();

  WCHAR Wide(unsigned char byte) const { return wide_[byte]; }
  // Appends `bytes` (no zero byte among them) converted to wide text.
  void AppendWide(std::string_view bytes, std::u16string& out) const;

 private:
  std::array<WCHAR, 256> wide_{};
};
