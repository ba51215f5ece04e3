#include "db/lzw_expander.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// The window a reader fills: small enough to stay in the cache.
constexpr size_t kWindowBytes = 64 * 1024;
// A code needs at most three bytes; the fast path loads four at once.
constexpr size_t kCarefulLookahead = 3;
constexpr size_t kFastLookahead = 4;
// Strings up to this long are copied as one block.
constexpr size_t kBlock = 16;
// Room the fast path keeps free: the longest string plus one block, so that
// no code in it needs a check of the capacity.
constexpr size_t kFastSlack = kLzwMaxStringLength + kBlock;

std::uint32_t LoadBigEndian32(const BYTE* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap32(word);
  return word;
}

// Copies a string that lies wholly in earlier output to `to`; the fast
// paths have room past `to` for one block. False for a string longer than
// the decode stack.
bool CopyEarlierString(BYTE* out, size_t to, size_t from, size_t length) {
  if (length <= kBlock) {
    // Loaded whole before it is stored; the bytes past the string are
    // overwritten by the strings that follow.
    BYTE block[kBlock];
    std::memcpy(block, out + from, kBlock);
    std::memcpy(out + to, block, kBlock);
    return true;
  }
  if (length > static_cast<size_t>(kLzwMaxStringLength)) return false;
  std::memcpy(out + to, out + from, length);
  return true;
}

}  // namespace

// Every code's string has already been written to the output once: a code
// defined after old code `o` stands for o's string plus the first byte of
// the string that followed it, which is exactly the output run starting
// where o's string was written. So the dictionary keeps, per code, where its
// string starts in the output, and expanding a code is one copy from earlier
// output. The strings of successive codes start where the strings of
// successive old codes were written, one after another: a code's string
// runs up to the next code's start, and one byte on. (The start after the
// last code defined is kept too.) A chain that loops cannot be expressed,
// since every code refers only to output already written.
LzwExpander::LzwExpander(const BYTE* input, size_t length, BYTE* output, size_t capacity)
    : window_(input),
      windowLength_(input != nullptr ? length : 0),
      inputEnded_(true),
      output_(output),
      capacity_(output != nullptr ? capacity : 0),
      starts_(new std::uint32_t[kLzwEndCode + 1]) {}

LzwExpander::LzwExpander(ReadFunction read, void* context, BYTE* output, size_t capacity)
    : read_(read),
      readContext_(context),
      inputEnded_(read == nullptr),
      buffer_(new BYTE[kWindowBytes]),
      output_(output),
      capacity_(output != nullptr ? capacity : 0),
      starts_(new std::uint32_t[kLzwEndCode + 1]) {
  window_ = buffer_.get();
}

LzwExpander::~LzwExpander() = default;

bool LzwExpander::Fail(LzwStatus why) {
  status_ = why;
  return false;
}

// Moves what is left of the window to the front of the buffer and fills the
// rest from the reader.
void LzwExpander::Refill() {
  if (read_ == nullptr || inputEnded_) return;
  const size_t consumed = std::min(bitPos_ >> 3, windowLength_);
  const size_t left = windowLength_ - consumed;
  BYTE* buffer = buffer_.get();
  std::memmove(buffer, buffer + consumed, left);
  bitPos_ -= consumed * 8;
  bitsBefore_ += consumed * 8;
  const size_t wanted = kWindowBytes - left;
  const size_t got = read_(readContext_, buffer + left, wanted);
  if (got < wanted) inputEnded_ = true;
  window_ = buffer;
  windowLength_ = left + std::min(got, wanted);
}

// Reads 13 bits, most significant first; input beyond the end reads as one
// bits, so every code after the end of the input is the end code.
DWORD LzwExpander::NextCodeCarefully() {
  if ((bitPos_ >> 3) + kCarefulLookahead > windowLength_) Refill();
  const size_t at = bitPos_ >> 3;
  std::uint32_t bits = 0;
  for (size_t i = 0; i < kCarefulLookahead; ++i) {
    bits = (bits << 8) | (at + i < windowLength_ ? window_[at + i] : 0xFFu);
  }
  const DWORD code = (bits >> (24 - kLzwCodeBits - (bitPos_ & 7))) & kLzwEndCode;
  bitPos_ += kLzwCodeBits;
  return code;
}

// One code after the first, with every check. False when the expansion
// stops: the end code, or a failure in status_.
bool LzwExpander::Step(DWORD code) {
  if (code == kLzwEndCode) {
    finished_ = true;
    return false;
  }
  size_t length;
  if (code < kLzwFirstFreeCode) {
    if (Room() == 0) return Fail(LzwStatus::kOutputFull);
    output_[pos_] = static_cast<BYTE>(code);
    length = 1;
  } else if (code < nextFree_) {
    length = starts_[code + 1] - starts_[code] + 1;
    if (length > static_cast<size_t>(kLzwMaxStringLength)) return Fail(LzwStatus::kStringTooLong);
    if (length > Room()) return Fail(LzwStatus::kOutputFull);
    std::memcpy(output_ + pos_, output_ + starts_[code], length);  // wholly earlier output
  } else if (code == nextFree_) {
    // The code the writer defined just now: the old string plus its own
    // first byte. The copy runs into the bytes it writes, one at a time.
    length = oldLength_ + 1;
    if (length > static_cast<size_t>(kLzwMaxStringLength)) return Fail(LzwStatus::kStringTooLong);
    if (length > Room()) return Fail(LzwStatus::kOutputFull);
    const BYTE* from = output_ + oldPos_;
    BYTE* to = output_ + pos_;
    for (size_t i = 0; i < length; ++i) to[i] = from[i];
  } else {
    return Fail(LzwStatus::kUndefinedCode);
  }
  if (nextFree_ <= kLzwLastCode) Define();
  oldPos_ = pos_;
  oldLength_ = length;
  pos_ += length;
  return true;
}

