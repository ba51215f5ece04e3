#include "db/bible_db.h"

#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include "db/gbd_expansion.h"
#include "db/growing_body.h"
#include "platform/files/file.h"

BOOL CBibleDB::Release() {
  m_pText = nullptr;
  m_pVerses.reset();
  m_pHeader.reset();
  m_body.reset();
  return TRUE;
}

CBibleDB& CBibleDB::operator=(CBibleDB&& other) noexcept {
  if (this != &other) {
    Release();
    m_pVerses = std::move(other.m_pVerses);
    m_pHeader = std::move(other.m_pHeader);
    m_pText = std::exchange(other.m_pText, nullptr);
    m_body = std::move(other.m_body);
  }
  return *this;
}

BOOL CBibleDB::Open(LPCTSTR path) {
  Release();
  CFile file;
  if (!OpenGbdFile(path, file)) return FALSE;
  FileIdentity identity;
  const bool identified = file.GetIdentity(identity) != FALSE;
  std::shared_ptr<const GrowingBody> body;
  if (identified) body = FindSharedBody(identity);
  if (!body) {
    // Too little memory for the blocks of the expansion is a database that
    // cannot be opened, never an abort.
    try {
      body = Expand(std::move(file));
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
    if (!body) return FALSE;
    if (identified) ShareBody(identity, body);
  }
  HeapBlock<GbdHeader> header(static_cast<GbdHeader*>(std::malloc(sizeof(GbdHeader))));
  if (!header) return FALSE;
  *header = body->header();
  const auto* table = reinterpret_cast<const VerseEntry*>(body->data());
  m_pText = reinterpret_cast<const char*>(table + header->dwVerseCount);
  m_pVerses = std::shared_ptr<const VerseEntry[]>(body, table);
  m_pHeader = std::move(header);
  m_body = std::move(body);
  return TRUE;
}

std::shared_ptr<const GrowingBody> CBibleDB::Expand(CFile&& file) {
  // The table is stored little-endian; elsewhere it is turned round in place
  // once the whole body is there (the expansion reads back what it wrote).
  if (std::endian::native == std::endian::little && file.GetLength() > kGbdHeaderSize + kGbdCheckedWholeBody) {
    auto expansion = std::make_unique<GbdExpansion>();
    if (expansion->Open(std::move(file)) != GbdError::kNone) return {};
    if (expansion->CheckBeforeShowing() != GbdError::kNone) return {};
    auto body = std::make_shared<const GrowingBody>(std::move(expansion));
    // Expanded whole already (no thread could be had): refused now if damaged.
    GbdError error;
    if (body->ExpandedInPlace() && body->Ended(error) && error != GbdError::kNone) return {};
    return body;
  }
  ExpandedGbd expanded;
  if (LoadGbdFile(std::move(file), expanded) != GbdError::kNone) return {};
  if constexpr (std::endian::native == std::endian::big) {
    for (DWORD i = 0; i < expanded.header.dwVerseCount; ++i) {
      const VerseEntry entry = expanded.Entry(i);
      std::memcpy(expanded.body.get() + static_cast<size_t>(i) * kVerseEntrySize, &entry, sizeof entry);
    }
  }
  return std::make_shared<const GrowingBody>(expanded.header, std::move(expanded.body), expanded.bodySize);
}

CBibleDB::Expansion CBibleDB::GetExpansion() const {
  if (!m_body) return Expansion::kWhole;
  GbdError error;
  if (!m_body->Ended(error)) return Expansion::kGrowing;
  return error == GbdError::kNone ? Expansion::kWhole : Expansion::kDamaged;
}

BOOL CBibleDB::WaitUntilWhole() const {
  return !m_body || m_body->WaitUntilWhole() == GbdError::kNone ? TRUE : FALSE;
}

BOOL CBibleDB::HoldsSameVerses(const CBibleDB& other) const {
  if (!m_body || !other.m_body) return FALSE;
  if (m_body == other.m_body) return GetExpansion() != Expansion::kDamaged ? TRUE : FALSE;
  // Two bodies: the file was opened again without being shared (replaced,
  // or changed too recently to be told apart). Compared whole.
  if (!WaitUntilWhole() || !other.WaitUntilWhole()) return FALSE;
  return GetVerseCount() == other.GetVerseCount() && m_body->available() == other.m_body->available() &&
                 std::memcmp(m_body->data(), other.m_body->data(), m_body->available()) == 0
             ? TRUE
             : FALSE;
}

bool CBibleDB::ReadVerseBytes(int index, std::string_view& bytes) const {
  bytes = {};
  if (index < 0 || static_cast<DWORD>(index) >= GetVerseCount()) return false;
  const VerseEntry& entry = m_pVerses[static_cast<size_t>(index)];
  // Open checked that the entry lies within what the text block can hold;
  // its text may still be on its way, or lie after damage.
  const size_t end = static_cast<size_t>(GetVerseCount()) * kVerseEntrySize + entry.dwOffset + entry.dwLength;
  if (!m_body->WaitFor(end)) return false;
  const char* start = m_pText + entry.dwOffset;
  const void* zero = std::memchr(start, 0, entry.dwLength);
  size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - start) : entry.dwLength;
  bytes = std::string_view(start, length);
  return true;
}

std::string_view CBibleDB::GetVerseBytes(int index) const {
  std::string_view bytes;
  ReadVerseBytes(index, bytes);
  return bytes;
}

BOOL CBibleDB::GetVerse(CString& text, int index) const {
  text.Empty();
  // The text is copied to a zero-terminated scratch area and converted from
  // the code page up to the first zero byte. The area is the caller's stack,
  // so the call is reentrant.
  std::string_view bytes;
  if (!ReadVerseBytes(index, bytes)) return FALSE;
  char scratch[kMaxVerseLength + 1];
  std::memcpy(scratch, bytes.data(), bytes.size());
  scratch[bytes.size()] = '\0';
  text = static_cast<LPCSTR>(scratch);
  return TRUE;
}
