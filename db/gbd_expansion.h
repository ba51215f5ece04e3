// GbdExpansion: a ".gbd" file being expanded, as far as its reader asks.
//
// Opening reads the header and expands the verse table. Then a reader may
// take one verse, which expands the body only as far as that verse's text
// (the day's verse of a whole Bible is near its start), or verses one after
// another while the rest still waits; or finish, which expands the rest and
// checks every rule of the format, as CBibleDB::Open does.
//
// A file is read piece by piece through a small window, never held whole,
// and stays open until the expansion is finished or destroyed. The body is
// expanded into one block of the C heap, laid out as the format lays it out
// (the verse table, then the text block), which the finished expansion
// hands over. A reader that takes the verses one after another (a dump) may
// let the text it has passed go, so that the expansion touches little more
// memory than the verse table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "db/gbd_format.h"
#include "platform/files/file.h"

class LzwExpander;

// A database whose compressed body is at most this size is expanded and
// checked whole before any of it is shown (a database of days is some
// 23 KB): that takes less time than a thread expanding it beside the reader
// would save. Of a larger one, only the header and the verse table are
// checked before a verse is shown.
inline constexpr size_t kGbdCheckedWholeBody = 256 * 1024;

class GbdExpansion {
 public:
  GbdExpansion();
  ~GbdExpansion();
  GbdExpansion(const GbdExpansion&) = delete;
  GbdExpansion& operator=(const GbdExpansion&) = delete;

  // Opens the file at `path` for reading only, reads its header and expands
  // the verse table. Call one Open, once.
  GbdError Open(LPCTSTR path);
  // The same over a file its caller opened for reading, which this takes.
  GbdError Open(CFile&& file);
  // The same over a whole file held in memory, which must outlive this.
  GbdError Open(const BYTE* file, size_t size);

  const GbdHeader& header() const { return header_; }
  DWORD verseCount() const { return header_.dwVerseCount; }
  // Entry `index` (below verseCount) of the verse table; valid after Open.
  VerseEntry Entry(DWORD index) const;

  // The 8-bit text of verse `index` up to its first zero byte, expanding
  // only as far as its end. The view stays valid until the expansion is
  // taken or destroyed (after LetTextGo, until the next call). Fails for an
  // index outside the table, a text longer than 4095 bytes, a text beyond
  // the end of the body, or a stream that proves corrupt on the way.
  GbdError Verse(DWORD index, std::string_view& text);

  // From now on, text before the verse asked for last may be let go. Verses
  // asked for in the order of their texts then cost no more memory; a verse
  // whose text was let go is still given, by expanding the file again from
  // its start, keeping everything from then on. TakeBody gives nothing after
  // this.
  void LetTextGo() { lettingGo_ = true; }

  // Expands until the first `end` bytes of the body (the verse table, then
  // the text block) are there, or the stream ends or proves corrupt first;
  // the first failure. Not while letting text go.
  GbdError ExpandUpTo(size_t end) { return ExpandThrough(end, 0); }
  // The body expanded so far, where it stays until the expansion is taken or
  // destroyed (not while letting text go); expanded() bytes of it.
  const BYTE* block() const { return block_.get(); }
  size_t expanded() const;
  // All the body expanded so far, text let go included.
  std::uint64_t expandedTotal() const;
  // The most the body may expand to: three times the compressed body.
  size_t capacity() const { return capacity_; }
  // Every entry of the table asks for at most 4095 bytes and lies within
  // the most the text block can hold: kNone, or the rule the table breaks.
  GbdError CheckTable() const;

  // What every reader of a database checks before it shows a verse: the
  // whole file when its body is small (Finish), else the table (CheckTable).
  GbdError CheckBeforeShowing();
  bool checkedWhole() const { return compressedSize_ <= kGbdCheckedWholeBody; }

  // Expands the rest, closes the file and checks every rule of the format.
  GbdError Finish();
  // After a sound Finish: the expanded body (the verse table, then the text
  // block), `bodySize` bytes in a block shrunk to fit. Empty otherwise.
  HeapBlock<BYTE[]> TakeBody(size_t& bodySize);

 private:
  static size_t ReadBody(void* self, BYTE* buffer, size_t count);
  GbdError Start(size_t compressedSize, const BYTE* body);
  GbdError Restart();
  GbdError CheckStreamEnd();
  bool ReadTail(BYTE (&tail)[3]);
  GbdError ExpandTo(size_t wanted);
  GbdError ExpandThrough(std::uint64_t end, std::uint64_t neededFrom);
  bool Held(std::uint64_t start, std::uint64_t end) const;
  const BYTE* At(std::uint64_t position) const;
  size_t TableSize() const { return static_cast<size_t>(header_.dwVerseCount) * kVerseEntrySize; }

  GbdHeader header_{};
  CString path_;                     // to read the file again, or
  const BYTE* memory_ = nullptr;     // the file held in memory
  size_t memorySize_ = 0;
  bool lettingGo_ = false;
  bool letGo_ = false;               // some text was let go
  size_t stays_ = 0;                 // the part of the block that never moves
  size_t capacity_ = 0;
  size_t compressedSize_ = 0;
  CFile file_;
  size_t bodyLeftToRead_ = 0;
  bool readFailed_ = false;
  HeapBlock<BYTE[]> block_;
  std::unique_ptr<LzwExpander> expander_;
  GbdError error_ = GbdError::kNone;  // the first failure, kept
  bool finished_ = false;
};
