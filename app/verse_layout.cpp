#include "app/verse_layout.h"

namespace verse_layout {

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
  int x = kTextLeft;
  int wordsOnLine = 0;
  for (const SIZE& size : sizes) {
    const int w = size.cx;
    if (x + w > kTextRight) {
      // The line ends before this word. An empty line (only before a word
      // wider than the text width) and a one-word line keep the normal gap.
      const int lastRight = x - kWordGap;
      const int gapCount = wordsOnLine - 1;
      gaps.push_back(gapCount >= 1 ? kWordGap + (kTextRight - lastRight) / gapCount : kWordGap);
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
  int x = kTextLeft;
  int y = kTextTop;
  int line = 0;
  for (size_t k = 0; k < sizes.size(); ++k) {
    const int w = sizes[k].cx;
    const int h = sizes[k].cy;
    int right = x + w;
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
      layout.words.push_back({static_cast<int>(k), RECT{x, y, right, y + h}});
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
