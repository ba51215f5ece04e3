#include "db/lzw_stream_end.h"

#include <cstdint>

#include "db/lzw.h"

LzwStreamEnd FindLzwStreamEnd(const BYTE* input, size_t length) {
  const std::uint64_t bits = static_cast<std::uint64_t>(length) * 8;
  auto byteAt = [&](std::uint64_t index) -> DWORD { return index < length ? input[index] : 0xFF; };
  for (std::uint64_t at = 0; at < bits; at += kLzwCodeBits) {
    // A code spans at most three bytes, most significant bit first.
    const std::uint64_t first = at / 8;
    const DWORD window = (byteAt(first) << 16) | (byteAt(first + 1) << 8) | byteAt(first + 2);
    const DWORD code = (window >> (24 - kLzwCodeBits - at % 8)) & ((1u << kLzwCodeBits) - 1);
    if (code == kLzwEndCode) {
      // The writer follows the end code with the bits of one code 0 and
      // writes each byte they complete.
      const std::uint64_t padded = (at + 2 * kLzwCodeBits) / 8;
      return LzwStreamEnd{true, padded >= length ? length : static_cast<size_t>(padded)};
    }
  }
  return LzwStreamEnd{false, length};
}
