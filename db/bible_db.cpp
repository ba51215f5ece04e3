#include "db/bible_db.h"

#include <cstring>

BOOL CBibleDB::Release() {
  m_pVerses.reset();
  m_pHeader.reset();
  m_pText.reset();
  return TRUE;
}

BOOL CBibleDB::Open(LPCTSTR path) {
  Release();
  ExpandedGbd file;
  if (LoadGbdFile(path, file) != GbdError::kNone) return FALSE;

  const DWORD count = file.header.dwVerseCount;
  const size_t textSize = file.TextSize();
  HeapBlock<GbdHeader> header(static_cast<GbdHeader*>(std::malloc(sizeof(GbdHeader))));
  HeapBlock<VerseEntry[]> verses(
      static_cast<VerseEntry*>(std::malloc(static_cast<size_t>(count) * sizeof(VerseEntry))));
  if (!header || !verses) return FALSE;
  *header = file.header;
  for (DWORD i = 0; i < count; ++i) verses[i] = file.Entry(i);

  // The text block is the expansion's own block: the text moves to its start
  // and the block shrinks to fit, so the text is neither copied again nor
  // given fresh memory.
  BYTE* expansion = file.body.get();
  std::memmove(expansion, expansion + file.TableSize(), textSize);
  void* shrunk = std::realloc(expansion, textSize == 0 ? 1 : textSize);
  if (shrunk != nullptr) static_cast<void>(file.body.release());
  HeapBlock<char[]> text(static_cast<char*>(shrunk != nullptr ? shrunk : file.body.release()));

  m_pVerses = std::move(verses);
  m_pHeader = std::move(header);
  m_pText = std::move(text);
  return TRUE;
}

std::string_view CBibleDB::GetVerseBytes(int index) const {
  if (index < 0 || static_cast<DWORD>(index) >= GetVerseCount()) return {};
  const VerseEntry& entry = m_pVerses[static_cast<size_t>(index)];
  const char* start = m_pText.get() + entry.dwOffset;
  // Open checked that the entry lies inside the text block.
  const void* zero = std::memchr(start, 0, entry.dwLength);
  size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - start) : entry.dwLength;
  return std::string_view(start, length);
}

BOOL CBibleDB::GetVerse(CString& text, int index) const {
  text.Empty();
  if (index < 0 || static_cast<DWORD>(index) >= GetVerseCount()) return FALSE;
  // The text is copied to a zero-terminated scratch area and converted from
  // the code page up to the first zero byte. The area is the caller's stack,
  // so the call is reentrant.
  char scratch[kMaxVerseLength + 1];
  std::string_view bytes = GetVerseBytes(index);
  std::memcpy(scratch, bytes.data(), bytes.size());
  scratch[bytes.size()] = '\0';
  text = static_cast<LPCSTR>(scratch);
  return TRUE;
}
