// The expander as the format describes it, step by step and slowly: a
// 32-bit bit buffer, prefix and appended-byte tables, and each code's string
// unfolded onto a 4096-byte stack. The fast expander must agree with it on
// every stream, byte for byte and failure for failure.
#pragma once

#include <cstdint>
#include <vector>

#include "db/lzw.h"

namespace qmtest {

inline LzwStatus ReferenceDecode(const std::vector<BYTE>& input, size_t capacity,
                                 std::vector<BYTE>& output) {
  output.clear();
  std::vector<std::uint32_t> prefix(kLzwHashSize, 0);
  std::vector<BYTE> appended(kLzwHashSize, 0);
  size_t inputPos = 0;
  std::uint32_t bitBuffer = 0;
  int bitCount = 0;
  auto readCode = [&] {
    while (bitCount <= 24) {
      const std::uint32_t byte = inputPos < input.size() ? input[inputPos++] : 0xFFu;
      bitBuffer |= byte << (24 - bitCount);
      bitCount += 8;
    }
    const std::uint32_t code = bitBuffer >> 19;
    bitBuffer <<= 13;
    bitCount -= 13;
    return code;
  };

  std::uint32_t oldCode = readCode();
  if (oldCode == kLzwEndCode) return LzwStatus::kOk;
  if (oldCode >= kLzwFirstFreeCode) return LzwStatus::kUndefinedCode;
  if (capacity == 0) return LzwStatus::kOutputFull;
  BYTE current = static_cast<BYTE>(oldCode);
  output.push_back(current);
  std::uint32_t nextFree = kLzwFirstFreeCode;
  for (std::uint32_t code = readCode(); code != kLzwEndCode; code = readCode()) {
    BYTE stack[kLzwMaxStringLength];
    size_t depth = 0;
    std::uint32_t unfold = code;
    if (code >= nextFree) {
      if (code > nextFree) return LzwStatus::kUndefinedCode;
      stack[depth++] = current;
      unfold = oldCode;
    }
    while (unfold > 255) {
      if (depth == sizeof stack) return LzwStatus::kStringTooLong;
      stack[depth++] = appended[unfold];
      unfold = prefix[unfold];
    }
    if (depth == sizeof stack) return LzwStatus::kStringTooLong;
    stack[depth++] = static_cast<BYTE>(unfold);
    current = stack[depth - 1];
    if (output.size() + depth > capacity) return LzwStatus::kOutputFull;
    while (depth > 0) output.push_back(stack[--depth]);
    if (nextFree <= kLzwLastCode) {
      prefix[nextFree] = oldCode;
      appended[nextFree] = current;
      ++nextFree;
    }
    oldCode = code;
  }
  return LzwStatus::kOk;
}

}  // namespace qmtest
