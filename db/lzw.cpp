#include "db/lzw.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Reads 13-bit codes, most significant bit first. Exhausted input reads as
// 0xFF bytes, so every code after the input's end is the end code. Bits wait
// left-aligned in a 64-bit word that is refilled a whole word at a time while
// eight input bytes remain.
class CodeReader {
 public:
  CodeReader(const BYTE* input, size_t length) : input_(input), length_(length) {}

  DWORD Next() {
    if (bitCount_ < kLzwCodeBits) Refill();
    DWORD code = static_cast<DWORD>(bits_ >> (64 - kLzwCodeBits));
    bits_ <<= kLzwCodeBits;
    bitCount_ -= kLzwCodeBits;
    return code;
  }

 private:
  void Refill() {
    if (length_ - pos_ >= 8) {
      std::uint64_t word;
      std::memcpy(&word, input_ + pos_, sizeof word);
      if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
      const int take = (64 - bitCount_) / 8;  // whole bytes that fit
      bits_ |= word >> bitCount_;
      bitCount_ += take * 8;
      pos_ += static_cast<size_t>(take);
      // Drop the bits of the byte that did not fit; it is read again next time.
      if (bitCount_ < 64) bits_ &= ~((std::uint64_t{1} << (64 - bitCount_)) - 1);
      return;
    }
    while (bitCount_ <= 56) {
      std::uint64_t byte = pos_ < length_ ? input_[pos_++] : 0xFFu;
      bits_ |= byte << (56 - bitCount_);
      bitCount_ += 8;
    }
  }

  const BYTE* input_;
  size_t length_;
  size_t pos_ = 0;
  std::uint64_t bits_ = 0;
  int bitCount_ = 0;
};

// Writes 13-bit codes, most significant bit first; the bits of a last,
// incomplete byte are never written.
class CodeWriter {
 public:
  CodeWriter(BYTE* output, size_t capacity) : output_(output), capacity_(capacity) {}

  void Put(DWORD code) {
    bits_ |= static_cast<std::uint32_t>(code) << (32 - kLzwCodeBits - bitCount_);
    bitCount_ += kLzwCodeBits;
    while (bitCount_ >= 8) {
      if (pos_ < capacity_) {
        output_[pos_] = static_cast<BYTE>(bits_ >> 24);
      } else {
        overflow_ = true;
      }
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

// Copies a string that lies wholly in earlier output (from + length <= to).
// Most strings are short: where the buffer has room, they move as one
// 16-byte block, loaded before it is stored; the bytes past `length` are
// overwritten by the strings that follow.
inline void CopyEarlierString(BYTE* output, size_t to, size_t from, size_t length,
                              size_t capacity) {
  constexpr size_t kBlock = 16;
  if (length <= kBlock && capacity - to >= kBlock) {
    BYTE block[kBlock];
    std::memcpy(block, output + from, kBlock);
    std::memcpy(output + to, block, kBlock);
  } else {
    std::memcpy(output + to, output + from, length);
  }
}

BOOL Fail(LzwStatus* status, LzwStatus why) {
  if (status != nullptr) *status = why;
  return FALSE;
}

}  // namespace

// Every code's string has already been written to the output once: a code
// defined after old code `o` stands for o's string plus the first byte of
// the string that followed it, which is exactly the output run starting
// where o's string was written. So the dictionary keeps, per code, where its
// string lies in the output and how long it is, and expanding a code is one
// copy from earlier output. The result is byte for byte that of unfolding
// prefix chains onto a stack; a chain that loops cannot be expressed, since
// every code refers only to output already written.
BOOL LzwDecode(const BYTE* input, int inputLength, BYTE* output, int outputCapacity,
               int* outputLength, LzwStatus* status) {
  if (outputLength != nullptr) *outputLength = 0;
  if (outputLength == nullptr || inputLength < 0 || outputCapacity < 0 ||
      (input == nullptr && inputLength > 0) || (output == nullptr && outputCapacity > 0)) {
    return Fail(status, LzwStatus::kBadArguments);
  }
  struct Run {
    std::uint32_t offset;
    std::uint32_t length;
  };
  std::vector<Run> dictionary(kLzwEndCode);  // entries 256 to 8190 are used
  const size_t capacity = static_cast<size_t>(outputCapacity);
  CodeReader reader(input, static_cast<size_t>(inputLength));

  DWORD code = reader.Next();
  if (code == kLzwEndCode) {  // nothing was compressed
    if (status != nullptr) *status = LzwStatus::kOk;
    return TRUE;
  }
  if (code >= kLzwFirstFreeCode) return Fail(status, LzwStatus::kUndefinedCode);
  if (capacity == 0) return Fail(status, LzwStatus::kOutputFull);
  output[0] = static_cast<BYTE>(code);
  size_t pos = 1;
  size_t oldPos = 0, oldLength = 1;  // where the previous code's string lies
  DWORD nextFree = kLzwFirstFreeCode;

  for (code = reader.Next(); code != kLzwEndCode; code = reader.Next()) {
    size_t length;
    if (code < kLzwFirstFreeCode) {
      if (pos >= capacity) return Fail(status, LzwStatus::kOutputFull);
      output[pos] = static_cast<BYTE>(code);
      length = 1;
    } else if (code < nextFree) {
      length = dictionary[code].length;
      if (length > static_cast<size_t>(kLzwMaxStringLength)) return Fail(status, LzwStatus::kStringTooLong);
      if (length > capacity - pos) return Fail(status, LzwStatus::kOutputFull);
      // An earlier run, wholly before `pos`: the copy cannot overlap.
      CopyEarlierString(output, pos, dictionary[code].offset, length, capacity);
    } else if (code == nextFree) {
      // The code the writer defined just now: the old string plus its own
      // first byte. The copy runs into the bytes it writes, one at a time.
      length = oldLength + 1;
      if (length > static_cast<size_t>(kLzwMaxStringLength)) return Fail(status, LzwStatus::kStringTooLong);
      if (length > capacity - pos) return Fail(status, LzwStatus::kOutputFull);
      const BYTE* from = output + oldPos;
      BYTE* to = output + pos;
      for (size_t i = 0; i < length; ++i) to[i] = from[i];
    } else {
      return Fail(status, LzwStatus::kUndefinedCode);
    }
    if (nextFree <= kLzwLastCode) {
      dictionary[nextFree] = {static_cast<std::uint32_t>(oldPos),
                              static_cast<std::uint32_t>(oldLength + 1)};
      ++nextFree;
    }
    oldPos = pos;
    oldLength = length;
    pos += length;
  }
  *outputLength = static_cast<int>(pos);
  if (status != nullptr) *status = LzwStatus::kOk;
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
  if (input == nullptr || inputLength < 1 || outputLength == nullptr || outputCapacity < 0 ||
      (output == nullptr && outputCapacity > 0)) {
    return FALSE;
  }
  std::vector<std::int32_t> slotCode(kLzwHashSize, -1);
  std::vector<std::uint32_t> slotPrefix(kLzwHashSize, 0);
  std::vector<BYTE> slotByte(kLzwHashSize, 0);
  auto findSlot = [&](std::uint32_t prefix, BYTE byte) {
    int index = static_cast<int>(prefix ^ (static_cast<std::uint32_t>(byte) << 5));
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
  if (writer.overflow()) return FALSE;
  *outputLength = static_cast<int>(writer.written());
  return TRUE;
}
