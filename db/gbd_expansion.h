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
// hands over.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "db/gbd_format.h"
#include "platform/files/file.h"

class LzwExpander;

class GbdExpansion {
 public:
  GbdExpansion();
  ~GbdExpansion();
  GbdExpansion(const GbdExpansion&) = delete;
  GbdExpansion& operator=(const GbdExpansion&) = delete;

  // Opens the file at `path` for reading only, reads its header and expands
  // the verse table. Call one Open, once.
  GbdError Open(LPCTSTR path);
  // The same over a whole file held in memory, which must outlive this.
  GbdError Open(const BYTE* file, size_t size);

  const GbdHeader& header() const { return header_; }
  DWORD verseCount() const { return header_.dwVerseCount; }
  // Entry `index` (below verseCount) of the verse table; valid after Open.
  VerseEntry Entry(DWORD index) const;

  // The 8-bit text of verse `index` up to its first zero byte, expanding
  // only as far as its end. The view stays valid until the expansion is
  // taken or destroyed. Fails for an index outside the table, a text longer
  // than 4095 bytes, a text beyond the end of the body, or a stream that
  // proves corrupt on the way.
  GbdError Verse(DWORD index, std::string_view& text);

  // Expands the rest, closes the file and checks every rule of the format.
  GbdError Finish();
  // After a sound Finish: the expanded body (the verse table, then the text
  // block), `bodySize` bytes in a block shrunk to fit. Empty otherwise.
  HeapBlock<BYTE[]> TakeBody(size_t& bodySize);

 private:
  static size_t ReadBody(void* self, BYTE* buffer, size_t count);
  GbdError Start(size_t compressedSize, const BYTE* body);
  GbdError ExpandTo(size_t wanted);
  const BYTE* Text() const { return block_.get() + TableSize(); }
  size_t TableSize() const { return static_cast<size_t>(header_.dwVerseCount) * kVerseEntrySize; }

  GbdHeader header_{};
  CFile file_;
  size_t bodyLeftToRead_ = 0;
  bool readFailed_ = false;
  HeapBlock<BYTE[]> block_;
  std::unique_ptr<LzwExpander> expander_;
  GbdError error_ = GbdError::kNone;  // the first failure, kept
  bool finished_ = false;
};
