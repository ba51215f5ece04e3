#include "db/gbd_expansion.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "db/lzw.h"
#include "db/lzw_expander.h"
#include "platform/base/large_block.h"

namespace {

// Letting text go: the expansion goes on in steps, and once it has passed
// this much beyond what it keeps, the text already read is let go.
constexpr size_t kExpansionStep = 128 * 1024;
constexpr size_t kHeldText = 512 * 1024;

GbdError ErrorOf(LzwStatus status) {
  switch (status) {
    case LzwStatus::kOk: return GbdError::kNone;
    case LzwStatus::kStringTooLong: return GbdError::kStringTooLong;
    case LzwStatus::kOutputFull: return GbdError::kExpandsTooFar;
    default: return GbdError::kUndefinedCode;
  }
}

}  // namespace

GbdExpansion::GbdExpansion() = default;
GbdExpansion::~GbdExpansion() = default;

GbdError GbdExpansion::Open(LPCTSTR path) {
  CFile file;
  if (!OpenGbdFile(path, file)) return error_ = GbdError::kCannotOpen;
  return Open(std::move(file));
}

GbdError GbdExpansion::Open(CFile&& file) {
  file_ = std::move(file);
  path_ = file_.GetFilePath();
  if (!file_.IsOpen()) return error_ = GbdError::kCannotOpen;
  const ULONGLONG length = file_.GetLength();
  if (length < kGbdHeaderSize) return error_ = GbdError::kTooShort;
  if (length - kGbdHeaderSize > kGbdMaxBodySize) return error_ = GbdError::kTooLarge;
  BYTE header[kGbdHeaderSize];
  if (file_.Read(header, kGbdHeaderSize) != kGbdHeaderSize) return error_ = GbdError::kCannotRead;
  header_ = GbdHeader{ReadLittleEndian32(header), ReadLittleEndian32(header + 4)};
  bodyLeftToRead_ = static_cast<size_t>(length - kGbdHeaderSize);
  return Start(bodyLeftToRead_, nullptr);
}

GbdError GbdExpansion::Open(const BYTE* file, size_t size) {
  memory_ = file;
  memorySize_ = size;
  if (file == nullptr || size < kGbdHeaderSize) return error_ = GbdError::kTooShort;
  if (size - kGbdHeaderSize > kGbdMaxBodySize) return error_ = GbdError::kTooLarge;
  header_ = GbdHeader{ReadLittleEndian32(file), ReadLittleEndian32(file + 4)};
  return Start(size - kGbdHeaderSize, file + kGbdHeaderSize);
}

GbdError GbdExpansion::Start(size_t compressedSize, const BYTE* body) {
  if (header_.dwVerseCount == 0) return error_ = GbdError::kNoVerses;
  const size_t capacity = compressedSize * kGbdExpansionLimit;
  capacity_ = capacity;
  compressedSize_ = compressedSize;
  // The table cannot fit: refuse before spending memory on the expansion.
  if (TableSize() > capacity) return error_ = GbdError::kTableTruncated;
  block_.reset(static_cast<BYTE*>(qm::AllocateLargeBlock(capacity)));
  if (!block_) return error_ = GbdError::kOutOfMemory;
  if (body != nullptr) {
    expander_ = std::make_unique<LzwExpander>(body, compressedSize, block_.get(), capacity);
  } else {
    expander_ = std::make_unique<LzwExpander>(&GbdExpansion::ReadBody, this, block_.get(), capacity);
  }
  const GbdError error = ExpandTo(TableSize());
  if (error != GbdError::kNone) return error;
  if (expander_->expanded() < TableSize()) return error_ = GbdError::kTableTruncated;
  return GbdError::kNone;
}

size_t GbdExpansion::ReadBody(void* self, BYTE* buffer, size_t count) {
  auto* expansion = static_cast<GbdExpansion*>(self);
  const size_t wanted = std::min({count, expansion->bodyLeftToRead_, size_t{UINT_MAX}});
  if (wanted == 0) return 0;
  const size_t got = expansion->file_.Read(buffer, static_cast<UINT>(wanted));
  expansion->bodyLeftToRead_ -= got;
  // The file ended early or could not be read: what came is not the body.
  if (got < wanted) expansion->readFailed_ = true;
  return got;
}

