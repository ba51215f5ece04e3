#include "db/gbd_expansion.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "db/lzw_expander.h"
#include "platform/base/large_block.h"

namespace {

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
  // Read only: an installed database folder is not writable by its users.
  if (!file_.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return error_ = GbdError::kCannotOpen;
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
  if (file == nullptr || size < kGbdHeaderSize) return error_ = GbdError::kTooShort;
  if (size - kGbdHeaderSize > kGbdMaxBodySize) return error_ = GbdError::kTooLarge;
  header_ = GbdHeader{ReadLittleEndian32(file), ReadLittleEndian32(file + 4)};
  return Start(size - kGbdHeaderSize, file + kGbdHeaderSize);
}

GbdError GbdExpansion::Start(size_t compressedSize, const BYTE* body) {
  if (header_.dwVerseCount == 0) return error_ = GbdError::kNoVerses;
  const size_t capacity = compressedSize * kGbdExpansionLimit;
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

GbdError GbdExpansion::Verse(DWORD index, std::string_view& text) {
  text = {};
  if (error_ != GbdError::kNone) return error_;
  if (!expander_ || index >= header_.dwVerseCount) return GbdError::kEntryOutsideText;
  const VerseEntry entry = Entry(index);
  if (entry.dwLength > kMaxVerseLength) return GbdError::kVerseTooLong;
  const std::uint64_t end = static_cast<std::uint64_t>(TableSize()) + entry.dwOffset + entry.dwLength;
  if (end > SIZE_MAX) return GbdError::kEntryOutsideText;
  const GbdError error = ExpandTo(static_cast<size_t>(end));
  if (error != GbdError::kNone) return error;
  if (expander_->expanded() < end) return GbdError::kEntryOutsideText;
  const char* start = reinterpret_cast<const char*>(Text()) + entry.dwOffset;
  const void* zero = std::memchr(start, 0, entry.dwLength);
  text = std::string_view(start, zero ? static_cast<size_t>(static_cast<const char*>(zero) - start)
                                      : entry.dwLength);
  return GbdError::kNone;
}

GbdError GbdExpansion::Finish() {
  if (finished_ || error_ != GbdError::kNone) return error_;
  finished_ = true;
  const GbdError error = ExpandTo(SIZE_MAX);
  file_.Close();
  if (error != GbdError::kNone) return error;
  const std::uint64_t textSize = expander_->expanded() - TableSize();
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
  if (!finished_ || error_ != GbdError::kNone || !block_) return {};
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
