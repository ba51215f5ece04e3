#include "tools/quillmere-db/ansi_to_utf8.h"

#include <cstdint>
#include <cstring>

#include "db/printable_text.h"
#include "platform/base/codepage.h"

namespace {

constexpr unsigned char kFirstPlain = 0x20, kDelete = 0x7F;
bool IsPlainAscii(unsigned char byte) { return byte >= kFirstPlain && byte < kDelete; }

}  // namespace

AnsiToUtf8::AnsiToUtf8() {
  for (int byte = 0; byte < 256; ++byte) {
    char ch = static_cast<char>(byte);
    std::string utf8 = PrintableUtf8(CString(qm::AnsiToWide(std::string_view(&ch, 1))));
    unchanged_[static_cast<size_t>(byte)] = utf8.size() == 1 && utf8[0] == ch;
    table_[static_cast<size_t>(byte)] = std::move(utf8);
  }
  plainAsciiUnchanged_ = true;
  for (size_t byte = kFirstPlain; byte < kDelete; ++byte) {
    plainAsciiUnchanged_ = plainAsciiUnchanged_ && unchanged_[byte];
  }
}

// Printable ASCII, eight bytes at a time: most verse text is that. A word
// holds only such bytes when none has its high bit set, none lies below
// 0x20 and none is 0x7F (the usual tests for a byte below a bound and for
// a zero byte, each exact when no byte is found).
size_t AnsiToUtf8::PlainAsciiRun(const char* text, size_t length) const {
  if (!plainAsciiUnchanged_) return 0;
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  size_t n = 0;
  while (n + 8 <= length) {
    std::uint64_t word;
    std::memcpy(&word, text + n, sizeof word);
    const std::uint64_t below = (word - kOnes * kFirstPlain) & ~word;
    const std::uint64_t deletes = word ^ (kOnes * kDelete);
    const std::uint64_t isDelete = (deletes - kOnes) & ~deletes;
    if ((word | below | isDelete) & kHighBits) break;
    n += 8;
  }
  while (n < length && IsPlainAscii(static_cast<unsigned char>(text[n]))) ++n;
  return n;
}

void AnsiToUtf8::Append(std::string_view ansi, std::string& out) const {
  size_t i = 0;
  while (i < ansi.size()) {
    size_t run = i + PlainAsciiRun(ansi.data() + i, ansi.size() - i);
    while (run < ansi.size() && unchanged_[static_cast<unsigned char>(ansi[run])]) ++run;
    out.append(ansi.data() + i, run - i);
    if (run == ansi.size()) break;
    out += table_[static_cast<unsigned char>(ansi[run])];
    i = run + 1;
  }
}
