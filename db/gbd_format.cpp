/*
 * Gives each GbdError its message, writes little-endian numbers, reads verse entries of an
 * expanded body, and loads whole databases. Each loader empties `out`, runs one GbdExpansion
 * through Open and Finish, and then takes its header and body. On any failure `out` stays empty.
 */
#include "db/gbd_format.h"

#include <utility>

#include "db/gbd_expansion.h"

// The switch names every enumerator, so the last return is reached only for a value outside them,
// such as one cast from an integer.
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
    case GbdError::kNoEndCode: return "the compressed body has no end code: the file was cut short";
    case GbdError::kNotEndedAtEnd:
      return "the file does not end where its compressed body does: bytes were added or changed after it";
    case GbdError::kOutOfMemory: return "there is not enough memory to expand the file";
    case GbdError::kLeftInParent:
      return "the file was still being expanded when this process was copied from another; open it anew";
  }
  return "unknown error";
}

void WriteLittleEndian32(BYTE* bytes, DWORD value) {
  // Writes the lowest byte first: 0x12345678 becomes 78 56 34 12, the order ReadLittleEndian32
  // reads back.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
}

// Entry i starts at byte 8 * i of the body. The index is not checked here, so it must be below the
// header's verse count.
VerseEntry ExpandedGbd::Entry(DWORD index) const {
  const BYTE* record = body.get() + static_cast<size_t>(index) * kVerseEntrySize;
  return VerseEntry{ReadLittleEndian32(record), ReadLittleEndian32(record + 4)};
}

namespace {

// A failed Open is passed on without calling Finish. Only after a sound Finish are the header
// copied and the body taken, with out.bodySize set to the expanded size.
GbdError Expand(GbdExpansion& expansion, GbdError opened, ExpandedGbd& out) {
  const GbdError error = opened != GbdError::kNone ? opened : expansion.Finish();
  if (error != GbdError::kNone) return error;
  out.header = expansion.header();
  out.body = expansion.TakeBody(out.bodySize);
  return GbdError::kNone;
}

}  // namespace

GbdError ExpandGbd(const BYTE* file, size_t size, ExpandedGbd& out) {
  out = ExpandedGbd{};
  GbdExpansion expansion;
  // Open runs as an argument before Expand is entered, so its result chooses whether Finish is
  // tried.
  return Expand(expansion, expansion.Open(file, size), out);
}

GbdError LoadGbdFile(LPCTSTR path, ExpandedGbd& out) {
  out = ExpandedGbd{};
  GbdExpansion expansion;
  return Expand(expansion, expansion.Open(path), out);
}

GbdError LoadGbdFile(CFile&& file, ExpandedGbd& out) {
  out = ExpandedGbd{};
  GbdExpansion expansion;
  return Expand(expansion, expansion.Open(std::move(file)), out);
}

BOOL OpenGbdFile(LPCTSTR path, CFile& file) {
  // Read only: an installed database folder is not writable by its users.
  // Without a lock: a database is replaced whole by rename, never written
  // in place, and a lock that any reader of the file may hold must not keep
  // another user's reader out.
  return file.Open(path, CFile::modeRead | CFile::shareDenyNone);
}
