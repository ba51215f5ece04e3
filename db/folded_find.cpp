/*
 * Finds a phrase that is already folded in raw text. The constructor gathers the bytes that fold
 * to the phrase's first and last bytes. In screens start positions against those two classes, and
 * Matches confirms each candidate by folding its bytes. The fold table is held by reference and
 * must outlive the finder.
 */
#include "db/folded_find.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

FoldedFind::FoldedFind(const ByteFoldTable& fold, const std::string& needle) : fold_(fold), needle_(needle) {
  const auto first = static_cast<unsigned char>(needle.front());
  const auto last = static_cast<unsigned char>(needle.back());
  // Trying all 256 byte values puts into each class every raw byte that folds to that end of the
  // phrase.
  for (int b = 0; b < 256; ++b) {
    const unsigned char folded = fold.Fold(static_cast<unsigned char>(b));
    if (folded == first) first_.bytes[first_.count++] = static_cast<unsigned char>(b);
    if (folded == last) last_.bytes[last_.count++] = static_cast<unsigned char>(b);
  }
}

bool FoldedFind::Matches(const unsigned char* at) const {
  for (size_t i = 0; i < needle_.size(); ++i) {
    if (fold_.Fold(at[i]) != static_cast<unsigned char>(needle_[i])) return false;
  }
  return true;
}

const char* FoldedFind::In(const char* text, size_t size) const {
  const size_t n = needle_.size();
  if (size < n) return nullptr;
  const auto* hay = reinterpret_cast<const unsigned char*>(text);
  // A 3-byte phrase in 10 bytes of text has 8 starts, 0 to 7; size is at least n here, so this
  // cannot wrap.
  const size_t positions = size - n + 1;  // candidate starts
  size_t i = 0;
#if defined(__SSE2__)
  // Classes of up to four bytes (a letter in both cases, a quote and its
  // typographic forms) are tested in registers.
  if (first_.count <= 4 && last_.count <= 4) {
    __m128i firsts[4], lasts[4];
    for (int k = 0; k < 4; ++k) {
      // A class of fewer than four bytes is padded by repeating its first member, which adds no
      // candidates.
      firsts[k] = _mm_set1_epi8(static_cast<char>(first_.bytes[k < first_.count ? k : 0]));
      lasts[k] = _mm_set1_epi8(static_cast<char>(last_.bytes[k < last_.count ? k : 0]));
    }
    for (; i + 16 <= positions; i += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i));
      // The loop bound keeps i + 15 within size - n, so this load ends at or before the text's
      // last byte.
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i + n - 1));
      __m128i inFirst = _mm_or_si128(_mm_cmpeq_epi8(a, firsts[0]), _mm_cmpeq_epi8(a, firsts[1]));
      inFirst = _mm_or_si128(inFirst, _mm_or_si128(_mm_cmpeq_epi8(a, firsts[2]), _mm_cmpeq_epi8(a, firsts[3])));
      __m128i inLast = _mm_or_si128(_mm_cmpeq_epi8(b, lasts[0]), _mm_cmpeq_epi8(b, lasts[1]));
      inLast = _mm_or_si128(inLast, _mm_or_si128(_mm_cmpeq_epi8(b, lasts[2]), _mm_cmpeq_epi8(b, lasts[3])));
      auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(inFirst, inLast)));
      while (mask != 0) {
        // The lowest set bit is the earliest candidate, so the first match is returned; clearing
        // it moves on to the next.
        const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
        if (Matches(hay + at)) return text + at;
        mask &= mask - 1;
      }
    }
  }
#endif
  const unsigned char first = static_cast<unsigned char>(needle_.front());
  // Goes on from where the 16-wide loop stopped, or covers every start when either class has more
  // than four bytes.
  for (; i < positions; ++i) {
    if (fold_.Fold(hay[i]) == first && Matches(hay + i)) return text + i;
  }
  return nullptr;
}
