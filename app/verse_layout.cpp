#include "app/verse_layout.h"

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

Layout LayoutVerse(const std::vector<CString>& words, const MeasureWord& measure, int firstLine) {
  std::vector<SIZE> sizes;
  sizes.reserve(words.size());
  for (const CString& word : words) sizes.push_back(measure(word));
  return PlaceWords(sizes, firstLine);
}

}  // namespace verse_layout