GbdError GbdExpansion::ExpandTo(size_t wanted) {
  if (error_ != GbdError::kNone) return error_;
  const LzwStatus status = expander_->ExpandTo(wanted);
  if (readFailed_) return error_ = GbdError::kCannotRead;
  return error_ = ErrorOf(status);
}

VerseEntry GbdExpansion::Entry(DWORD index) const {
  const BYTE* record = block_.get() + static_cast<size_t>(index) * kVerseEntrySize;
  return VerseEntry{ReadLittleEndian32(record), ReadLittleEndian32(record + 4)};
}

// The text from `start` to `end` (positions in the whole expansion) is
// still in the block: before the part that stays, or after what was let go.
bool GbdExpansion::Held(std::uint64_t start, std::uint64_t end) const {
  if (!letGo_) return true;
  const std::uint64_t gone = expander_->total() - expander_->expanded();
  return end <= stays_ || start >= stays_ + gone;
}

const BYTE* GbdExpansion::At(std::uint64_t position) const {
  const std::uint64_t gone = expander_->total() - expander_->expanded();
  return block_.get() + (position < stays_ ? position : position - gone);
}

// Reads the file again from its start, and keeps what it expands.
GbdError GbdExpansion::Restart() {
  file_.Close();
  expander_.reset();
  block_.reset();
  readFailed_ = false;
  lettingGo_ = false;
  letGo_ = false;
  stays_ = 0;
  error_ = GbdError::kNone;
  if (memory_ != nullptr) return Open(memory_, memorySize_);
  const CString path = path_;
  return Open(path);
}

// Expands until position `end` of the whole expansion is reached. While
// text may be let go, it goes in steps; once the dictionary is whole and
// enough has piled up, what lies between the part that stays (the verse
// table and the strings the dictionary names) and `neededFrom` goes.
GbdError GbdExpansion::ExpandThrough(std::uint64_t end, std::uint64_t neededFrom) {
  while (expander_->total() < end && error_ == GbdError::kNone && !expander_->finished()) {
    if (lettingGo_ && expander_->settled() != SIZE_MAX) {
      stays_ = std::max(expander_->settled(), TableSize());
      if (expander_->expanded() > stays_ + kHeldText) {
        const std::uint64_t gone = expander_->total() - expander_->expanded();
        const size_t from = static_cast<size_t>(std::clamp<std::uint64_t>(
            neededFrom > gone ? neededFrom - gone : 0, stays_, expander_->expanded()));
        if (from > stays_) {
          expander_->LetGo(from, stays_);
          letGo_ = true;
        }
      }
    }
    const std::uint64_t gone = expander_->total() - expander_->expanded();
    std::uint64_t target = end - gone;
    if (lettingGo_) target = std::min<std::uint64_t>(target, expander_->expanded() + kExpansionStep);
    if (ExpandTo(static_cast<size_t>(std::min<std::uint64_t>(target, SIZE_MAX))) != GbdError::kNone) break;
  }
  return error_;
}

GbdError GbdExpansion::Verse(DWORD index, std::string_view& text) {
  text = {};
  if (error_ != GbdError::kNone) return error_;
  if (!expander_ || index >= header_.dwVerseCount) return GbdError::kEntryOutsideText;
  const VerseEntry entry = Entry(index);
  if (entry.dwLength > kMaxVerseLength) return GbdError::kVerseTooLong;
  const std::uint64_t start = static_cast<std::uint64_t>(TableSize()) + entry.dwOffset;
  const std::uint64_t end = start + entry.dwLength;
  if (end > SIZE_MAX) return GbdError::kEntryOutsideText;
  if (!Held(start, end)) {
    // Text let go: read from the start again, keeping all.
    const GbdError error = Restart();
    if (error != GbdError::kNone) return error;
  }
  const GbdError error = ExpandThrough(end, start);
  if (error != GbdError::kNone) return error;
  if (expander_->total() < end) return GbdError::kEntryOutsideText;
  const char* bytes = reinterpret_cast<const char*>(At(start));
  const void* zero = std::memchr(bytes, 0, entry.dwLength);
  text = std::string_view(bytes, zero ? static_cast<size_t>(static_cast<const char*>(zero) - bytes)
                                      : entry.dwLength);
  return GbdError::kNone;
}

