/*
 * Decodes whole LZW streams through LzwExpander after checking arguments, and encodes them. The
 * encoder keeps a hash table of (prefix code, byte) pairs and extends the current string while the
 * pair is known. Otherwise it emits the prefix's code and, while codes remain, defines a new code
 * for the pair. CodeWriter packs each code into 13 bits and keeps counting past its capacity, so
 * overflow is reported once, at the end.
 */
#include "db/lzw.h"

#include <cstdint>
#include <vector>

#include "db/lzw_expander.h"

namespace {

// Writes 13-bit codes, most significant bit first; the bits of a last,
// incomplete byte are never written.
class CodeWriter {
 public:
  CodeWriter(BYTE* output, size_t capacity) : output_(output), capacity_(capacity) {}

  void Put(DWORD code) {
    // New bits go right below the pending ones: with 5 pending in bits 31..27, a code is shifted
    // by 32-13-5 = 14 into bits 26..14.
    bits_ |= static_cast<std::uint32_t>(code) << (32 - kLzwCodeBits - bitCount_);
    bitCount_ += kLzwCodeBits;
    // At most 7 + 13 = 20 bits are ever pending, so the 32-bit word never overflows; fewer than 8
    // remain after each Put.
    while (bitCount_ >= 8) {
      if (pos_ < capacity_) {
        output_[pos_] = static_cast<BYTE>(bits_ >> 24);
      } else {
        overflow_ = true;
      }
      // Counted even past capacity, so written() gives the size the output would have needed.
      ++pos_;
      bits_ <<= 8;
      bitCount_ -= 8;
    }
  }
  bool overflow() const { return overflow_; }
  size_t written() const { return pos_; }

 private:
  BYTE* output_;
  size_t capacity_;
  size_t pos_ = 0;
  std::uint32_t bits_ = 0;
  int bitCount_ = 0;
  bool overflow_ = false;
};

}  // namespace

BOOL LzwDecode(const BYTE* input, int inputLength, BYTE* output, int outputCapacity,
               int* outputLength, LzwStatus* status) {
  // Zeroed first, so every failure leaves a count of 0 even where bytes were written.
  if (outputLength != nullptr) *outputLength = 0;
  if (outputLength == nullptr || inputLength < 0 || outputCapacity < 0 ||
      (input == nullptr && inputLength > 0) || (output == nullptr && outputCapacity > 0)) {
    if (status != nullptr) *status = LzwStatus::kBadArguments;
    return FALSE;
  }
  LzwExpander expander(input, static_cast<size_t>(inputLength), output,
                       static_cast<size_t>(outputCapacity));
  const LzwStatus result = expander.ExpandAll();
  if (status != nullptr) *status = result;
  if (result != LzwStatus::kOk) return FALSE;
  *outputLength = static_cast<int>(expander.expanded());
  return TRUE;
}

int LzwEncodeBound(int inputLength) {
  if (inputLength < 0) return 0;
  // At most one code per input byte, then the end code and the flush code.
  std::int64_t bits = (static_cast<std::int64_t>(inputLength) + 2) * kLzwCodeBits;
  std::int64_t bytes = bits / 8;
  return bytes > INT32_MAX ? INT32_MAX : static_cast<int>(bytes);
}

BOOL LzwEncode(const BYTE* input, int inputLength, BYTE* output, int outputCapacity,
               int* outputLength) {
  if (outputLength != nullptr) *outputLength = 0;
  // An empty input is refused because input[0] starts the first string.
  if (input == nullptr || inputLength < 1 || outputLength == nullptr || outputCapacity < 0 ||
      (output == nullptr && outputCapacity > 0)) {
    return FALSE;
  }
  std::vector<std::int32_t> slotCode(kLzwHashSize, -1);
  std::vector<std::uint32_t> slotPrefix(kLzwHashSize, 0);
  std::vector<BYTE> slotByte(kLzwHashSize, 0);
  auto findSlot = [&](std::uint32_t prefix, BYTE byte) {
    // Prefixes below 8192 and bytes shifted by 5 give indices below 8192, inside the 9029 slots:
    // prefix 300 with byte 65 gives 300 ^ 2080 = 2316.
    int index = static_cast<int>(prefix ^ (static_cast<std::uint32_t>(byte) << 5));
    // Probes backward by a step between 1 and 9028; in a prime-sized table holding at most 7935
    // codes, this reaches every slot, so an empty one is always found.
    const int step = index == 0 ? 1 : kLzwHashSize - index;
    while (slotCode[index] != -1 && (slotPrefix[index] != prefix || slotByte[index] != byte)) {
      index -= step;
      if (index < 0) index += kLzwHashSize;
    }
    return index;
  };

  CodeWriter writer(output, static_cast<size_t>(outputCapacity));
  std::uint32_t current = input[0];
  DWORD nextFree = kLzwFirstFreeCode;
  for (int i = 1; i < inputLength; ++i) {
    const BYTE byte = input[i];
    const int slot = findSlot(current, byte);
    if (slotCode[slot] != -1) {
      current = static_cast<std::uint32_t>(slotCode[slot]);
      continue;
    }
    // Once code 8190 is taken, no new pair is stored, but the current code is still emitted.
    if (nextFree <= kLzwLastCode) {
      slotCode[slot] = static_cast<std::int32_t>(nextFree++);
      slotPrefix[slot] = current;
      slotByte[slot] = byte;
    }
    writer.Put(current);
    current = byte;
  }
  writer.Put(current);
  writer.Put(kLzwEndCode);
  writer.Put(0);  // completes the end code's last byte
  // Checked only here; bytes past the capacity were never stored.
  if (writer.overflow()) return FALSE;
  *outputLength = static_cast<int>(writer.written());
  return TRUE;
}
