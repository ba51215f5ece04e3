#include "db/bible_db.h"

#include <bit>
#include <cstring>
#include <utility>

#include "platform/files/file.h"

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
  CFile file;
  if (!OpenGbdFile(path, file)) return FALSE;
  FileIdentity identity;
  const bool identified = file.GetIdentity(identity) != FALSE;
  SharedBody body;
  if (identified) body = FindSharedBody(identity);
  if (!body.verses) {
    if (!Expand(std::move(file), body)) return FALSE;
    if (identified) ShareBody(identity, body);
  }
  HeapBlock<GbdHeader> header(static_cast<GbdHeader*>(std::malloc(sizeof(GbdHeader))));
  if (!header) return FALSE;
  *header = body.header;
  m_pText = reinterpret_cast<const char*>(body.verses.get() + body.header.dwVerseCount);
  m_pVerses = std::move(body.verses);
  m_pHeader = std::move(header);
  return TRUE;
}

bool CBibleDB::Expand(CFile&& file, SharedBody& body) {
  ExpandedGbd expanded;
  if (LoadGbdFile(std::move(file), expanded) != GbdError::kNone) return false;
  // The table is stored little-endian; elsewhere it is turned round in place.
  if constexpr (std::endian::native == std::endian::big) {
    for (DWORD i = 0; i < expanded.header.dwVerseCount; ++i) {
      const VerseEntry entry = expanded.Entry(i);
      std::memcpy(expanded.body.get() + static_cast<size_t>(i) * kVerseEntrySize, &entry, sizeof entry);
    }
  }
  body.header = expanded.header;
  body.verses.reset(reinterpret_cast<VerseEntry*>(expanded.body.release()), FreeDeleter{});
  return true;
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
