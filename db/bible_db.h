// CBibleDB: one verse database read whole into memory.
//
// Open reads the file for reading only, expands it, checks it against every
// rule of the format and closes it again; a file that breaks a rule is
// refused and leaves the object empty. The three blocks are owned by the
// object and given back to the C heap on Release, reopen or destruction.
#pragma once

#include <cstdlib>
#include <memory>
#include <string_view>

#include "db/gbd_format.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CBibleDB {
 public:
  CBibleDB() = default;
  virtual ~CBibleDB() { Release(); }
  CBibleDB(const CBibleDB&) = delete;
  CBibleDB& operator=(const CBibleDB&) = delete;

  // Replaces what the object holds by the database at `path`. FALSE when
  // the file cannot be read or is not a sound database; the object is then
  // empty.
  BOOL Open(LPCTSTR path);
  // Stores verse `index`'s text, converted from the code page to wide text,
  // in `text`. FALSE, with `text` emptied, for an index outside the table or
  // an empty object.
  BOOL GetVerse(CString& text, int index) const;
  // Frees the three blocks; the object is empty. Always TRUE.
  BOOL Release();

  // The verse count: m_pHeader->dwVerseCount, or 0 when empty.
  DWORD GetVerseCount() const { return m_pHeader ? m_pHeader->dwVerseCount : 0; }
  BOOL IsOpen() const { return m_pHeader ? TRUE : FALSE; }
  // Verse `index`'s 8-bit text up to its first zero byte, without converting
  // it (for tools that handle many verses). Empty outside the table.
  std::string_view GetVerseBytes(int index) const;

  // The blocks, as their users read them; all null when the object is empty.
  HeapBlock<VerseEntry[]> m_pVerses;  // the verse table, N entries
  HeapBlock<GbdHeader> m_pHeader;     // the header
  HeapBlock<char[]> m_pText;          // the text block
};
