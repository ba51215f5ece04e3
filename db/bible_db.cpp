#include "db/bible_db.h"

#include <bit>
#include <cstring>
#include <utility>

BOOL CBibleDB::Release() {
  m_pText = nullptr;
  m_pVerses.reset();
  m_pHeader.reset();
  return TRUE;
}

CBibleDB& CBibleDB::operator=(CBibleDB&& other) noexcept {
  if (this != &other) {
    Release();
    m_pVerses = std::move(other.m_pVerses);
    m_pHeader = std::move(other.m_pHeader);
    m_pText = std::exchange(other.m_pText, nullptr);
  }
  return *this;
}

BOOL CBibleDB::Open(LPCTSTR path) {
  Release();
  ExpandedGbd file;
  if (LoadGbdFile(path, file) != GbdError::kNone) return FALSE;
  HeapBlock<GbdHeader> header(static_cast<GbdHeader*>(std::malloc(sizeof(GbdHeader))));
  if (!header) return FALSE;
  *header = file.header;
  // The table is stored little-endian; elsewhere it is turned round in place.
  if constexpr (std::endian::native == std::endian::big) {
    for (DWORD i = 0; i < file.header.dwVerseCount; ++i) {
      const VerseEntry entry = file.Entry(i);
      std::memcpy(file.body.get() + static_cast<size_t>(i) * kVerseEntrySize, &entry, sizeof entry);
    }
  }
  m_pText = reinterpret_cast<const char*>(file.Text());
  m_pVerses.reset(reinterpret_cast<VerseEntry*>(file.body.release()));
  m_pHeader = std::move(header);
  return TRUE;
}

std::string_view CBibleDB::GetVerseBytes(int index) const {
  if (index < 0 || static_cast<DWORD>(index) >= GetVerseCount()) return {};
  const VerseEntry& entry = m_pVerses[static_cast<size_t>(index)];
  const char* start = m_pText + entry.dwOffset;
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
