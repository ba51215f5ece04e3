#include "tools/quillmere-db/ansi_to_utf8.h"

#include <cstdint>
#include <cstring>

#include "platform/base/codepage.h"

AnsiToUtf8::AnsiToUtf8() {
  for (int byte = 0; byte < 256; ++byte) {
    char ch = static_cast<char>(byte);
    std::string utf8 = qm::WideToUtf8(qm::AnsiToWide(std::string_view(&ch, 1)));
    unchanged_[static_cast<size_t>(byte)] = utf8.size() == 1 && utf8[0] == ch;
    table_[static_cast<size_t>(byte)] = std::move(utf8);
  }
  asciiUnchanged_ = true;
  for (size_t byte = 0; byte < 0x80; ++byte) asciiUnchanged_ = asciiUnchanged_ && unchanged_[byte];
}

// Bytes below 0x80, eight at a time: most verse text is ASCII.
size_t AnsiToUtf8::AsciiRun(const char* text, size_t length) const {
  if (!asciiUnchanged_) return 0;
  size_t n = 0;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  while (n + 8 <= length) {
    std::uint64_t word;
    std::memcpy(&word, text + n, sizeof word);
    if (word & kHighBits) break;
    n += 8;
  }
  while (n < length && static_cast<unsigned char>(text[n]) < 0x80) ++n;
  return n;
}

void AnsiToUtf8::Append(std::string_view ansi, std::string& out) const {
  size_t i = 0;
  while (i < ansi.size()) {
    size_t run = i + AsciiRun(ansi.data() + i, ansi.size() - i);
    while (run < ansi.size() && unchanged_[static_cast<unsigned char>(ansi[run])]) ++run;
    out.append(ansi.data() + i, run - i);
    if (run == ansi.size()) break;
    out += table_[static_cast<unsigned char>(ansi[run])];
    i = run + 1;
  }
}
