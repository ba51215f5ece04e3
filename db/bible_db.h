// CBibleDB: one verse database read whole into memory.
//
// Open reads the file for reading only, expands it, checks it against every
// rule of the format and closes it again; a file that breaks a rule is
// refused and leaves the object empty. The verse table and the text block
// stay where the expansion put them, one after the other in one block of the
// C heap, so that neither is copied: m_pVerses owns that block and m_pText
// points into it.
//
// The block is immutable, and objects open on the same unchanged file share
// it: an Open of a file that another object in this process already holds,
// and that has not changed since (see db/shared_bodies.h), takes that
// object's block instead of expanding the file again. The block goes back to
// the C heap when the last object holding it is released, reopened or
// destroyed; deleting the file meanwhile changes nothing for them.
#pragma once

#include <cstdlib>
#include <memory>
#include <string_view>

#include "db/gbd_format.h"
#include "db/shared_bodies.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CFile;

class CBibleDB {
 public:
  CBibleDB() = default;
  virtual ~CBibleDB() { Release(); }
  CBibleDB(const CBibleDB&) = delete;
  CBibleDB& operator=(const CBibleDB&) = delete;
  // Releases what this object holds and takes what `other` holds; `other`
  // is left empty.
  CBibleDB& operator=(CBibleDB&& other) noexcept;

  // Replaces what the object holds by the database at `path`. FALSE when
  // the file cannot be read or is not a sound database; the object is then
  // empty.
  BOOL Open(LPCTSTR path);
  // Stores verse `index`'s text, converted from the code page to wide text,
  // in `text`. FALSE, with `text` emptied, for an index outside the table or
  // an empty object.
  BOOL GetVerse(CString& text, int index) const;
  // Lets go of what the object holds; the object is empty. Always TRUE.
  BOOL Release();

  // The verse count: m_pHeader->dwVerseCount, or 0 when empty.
  DWORD GetVerseCount() const { return m_pHeader ? m_pHeader->dwVerseCount : 0; }
  BOOL IsOpen() const { return m_pHeader ? TRUE : FALSE; }
  // Verse `index`'s 8-bit text up to its first zero byte, without converting
  // it (for tools that handle many verses). Empty outside the table.
  std::string_view GetVerseBytes(int index) const;

  // The blocks, as their users read them; all null when the object is empty.
  std::shared_ptr<const VerseEntry[]> m_pVerses;  // the verse table, N entries, then the text block
  HeapBlock<GbdHeader> m_pHeader;                 // the header
  const char* m_pText = nullptr;                  // the text block, inside m_pVerses's block

 private:
  // Expands and checks the open file into `body`; false when it is not sound.
  static bool Expand(CFile&& file, SharedBody& body);
};