size_t GbdExpansion::expanded() const { return expander_ ? expander_->expanded() : 0; }
std::uint64_t GbdExpansion::expandedTotal() const { return expander_ ? expander_->total() : 0; }

GbdError GbdExpansion::CheckTable() const {
  if (!expander_ || expander_->expanded() < TableSize()) return GbdError::kTableTruncated;
  const std::uint64_t most = capacity_ - TableSize();
  for (DWORD i = 0; i < header_.dwVerseCount; ++i) {
    const VerseEntry entry = Entry(i);
    if (entry.dwLength > kMaxVerseLength) return GbdError::kVerseTooLong;
    if (static_cast<std::uint64_t>(entry.dwOffset) + entry.dwLength > most) return GbdError::kEntryOutsideText;
  }
  return GbdError::kNone;
}

GbdError GbdExpansion::CheckBeforeShowing() {
  return checkedWhole() ? Finish() : CheckTable();
}

// Our writer ends the stream with the end code and the 13 zero bits of one
// more code, and writes every byte they complete: nothing else follows. So
// damage near the end of a file, which would change no more than the last
// verse, shows here: an end code cut off or forged early, or padding that
// is no longer zero.
GbdError GbdExpansion::CheckStreamEnd() {
  const std::uint64_t inputBits = static_cast<std::uint64_t>(compressedSize_) * 8;
  const std::uint64_t padding = expander_->bitsRead();  // just after the end code
  if (padding > inputBits) return GbdError::kNoEndCode;  // made up of the one bits read past the end
  if ((padding + kLzwCodeBits) / 8 != compressedSize_) return GbdError::kNotEndedAtEnd;
  // The padding lies in the last three bytes: the end code ends no more
  // than 13 bits before the end.
  BYTE tail[3];
  if (!ReadTail(tail)) return GbdError::kCannotRead;
  const DWORD last = (DWORD{tail[0]} << 16) | (DWORD{tail[1]} << 8) | tail[2];
  const DWORD paddingMask = (DWORD{1} << (inputBits - padding)) - 1;
  return (last & paddingMask) == 0 ? GbdError::kNone : GbdError::kNotEndedAtEnd;
}

// The last three bytes of the compressed body (at least three: the end code
// and its padding take 26 bits).
bool GbdExpansion::ReadTail(BYTE (&tail)[3]) {
  if (compressedSize_ < sizeof tail) return false;
  const size_t at = kGbdHeaderSize + compressedSize_ - sizeof tail;
  if (memory_ != nullptr) {
    std::memcpy(tail, memory_ + at, sizeof tail);
    return true;
  }
  return file_.Seek(static_cast<LONGLONG>(at), CFile::begin) == static_cast<LONGLONG>(at) &&
         file_.Read(tail, sizeof tail) == sizeof tail;
}

GbdError GbdExpansion::Finish() {
  if (finished_ || error_ != GbdError::kNone) return error_;
  finished_ = true;
  GbdError error = ExpandThrough(SIZE_MAX, SIZE_MAX);
  if (error == GbdError::kNone) error = error_ = CheckStreamEnd();
  file_.Close();
  if (error != GbdError::kNone) return error;
  const std::uint64_t textSize = expander_->total() - TableSize();
  for (DWORD i = 0; i < header_.dwVerseCount; ++i) {
    const VerseEntry entry = Entry(i);
    if (entry.dwLength > kMaxVerseLength) return error_ = GbdError::kVerseTooLong;
    if (static_cast<std::uint64_t>(entry.dwOffset) + entry.dwLength > textSize) {
      return error_ = GbdError::kEntryOutsideText;
    }
  }
  return GbdError::kNone;
}

HeapBlock<BYTE[]> GbdExpansion::TakeBody(size_t& bodySize) {
  bodySize = 0;
  if (!finished_ || error_ != GbdError::kNone || !block_ || lettingGo_) return {};
  bodySize = expander_->expanded();
  expander_.reset();
  // Gives back the room the expansion did not need: three times the
  // compressed body was reserved.
  if (void* shrunk = std::realloc(block_.get(), std::max<size_t>(bodySize, 1))) {
    static_cast<void>(block_.release());
    block_.reset(static_cast<BYTE*>(shrunk));
  }
  return std::move(block_);
}
