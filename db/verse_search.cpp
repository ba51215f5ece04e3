#include "db/verse_search.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "db/byte_fold_table.h"
#include "db/folded_find.h"
#include "db/phrase_matcher.h"
#include "db/single_byte_code_page.h"
#include "db/verse_text.h"

namespace {

// Verses are scanned this many bytes at a time: a match is given to a verse
// among those of one piece.
constexpr size_t kChunkBytes = 64 * 1024;

}  // namespace

VerseSearch::VerseSearch(const CBibleDB& db) : db_(db) {
  // Every verse is searched: the whole text must be there. A database found
  // damaged on the way is searched as one that does not open: no verse.
  if (!db.WaitUntilWhole()) return;
  const size_t count = db.GetVerseCount();
  if (count == 0) return;  // nothing open
  spans_.reserve(count);
  const char* text = db.m_pText;
  // A verse ends at its first zero byte. A text block without any (as a
  // database is built) is looked through once, not verse by verse.
  std::uint64_t textEnd = 0;
  for (size_t i = 0; i < count; ++i) {
    textEnd = std::max<std::uint64_t>(textEnd, std::uint64_t{db.m_pVerses[i].dwOffset} + db.m_pVerses[i].dwLength);
  }
  const bool zeroFree = std::memchr(text, 0, static_cast<size_t>(textEnd)) == nullptr;
  for (size_t i = 0; i < count; ++i) {
    const VerseEntry& entry = db.m_pVerses[i];
    const std::string_view verse = zeroFree ? std::string_view(text + entry.dwOffset, entry.dwLength)
                                            : db.GetVerseBytes(static_cast<int>(i));  // up to its first zero byte
    const std::uint32_t start = static_cast<std::uint32_t>(verse.data() - text);
    const std::uint32_t end = start + static_cast<std::uint32_t>(verse.size());
    const void* close = std::memchr(verse.data(), ')', verse.size());
    const std::uint32_t begin =
        close == nullptr ? start : static_cast<std::uint32_t>(static_cast<const char*>(close) - text) + 1;
    if (!spans_.empty() && begin < spans_.back().end) inOrder_ = false;
    spans_.push_back(Span{begin, end});
  }
}

CString VerseSearch::Words(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= spans_.size()) return CString();
  const SingleByteCodePage* page = SingleByteCodePage::Get();
  if (page == nullptr) {
    CString text;
    db_.GetVerse(text, index);
    return VerseWords(text);
  }
  const Span span = spans_[static_cast<size_t>(index)];
  std::u16string words;
  page->AppendWide(std::string_view(db_.m_pText + span.begin, span.end - span.begin), words);
  return CString(std::move(words));
}

std::vector<int> VerseSearch::FindByRule(const CString& phrase, BOOL matchCase) const {
  const PhraseMatcher matcher(phrase, matchCase);
  std::vector<int> hits;
  CString text;
  for (int i = 0; i < static_cast<int>(spans_.size()); ++i) {
    db_.GetVerse(text, i);
    if (matcher.Matches(VerseWords(text))) hits.push_back(i);
  }
  return hits;
}

std::vector<int> VerseSearch::Find(const CString& phrase, BOOL matchCase) const {
  const SingleByteCodePage* page = SingleByteCodePage::Get();
  if (page == nullptr) return FindByRule(phrase, matchCase);
  std::vector<int> hits;
  if (phrase.IsEmpty()) {
    for (int i = 0; i < static_cast<int>(spans_.size()); ++i) hits.push_back(i);
    return hits;
  }
  // The phrase as the representative bytes of its characters. A character
  // that no byte of the code page compares equal to is in no verse.
  const ByteFoldTable& table = ByteFoldTable::For(*page, matchCase);
  std::string needle;
  for (WCHAR ch : phrase.str()) {
    const int byte = table.ByteOf(ch);
    if (byte < 0) return hits;
    needle += static_cast<char>(byte);
  }
  FindInSpans(table, needle, hits);
  return hits;
}

void VerseSearch::FindInSpans(const ByteFoldTable& fold, const std::string& needle,
                              std::vector<int>& hits) const {
  const char* text = db_.m_pText;
  const size_t n = needle.size();
  // The first match in text[start, stop), compared through the fold table
  // (a byte alone in its class compares as itself).
  const FoldedFind folded(fold, needle);
  auto find = [&](std::uint32_t start, std::uint32_t stop) { return folded.In(text + start, stop - start); };

  const size_t count = spans_.size();
  if (!inOrder_) {
    for (size_t i = 0; i < count; ++i) {
      const Span s = spans_[i];
      if (s.end - s.begin < n) continue;
      if (find(s.begin, s.end)) hits.push_back(static_cast<int>(i));
    }
    return;
  }

  // The verses' words lie in order: scan many verses at once and give each
  // match to the verse that holds it whole.
  for (size_t i = 0; i < count;) {
    const std::uint32_t start = spans_[i].begin;
    size_t j = i + 1;
    while (j < count && spans_[j].end - start <= kChunkBytes) ++j;
    const std::uint32_t stop = spans_[j - 1].end;
    size_t k = i;
    std::uint32_t from = start;
    while (k < j) {
      from = std::max(from, spans_[k].begin);
      if (stop - from < n) break;
      const char* found = find(from, stop);
      if (found == nullptr) break;
      const std::uint32_t at = static_cast<std::uint32_t>(found - text);
      // A verse that ends before the match does cannot hold it, nor any
      // later match.
      while (k < j && spans_[k].end < at + n) ++k;
      if (k == j) break;
      if (at >= spans_[k].begin) {
        hits.push_back(static_cast<int>(k));
        from = spans_[k].end;
        ++k;
      } else {
        from = spans_[k].begin;  // the match began in a location or between verses
      }
    }
    i = j;
  }
}
