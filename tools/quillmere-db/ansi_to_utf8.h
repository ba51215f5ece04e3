// Converts 8-bit code-page text to printable UTF-8 through a table of the
// 256 bytes, filled once from the platform's conversion: as exact as
// converting each verse, far cheaper for a whole database. Control
// characters come out as visible signs (see PrintableCharacter).
#pragma once

#include <array>
#include <string>
#include <string_view>

class AnsiToUtf8 {
 public:
  AnsiToUtf8();
  void Append(std::string_view ansi, std::string& out) const;

 private:
  size_t PlainAsciiRun(const char* text, size_t length) const;

  std::array<std::string, 256> table_;
  std::array<bool, 256> unchanged_{};  // bytes that are their own UTF-8
  bool plainAsciiUnchanged_ = false;   // all of 0x20 to 0x7E are
};
