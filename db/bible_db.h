// CBibleDB: one verse database read into memory.
//
// Open reads the file for reading only and checks its header and verse
// table against the rules of the format; a file that breaks one is refused
// and leaves the object empty. A small file is expanded and checked whole
// at once. A large one (a whole Bible) is expanded further by a thread of
// its own (db/growing_body.h), front to back, so that its first verse can
// be shown before its last is expanded: reading a verse waits only until
// its text is there. Should the rest prove damaged, the verses after the
// damage read as empty and GetExpansion says so; the holder then treats the
// database as refused.
//
// The verse table and the text block stay where the expansion put them, one
// after the other in one block, so that neither is copied: m_pVerses holds
// that block and m_pText points into it.
//
// The block is immutable once expanded, and objects open on the same
// unchanged file share it: an Open of a file that another object in this
// process already holds, and that has not changed since (see
// db/shared_bodies.h), takes that object's block instead of expanding the
// file again. The block goes back when the last object holding it is
// released, reopened or destroyed; deleting the file meanwhile changes
// nothing for them.
#pragma once

#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

#include "db/gbd_format.h"
#include "db/shared_bodies.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CFile;
class GrowingBody;

class CBibleDB {
 public:
  CBibleDB() = default;
  virtual ~CBibleDB() { Release(); }
  CBibleDB(const CBibleDB&) = delete;
  CBibleDB& operator=(const CBibleDB&) = delete;
  // Takes what `other` holds; `other` is left empty.
  CBibleDB(CBibleDB&& other) noexcept { *this = std::move(other); }
  // Releases what this object holds and takes what `other` holds; `other`
  // is left empty.
  CBibleDB& operator=(CBibleDB&& other) noexcept;

  // Replaces what the object holds by the database at `path`. FALSE when
  // the file cannot be read or is not a sound database; the object is then
  // empty.
  BOOL Open(LPCTSTR path);
  // Stores verse `index`'s text, converted from the code page to wide text,
  // in `text`. FALSE, with `text` emptied, for an index outside the table,
  // an empty object, or a verse after damage found in the rest of the file.
  BOOL GetVerse(CString& text, int index) const;
  // Lets go of what the object holds; the object is empty. Always TRUE.
  BOOL Release();

  // The verse count: m_pHeader->dwVerseCount, or 0 when empty.
  DWORD GetVerseCount() const { return m_pHeader ? m_pHeader->dwVerseCount : 0; }
  BOOL IsOpen() const { return m_pHeader ? TRUE : FALSE; }
  // Verse `index`'s 8-bit text up to its first zero byte, without converting
  // it (for tools that handle many verses). Empty outside the table, and for
  // a verse after damage found in the rest of the file.
  std::string_view GetVerseBytes(int index) const;

  // How far the expansion of the open database is: still growing, whole
  // and sound, or found damaged after Open (the database is then to be
  // treated as refused). kWhole when empty.
  enum class Expansion { kGrowing, kWhole, kDamaged };
  Expansion GetExpansion() const;
  // Waits until the database is whole; TRUE when it is whole and sound.
  BOOL WaitUntilWhole() const;
  // Whether `other` holds the very verses this holds, so that a verse index
  // taken from one names the same verse in the other: the same expanded
  // body (one file, unchanged, opened twice), or bodies equal byte for byte.
  // FALSE when either is empty or damaged.
  BOOL HoldsSameVerses(const CBibleDB& other) const;

  // The blocks, as their users read them; all null when the object is empty.
  std::shared_ptr<const VerseEntry[]> m_pVerses;  // the verse table, N entries, then the text block
  HeapBlock<GbdHeader> m_pHeader;                 // the header
  const char* m_pText = nullptr;                  // the text block, inside m_pVerses's block

 private:
  // Checks the open file and starts its expansion (or expands it whole);
  // null when it is not sound.
  static std::shared_ptr<const GrowingBody> Expand(CFile&& file);
  // Verse `index`'s bytes, once its text is there; false outside the table
  // or after damage.
  bool ReadVerseBytes(int index, std::string_view& bytes) const;

  std::shared_ptr<const GrowingBody> m_body;  // what m_pVerses's block belongs to
};
