#include "db/gbd_format.h"

#include <new>

#include "db/lzw.h"
#include "platform/files/file.h"

const char* DescribeGbdError(GbdError error) {
  switch (error) {
    case GbdError::kNone: return "the database is sound";
    case GbdError::kCannotOpen: return "the file cannot be opened";
    case GbdError::kCannotRead: return "the file cannot be read whole";
    case GbdError::kTooShort: return "the file is shorter than its 8-byte header";
    case GbdError::kTooLarge: return "the file is too large to be a verse database";
    case GbdError::kNoVerses: return "the header counts no verses";
    case GbdError::kUndefinedCode: return "the compressed body uses a code before defining it";
    case GbdError::kStringTooLong: return "the compressed body holds a string longer than 4096 bytes";
    case GbdError::kExpandsTooFar: return "the body expands to more than three times its size";
    case GbdError::kTableTruncated: return "the body is too short for the verse table the header counts";
    case GbdError::kEntryOutsideText: return "a verse entry reaches outside the text block";
    case GbdError::kVerseTooLong: return "a verse text is longer than 4095 bytes";
    case GbdError::kOutOfMemory: return "there is not enough memory to expand the file";
  }
  return "unknown error";
}

DWORD ReadLittleEndian32(const BYTE* bytes) {
  return static_cast<DWORD>(bytes[0]) | (static_cast<DWORD>(bytes[1]) << 8) |
         (static_cast<DWORD>(bytes[2]) << 16) | (static_cast<DWORD>(bytes[3]) << 24);
}

void WriteLittleEndian32(BYTE* bytes, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
}

VerseEntry ExpandedGbd::Entry(DWORD index) const {
  const BYTE* record = body.get() + static_cast<size_t>(index) * kVerseEntrySize;
  return VerseEntry{ReadLittleEndian32(record), ReadLittleEndian32(record + 4)};
}

GbdError ExpandGbd(const BYTE* file, size_t size, ExpandedGbd& out) {
  out = ExpandedGbd{};
  if (file == nullptr || size < kGbdHeaderSize) return GbdError::kTooShort;
  const size_t compressedSize = size - kGbdHeaderSize;
  if (compressedSize > kGbdMaxBodySize) return GbdError::kTooLarge;
  GbdHeader header{ReadLittleEndian32(file), ReadLittleEndian32(file + 4)};
  if (header.dwVerseCount == 0) return GbdError::kNoVerses;
  const size_t tableSize = static_cast<size_t>(header.dwVerseCount) * kVerseEntrySize;
  const size_t capacity = compressedSize * kGbdExpansionLimit;
  // The table cannot fit: refuse before spending memory on the expansion.
  if (tableSize > capacity) return GbdError::kTableTruncated;

  HeapBlock<BYTE[]> body(static_cast<BYTE*>(std::malloc(capacity == 0 ? 1 : capacity)));
  if (!body) return GbdError::kOutOfMemory;
  int expanded = 0;
  LzwStatus status = LzwStatus::kOk;
  if (!LzwDecode(file + kGbdHeaderSize, static_cast<int>(compressedSize), body.get(),
                 static_cast<int>(capacity), &expanded, &status)) {
    switch (status) {
      case LzwStatus::kStringTooLong: return GbdError::kStringTooLong;
      case LzwStatus::kOutputFull: return GbdError::kExpandsTooFar;
      default: return GbdError::kUndefinedCode;
    }
  }
  const size_t bodySize = static_cast<size_t>(expanded);
  if (bodySize < tableSize) return GbdError::kTableTruncated;

  ExpandedGbd result;
  result.header = header;
  result.body = std::move(body);
  result.bodySize = bodySize;
  const std::uint64_t textSize = result.TextSize();
  for (DWORD i = 0; i < header.dwVerseCount; ++i) {
    VerseEntry entry = result.Entry(i);
    if (entry.dwLength > kMaxVerseLength) return GbdError::kVerseTooLong;
    if (static_cast<std::uint64_t>(entry.dwOffset) + entry.dwLength > textSize) {
      return GbdError::kEntryOutsideText;
    }
  }
  out = std::move(result);
  return GbdError::kNone;
}

GbdError LoadGbdFile(LPCTSTR path, ExpandedGbd& out) {
  out = ExpandedGbd{};
  CFile file;
  // Read only: an installed database folder is not writable by its users.
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return GbdError::kCannotOpen;
  const ULONGLONG length = file.GetLength();
  if (length < kGbdHeaderSize) return GbdError::kTooShort;
  if (length - kGbdHeaderSize > kGbdMaxBodySize) return GbdError::kTooLarge;
  const size_t size = static_cast<size_t>(length);
  std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[size]);
  if (!bytes) return GbdError::kOutOfMemory;
  if (file.Read(bytes.get(), static_cast<UINT>(size)) != size) return GbdError::kCannotRead;
  file.Close();
  return ExpandGbd(bytes.get(), size, out);
}