// The fast paths run while four input bytes can be loaded at once and the
// output has room for any string, so that no code needs a check of its own:
// a code is a byte or one copy from earlier output. Each returns whether it
// expanded any code.
size_t LzwExpander::FastPathLimit(size_t wanted) const {
  const size_t room = capacity_ - shift_;  // for output positions, past those let go
  return room < kFastSlack ? 0 : std::min(wanted, room - kFastSlack + 1);
}

bool LzwExpander::FastPathOpen() {
  if ((bitPos_ >> 3) + kFastLookahead > windowLength_) Refill();
  return (bitPos_ >> 3) + kFastLookahead <= windowLength_;
}

// While the dictionary grows, each code also defines the next one. A code
// not yet defined (the one being defined, or worse) is left to Step.
bool LzwExpander::ExpandWhileGrowing(size_t wanted) {
  const size_t posLimit = FastPathLimit(wanted);
  const std::uint32_t* starts = starts_.get();
  BYTE* out = output_;
  bool progress = false;
  while (pos_ < posLimit && nextFree_ <= kLzwLastCode && FastPathOpen()) {
    const BYTE* in = window_;
    const size_t bitEnd = (windowLength_ - kFastLookahead + 1) * 8;
    while (pos_ < posLimit && bitPos_ < bitEnd) {
      const DWORD code = (LoadBigEndian32(in + (bitPos_ >> 3)) << (bitPos_ & 7)) >> (32 - kLzwCodeBits);
      size_t length = 1;
      if (code < kLzwFirstFreeCode) {
        out[pos_] = static_cast<BYTE>(code);
      } else if (code < nextFree_) {
        length = starts[code + 1] - starts[code] + 1;
        if (!CopyEarlierString(out, pos_, starts[code], length)) {
          status_ = LzwStatus::kStringTooLong;
          return progress;
        }
      } else {
        return progress;  // the end code, or a code Step must judge
      }
      bitPos_ += kLzwCodeBits;
      progress = true;
      Define();
      oldPos_ = pos_;
      oldLength_ = length;
      pos_ += length;
      if (nextFree_ > kLzwLastCode) return progress;
    }
  }
  return progress;
}

// Once all 7935 codes are defined, the dictionary never changes again and
// every code below the end code is defined: no account of the previous code
// is kept any more.
bool LzwExpander::ExpandWithFullDictionary(size_t wanted) {
  const size_t posLimit = FastPathLimit(wanted);
  const std::uint32_t* starts = starts_.get();
  BYTE* out = output_;
  bool progress = false;
  while (pos_ < posLimit && FastPathOpen()) {
    const BYTE* in = window_;
    const size_t bitEnd = (windowLength_ - kFastLookahead + 1) * 8;
    size_t bits = bitPos_;
    size_t pos = pos_;
    progress = progress || (pos < posLimit && bits < bitEnd);
    while (pos < posLimit && bits < bitEnd) {
      const DWORD code = (LoadBigEndian32(in + (bits >> 3)) << (bits & 7)) >> (32 - kLzwCodeBits);
      bits += kLzwCodeBits;
      if (code < kLzwFirstFreeCode) {
        out[pos++] = static_cast<BYTE>(code);
        continue;
      }
      if (code == kLzwEndCode) {
        finished_ = true;
        break;
      }
      const std::uint32_t start = starts[code];
      const size_t length = starts[code + 1] - start + 1;
      if (!CopyEarlierString(out, pos, start, length)) {
        status_ = LzwStatus::kStringTooLong;
        break;
      }
      pos += length;
    }
    bitPos_ = bits;
    pos_ = pos;
    if (finished_ || status_ != LzwStatus::kOk) break;
  }
  return progress;
}

// Defines code nextFree_: the old string plus the first byte of the string
// expanded now, which starts at pos_.
void LzwExpander::Define() {
  ++nextFree_;
  starts_[nextFree_] = static_cast<std::uint32_t>(pos_);
}

size_t LzwExpander::settled() const {
  return nextFree_ > kLzwLastCode ? starts_[nextFree_] + size_t{1} : SIZE_MAX;
}

void LzwExpander::LetGo(size_t from, size_t to) {
  if (to < settled() || to > from || from > pos_) return;
  std::memmove(output_ + to, output_ + from, pos_ - from);
  shift_ += from - to;
  pos_ -= from - to;
  oldPos_ = to;  // no longer read: no code is defined any more
}

LzwStatus LzwExpander::ExpandTo(size_t wanted) {
  if (status_ != LzwStatus::kOk || finished_) return status_;
  if (!started_) {
    started_ = true;
    const DWORD first = NextCodeCarefully();
    if (first == kLzwEndCode) {  // nothing was compressed
      finished_ = true;
      return status_;
    }
    if (first >= kLzwFirstFreeCode) return status_ = LzwStatus::kUndefinedCode;
    if (capacity_ == 0) return status_ = LzwStatus::kOutputFull;
    output_[0] = static_cast<BYTE>(first);
    pos_ = 1;
    oldPos_ = 0;
    oldLength_ = 1;
    starts_[kLzwFirstFreeCode] = 0;  // code 256 will start where this string did
  }
  while (pos_ < wanted && status_ == LzwStatus::kOk && !finished_) {
    const bool progress = nextFree_ <= kLzwLastCode ? ExpandWhileGrowing(wanted)
                                                    : ExpandWithFullDictionary(wanted);
    if (!progress && !Step(NextCodeCarefully())) break;
  }
  return status_;
}
