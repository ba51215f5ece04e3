// The ".gbd" verse database file: an 8-byte plain header, then one LZW
// stream that expands to the verse table (8 bytes per verse) followed by the
// text block. All numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

#include "platform/base/wintypes.h"

class CFile;

struct GbdHeader {
  DWORD dwVerseCount;  // N, the number of verse-table entries
  DWORD dwReserved;    // read with the header, never interpreted
};

struct VerseEntry {
  DWORD dwOffset;  // from the start of the text block
  DWORD dwLength;  // bytes; the text ends early at a zero byte
};

static_assert(sizeof(GbdHeader) == 8 && sizeof(VerseEntry) == 8);

// A block from the C heap (malloc), given back with free.
struct FreeDeleter {
  void operator()(void* block) const { std::free(block); }
};
template <typename T>
using HeapBlock = std::unique_ptr<T, FreeDeleter>;

inline constexpr size_t kGbdHeaderSize = sizeof(GbdHeader);
inline constexpr size_t kVerseEntrySize = sizeof(VerseEntry);
inline constexpr DWORD kMaxVerseLength = 4095;
// The expanded body is at most this many times the compressed body.
inline constexpr size_t kGbdExpansionLimit = 3;
// The largest body whose expansion the expander can address.
inline constexpr size_t kGbdMaxBodySize = 0x7FFFFFFF / kGbdExpansionLimit;

// Why a file is not a sound database.
enum class GbdError {
  kNone,
  kCannotOpen,
  kCannotRead,
  kTooShort,          // fewer than 8 bytes
  kTooLarge,          // a body too large to expand
  kNoVerses,          // N is 0
  kUndefinedCode,     // the stream uses a code not yet defined
  kStringTooLong,     // the stream holds a string longer than 4096 bytes
  kExpandsTooFar,     // the body expands beyond three times its size
  kTableTruncated,    // the body expands to fewer than 8 times N bytes
  kEntryOutsideText,  // an entry reaches outside the text block
  kVerseTooLong,      // a text longer than 4095 bytes
  kNoEndCode,         // the stream runs to the end of the file without its end code
  kNotEndedAtEnd,     // the file does not end where the stream's end code and padding do
  kOutOfMemory,
  kLeftInParent,      // still being expanded when the process forked; the child cannot finish it
};

// A short English sentence saying what is wrong, for messages.
const char* DescribeGbdError(GbdError error);

// Inline: a verse table is read entry by entry, and this becomes one load.
inline DWORD ReadLittleEndian32(const BYTE* bytes) {
  return static_cast<DWORD>(bytes[0]) | (static_cast<DWORD>(bytes[1]) << 8) |
         (static_cast<DWORD>(bytes[2]) << 16) | (static_cast<DWORD>(bytes[3]) << 24);
}
void WriteLittleEndian32(BYTE* bytes, DWORD value);

// A checked, expanded database: its header and the expanded body, whose
// first 8 * N bytes are the verse table as stored (little-endian).
struct ExpandedGbd {
  GbdHeader header{};
  HeapBlock<BYTE[]> body;
  size_t bodySize = 0;

  size_t TableSize() const { return static_cast<size_t>(header.dwVerseCount) * kVerseEntrySize; }
  VerseEntry Entry(DWORD index) const;
  const BYTE* Text() const { return body.get() + TableSize(); }
  size_t TextSize() const { return bodySize - TableSize(); }
};

// Expands and checks a whole file held in memory against every rule of the
// format. On any error `out` is left empty.
GbdError ExpandGbd(const BYTE* file, size_t size, ExpandedGbd& out);
// Reads the file at `path` for reading only, expands and checks it; the file
// is closed again before this returns.
GbdError LoadGbdFile(LPCTSTR path, ExpandedGbd& out);
// The same over a file opened by OpenGbdFile, which this takes.
GbdError LoadGbdFile(CFile&& file, ExpandedGbd& out);
// Opens the file at `path` as every reader of a database does: for reading
// only and without a lock, which nobody else's lock can then refuse.
BOOL OpenGbdFile(LPCTSTR path, CFile& file);
