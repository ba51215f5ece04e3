#include "app/verse_layout.h"

#include <algorithm>
#include <limits>

namespace verse_layout {

namespace {

using Coord = long long;

// A drawn word starts inside the text area, so only its right edge can lie
// beyond what a RECT holds.
LONG ClampToLong(Coord value) {
  return value > std::numeric_limits<LONG>::max() ? std::numeric_limits<LONG>::max()
                                                   : static_cast<LONG>(value);
}

}  // namespace

std::vector<CString> SplitWords(const CString& text) {
  std::vector<CString> words;
  const std::u16string& s = text.str();
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u' ') {
      words.emplace_back(s.data() + start, static_cast<int>(i - start));
      start = i + 1;
    }
  }
  words.emplace_back(s.data() + start, static_cast<int>(s.size() - start));
  return words;
}

std::vector<int> JustificationGaps(const std::vector<SIZE>& sizes) {
  std::vector<int> gaps;
  // Positions are summed in 64 bits: a damaged font size can make a word
  // as wide or as tall as an int holds.
  Coord x = kTextLeft;
  int wordsOnLine = 0;
  for (const SIZE& size : sizes) {
    const Coord w = size.cx;
    if (x + w > kTextRight) {
      // The line ends before this word. An empty line (only before a word
      // wider than the text width) and a one-word line keep the normal gap.
      // A justified line's last word ends at or before the limit.
      const Coord lastRight = x - kWordGap;
      const int gapCount = wordsOnLine - 1;
      gaps.push_back(gapCount >= 1
                         ? kWordGap + static_cast<int>((kTextRight - lastRight) / gapCount)
                         : kWordGap);
      x = kTextLeft;
      wordsOnLine = 0;
    }
    // The first word of a line is placed whatever its width, as the drawing
    // pass does; an over-wide word thus fills its line alone.
    x += w + kWordGap;
    ++wordsOnLine;
  }
  return gaps;
}

Layout PlaceWords(const std::vector<SIZE>& sizes, int firstLine) {
  const std::vector<int> gaps = JustificationGaps(sizes);
  Layout layout;
  Coord x = kTextLeft;
  Coord y = kTextTop;
  int line = 0;
  for (size_t k = 0; k < sizes.size(); ++k) {
    const Coord w = sizes[k].cx;
    const Coord h = sizes[k].cy;
    Coord right = x + w;
    if (right > kTextRight) {
      if (line >= firstLine) y += h;
      ++line;
      x = kTextLeft;
      right = kTextLeft + w;
    }
    if (line >= firstLine) {
      if (y + h > kTextBottom) {
        layout.moreBelow = TRUE;
        return layout;
      }
      layout.words.push_back({static_cast<int>(k), RECT{static_cast<LONG>(x), static_cast<LONG>(y),
                                                        ClampToLong(right),
                                                        static_cast<LONG>(y + h)}});
    }
    const size_t lineIndex = static_cast<size_t>(line);
    x = right + (lineIndex < gaps.size() ? gaps[lineIndex] : kWordGap);
  }
  return layout;
}

namespace {

// A piece of a word: the whole word, or a part of one too wide for a line.
struct Piece {
  int word;
  int start;
  int length;
};

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The most characters of `word` from `start` that fit the text width, at
// least one (or one surrogate pair), found by halving.
int FittingLength(const CString& word, int start, const MeasureWord& measure) {
  constexpr Coord kWidth = kTextRight - kTextLeft;
  const int rest = word.GetLength() - start;
  int fits = 0;
  int tooMany = rest + 1;
  while (tooMany - fits > 1) {
    const int n = fits + (tooMany - fits) / 2;
    if (measure(word.Mid(start, n)).cx <= kWidth) {
      fits = n;
    } else {
      tooMany = n;
    }
  }
  if (fits > 0 && fits < rest && IsHighSurrogate(word.GetAt(start + fits - 1))) --fits;
  if (fits == 0) fits = rest > 1 && IsHighSurrogate(word.GetAt(start)) ? 2 : 1;
  return std::min(fits, rest);
}

}  // namespace

Layout LayoutVerse(const std::vector<CString>& words, const MeasureWord& measure, int firstLine) {
  constexpr Coord kWidth = kTextRight - kTextLeft;
  std::vector<SIZE> sizes;
  std::vector<Piece> pieces;
  sizes.reserve(words.size());
  pieces.reserve(words.size());
  for (size_t i = 0; i < words.size(); ++i) {
    const CString& word = words[i];
    const int index = static_cast<int>(i);
    const SIZE size = measure(word);
    if (size.cx <= kWidth || word.GetLength() <= 1) {
      sizes.push_back(size);
      pieces.push_back({index, 0, -1});
      continue;
    }
    // Each piece but the last fills a line: the next one cannot join it.
    for (int start = 0; start < word.GetLength();) {
      const int length = FittingLength(word, start, measure);
      sizes.push_back(measure(word.Mid(start, length)));
      pieces.push_back({index, start, length});
      start += length;
    }
  }
  Layout layout = PlaceWords(sizes, firstLine);
  for (PlacedWord& placed : layout.words) {
    const Piece& piece = pieces[static_cast<size_t>(placed.index)];
    placed.index = piece.word;
    placed.start = piece.start;
    placed.length = piece.length;
  }
  return layout;
}

}  // namespace verse_layout
