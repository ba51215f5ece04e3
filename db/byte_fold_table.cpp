#include "db/byte_fold_table.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "db/phrase_matcher.h"
#include "platform/base/cstring.h"

namespace {

// The character the rule compares in place of `ch`.
WCHAR CompareKey(WCHAR ch, BOOL matchCase) { return QuoteClass(matchCase ? ch : ToLowerWide(ch)); }

unsigned char SmallAscii(unsigned char c) {
  return static_cast<unsigned char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 32 : 0));
}

}  // namespace

const ByteFoldTable& ByteFoldTable::For(const SingleByteCodePage& page, BOOL matchCase) {
  static const ByteFoldTable exact(page, TRUE);
  static const ByteFoldTable folded(page, FALSE);
  return matchCase ? exact : folded;
}

ByteFoldTable::ByteFoldTable(const SingleByteCodePage& page, BOOL matchCase) : matchCase_(matchCase) {
  // A class folds to the byte of its compared character where the code page
  // has one (the small letter, the straight quote), else to its first byte.
  for (int b = 1; b < 256; ++b) {
    const WCHAR ch = page.Wide(static_cast<unsigned char>(b));
    const WCHAR key = CompareKey(ch, matchCase);
    auto [it, added] = byKey_.emplace(key, static_cast<unsigned char>(b));
    if (ch == key) it->second = static_cast<unsigned char>(b);
  }
  for (int b = 1; b < 256; ++b) {
    const unsigned char folded = byKey_[CompareKey(page.Wide(static_cast<unsigned char>(b)), matchCase)];
    fold_[static_cast<size_t>(b)] = folded;
    ++classSize_[folded];
  }
  asciiToSmall_ = asciiKept_ = true;
  for (int b = 1; b < 0x80; ++b) {
    const auto c = static_cast<unsigned char>(b);
    if (fold_[c] != SmallAscii(c)) asciiToSmall_ = false;
    if (fold_[c] != c) asciiKept_ = false;
  }
}

int ByteFoldTable::ByteOf(WCHAR ch) const {
  const auto it = byKey_.find(CompareKey(ch, matchCase_));
  return it == byKey_.end() ? -1 : it->second;
}

void ByteFoldTable::Fold(const unsigned char* from, size_t n, char* to) const {
  if (!asciiToSmall_ && !asciiKept_) {
    for (size_t k = 0; k < n; ++k) to[k] = static_cast<char>(fold_[from[k]]);
    return;
  }
  // ASCII by its rule, sixteen bytes at a time where the processor can; the
  // bytes from 0x80 (few in most texts) through the table.
  size_t k = 0;
#ifdef __SSE2__
  const __m128i shift = _mm_set1_epi8(static_cast<char>(128 - 'A'));
  const __m128i letters = _mm_set1_epi8(static_cast<char>(-128 + 26));
  const __m128i small = _mm_set1_epi8(asciiToSmall_ ? 0x20 : 0);
  for (; k + 16 <= n; k += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
    // A-Z lands below -102 once shifted by 128 - 'A'.
    const __m128i capital = _mm_cmplt_epi8(_mm_add_epi8(v, shift), letters);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), _mm_or_si128(v, _mm_and_si128(capital, small)));
    int high = _mm_movemask_epi8(v);
    while (high != 0) {
      const int bit = __builtin_ctz(static_cast<unsigned>(high));
      to[k + static_cast<size_t>(bit)] = static_cast<char>(fold_[from[k + static_cast<size_t>(bit)]]);
      high &= high - 1;
    }
  }
#endif
  for (; k < n; ++k) {
    const unsigned char c = from[k];
    to[k] = static_cast<char>(c & 0x80 ? fold_[c] : asciiToSmall_ ? SmallAscii(c) : c);
  }
}
