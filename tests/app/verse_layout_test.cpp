#include "app/verse_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using verse_layout::Layout;
using verse_layout::PlaceWords;

namespace {

std::vector<SIZE> Widths(std::initializer_list<int> widths, int height) {
  std::vector<SIZE> sizes;
  for (int w : widths) sizes.push_back({w, height});
  return sizes;
}

struct Box {
  int index, left, top, right, bottom;
  bool operator==(const Box&) const = default;
};

std::vector<Box> Boxes(const Layout& layout) {
  std::vector<Box> boxes;
  for (const auto& placed : layout.words)
    boxes.push_back({placed.index, placed.rect.left, placed.rect.top, placed.rect.right,
                     placed.rect.bottom});
  return boxes;
}

void PrintTo(const Box& b, std::ostream* os) {
  *os << "#" << b.index << "(" << b.left << "," << b.top << "," << b.right << "," << b.bottom << ")";
}

}  // namespace

TEST(VerseLayout, SplitsAtSpacesOnly) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> words;
  };
  const Case cases[] = {
      {u" In the", {u"", u"In", u"the"}},
      {u"a  b", {u"a", u"", u"b"}},
      {u"end ", {u"end", u""}},
      {u"one\ttab\nline", {u"one\ttab\nline"}},
      {u"", {u""}},
  };
  for (const Case& c : cases) {
    std::vector<std::u16string> got;
    for (const CString& w : verse_layout::SplitWords(CString(c.text))) got.push_back(w.str());
    EXPECT_EQ(got, c.words) << CString(c.text).ToUtf8();
  }
}

TEST(VerseLayout, JustificationGaps) {
  struct Case {
    const char* name;
    std::vector<SIZE> sizes;
    std::vector<int> gaps;
  };
  const Case cases[] = {
      // 50, 60, 70 end at 193; a fourth word of 50 would end at 247.
      {"worked example", Widths({50, 60, 70, 50}, 20), {25}},
      // Five words ending at 190: 4 + 45 / 4, truncated.
      {"truncated division", Widths({30, 30, 30, 30, 49, 50}, 20), {15}},
      {"single word lines keep 4", Widths({200, 200, 40}, 20), {4, 4}},
      {"last line has no entry", Widths({10, 10, 10}, 20), {}},
      // An over-wide first word leaves line 0 empty and fills line 1 alone.
      {"over-wide word", Widths({300, 20, 20}, 20), {4, 4}},
      {"over-wide word mid-verse", Widths({40, 300, 40}, 20), {4, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(verse_layout::JustificationGaps(c.sizes), c.gaps) << c.name;
}

TEST(VerseLayout, PlacesWordRectangles) {
  struct Case {
    const char* name;
    std::vector<SIZE> sizes;
    int firstLine;
    std::vector<Box> boxes;
    BOOL moreBelow;
  };
  const Case cases[] = {
      {"justified line then a left-aligned last line",
       Widths({50, 60, 70, 50, 20}, 20), 0,
       {{0, 5, 25, 55, 45}, {1, 80, 25, 140, 45}, {2, 165, 25, 235, 45},
        {3, 5, 45, 55, 65}, {4, 59, 45, 79, 65}},
       FALSE},
      {"r 190 and g 4 end at 234",
       Widths({30, 30, 30, 30, 49, 50}, 20), 0,
       {{0, 5, 25, 35, 45}, {1, 50, 25, 80, 45}, {2, 95, 25, 125, 45}, {3, 140, 25, 170, 45},
        {4, 185, 25, 234, 45}, {5, 5, 45, 55, 65}},
       FALSE},
      {"leading empty word puts the first word at 9",
       Widths({0, 40, 40}, 16), 0,
       {{0, 5, 25, 5, 41}, {1, 9, 25, 49, 41}, {2, 53, 25, 93, 41}},
       FALSE},
      {"two spaces: an empty word between two gaps",
       Widths({40, 0, 40}, 16), 0,
       {{0, 5, 25, 45, 41}, {1, 49, 25, 49, 41}, {2, 53, 25, 93, 41}},
       FALSE},
      // One 200-wide word per line, 49 high: line 4 ends exactly at 270.
      {"bottom exactly 270 is drawn",
       Widths({200, 200, 200, 200, 200}, 49), 0,
       {{0, 5, 25, 205, 74}, {1, 5, 74, 205, 123}, {2, 5, 123, 205, 172},
        {3, 5, 172, 205, 221}, {4, 5, 221, 205, 270}},
       FALSE},
      // 41 high: the sixth line would end at 271.
      {"bottom 271 stops and reports more below",
       Widths({200, 200, 200, 200, 200, 200, 200}, 41), 0,
       {{0, 5, 25, 205, 66}, {1, 5, 66, 205, 107}, {2, 5, 107, 205, 148},
        {3, 5, 148, 205, 189}, {4, 5, 189, 205, 230}},
       TRUE},
      {"scrolled by five lines the sixth line is drawn at 25",
       Widths({200, 200, 200, 200, 200, 200, 200}, 41), 5,
       {{5, 5, 25, 205, 66}, {6, 5, 66, 205, 107}},
       FALSE},
      {"scrolled lines keep the unscrolled breaks and gaps",
       Widths({50, 60, 70, 50, 20, 200, 30}, 20), 1,
       {{3, 5, 25, 55, 45}, {4, 215, 25, 235, 45}, {5, 5, 45, 205, 65}, {6, 5, 65, 35, 85}},
       FALSE},
      {"first line beyond the verse draws nothing", Widths({50, 60}, 20), 5, {}, FALSE},
      {"over-wide first word runs past the limit on line 1",
       Widths({300, 20}, 20), 0,
       {{0, 5, 45, 305, 65}, {1, 5, 65, 25, 85}},
       FALSE},
      // Sizes as large as an int holds, from a damaged stored font size.
      {"a word as tall as an int holds is not drawn", Widths({10}, INT_MAX), 0, {}, TRUE},
      {"a line as tall as an int holds stops the paint",
       {{200, 20}, {200, INT_MAX}}, 0,
       {{0, 5, 25, 205, 45}},
       TRUE},
      {"a word as wide as an int holds fills its line alone",
       Widths({0, INT_MAX, 10}, 20), 0,
       {{0, 5, 25, 5, 45}, {1, 5, 45, INT_MAX, 65}, {2, 5, 65, 15, 85}},
       FALSE},
  };
  for (const Case& c : cases) {
    const Layout layout = PlaceWords(c.sizes, c.firstLine);
    EXPECT_EQ(Boxes(layout), c.boxes) << c.name;
    EXPECT_EQ(layout.moreBelow, c.moreBelow) << c.name;
  }
}

TEST(VerseLayout, MeasuresEachWordWithTheGivenFunction) {
  // A fixed-pitch measure: 10 pixels a character, 16 high.
  const auto words = verse_layout::SplitWords(CString(u" In the beginning"));
  const Layout layout = verse_layout::LayoutVerse(
      words, [](const CString& w) { return SIZE{10 * w.GetLength(), 16}; }, 0);
  EXPECT_EQ(Boxes(layout), (std::vector<Box>{{0, 5, 25, 5, 41}, {1, 9, 25, 29, 41},
                                             {2, 33, 25, 63, 41}, {3, 67, 25, 157, 41}}));
}

// A word wider than the text width (230 pixels) is broken where it reaches
// the right margin and goes on at the start of the next line; the words
// after it follow on its last line.
TEST(VerseLayout, BreaksAWordWiderThanTheScreenAtTheEdge) {
  struct Piece {
    int index, start, length, left, top, right;
    bool operator==(const Piece&) const = default;
  };
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<Piece> pieces;
  };
  const std::u16string fifty(50, u'x');
  // U+1D11E, a surrogate pair, at characters 22 and 23: the first line
  // ends before it rather than between its halves.
  const std::u16string pair = std::u16string(22, u'x') + u"\U0001D11E" + std::u16string(10, u'x');
  const Case cases[] = {
      {"fifty characters: 23, 23 and 4", fifty,
       {{0, 0, 23, 5, 25, 235}, {0, 23, 23, 5, 41, 235}, {0, 46, 4, 5, 57, 45}}},
      {"after a short word, on a line of its own", u"In " + fifty + u" end",
       {{0, 0, -1, 5, 25, 25}, {1, 0, 23, 5, 41, 235}, {1, 23, 23, 5, 57, 235}, {1, 46, 4, 5, 73, 45},
        {2, 0, -1, 49, 73, 79}}},
      {"exactly the text width: whole", std::u16string(23, u'y') + u" z",
       {{0, 0, -1, 5, 25, 235}, {1, 0, -1, 5, 41, 15}}},
      {"a surrogate pair kept whole", pair, {{0, 0, 22, 5, 25, 225}, {0, 22, 12, 5, 41, 125}}},
  };
  // A fixed-pitch measure: 10 pixels a UTF-16 unit, 16 high.
  const auto measure = [](const CString& w) { return SIZE{10 * w.GetLength(), 16}; };
  for (const Case& c : cases) {
    const auto words = verse_layout::SplitWords(CString(c.text));
    const Layout layout = verse_layout::LayoutVerse(words, measure, 0);
    std::vector<Piece> pieces;
    for (const auto& p : layout.words) {
      pieces.push_back({p.index, p.start, p.length, p.rect.left, p.rect.top, p.rect.right});
      EXPECT_LE(p.rect.right, verse_layout::kTextRight) << c.name;
    }
    EXPECT_EQ(pieces, c.pieces) << c.name;
  }
}

// Scrolled by lines, the pieces of a broken word are lines like any other.
TEST(VerseLayout, ScrollingPassesThePiecesOfABrokenWordLineByLine) {
  const auto words = verse_layout::SplitWords(CString(std::u16string(50, u'x')));
  const auto measure = [](const CString& w) { return SIZE{10 * w.GetLength(), 16}; };
  const Layout layout = verse_layout::LayoutVerse(words, measure, 2);
  ASSERT_EQ(layout.words.size(), 1u);
  EXPECT_EQ(layout.words[0].start, 46);
  EXPECT_EQ(layout.words[0].rect.top, verse_layout::kTextTop);
}

// LineFits is the placing's own limit: a word of a line that fits is
// drawn, one of a taller line never is, at any scroll position.
TEST(VerseLayout, ALineFitsExactlyWhenItsWordsCanBeDrawn) {
  for (int height = -2; height <= 600; ++height) {
    const std::vector<SIZE> oneWord{{10, height}};
    const bool drawn = !verse_layout::PlaceWords(oneWord, 0).words.empty();
    EXPECT_EQ(verse_layout::LineFits(height), drawn && height > 0) << height;
  }
  EXPECT_TRUE(verse_layout::LineFits(verse_layout::kTextBottom - verse_layout::kTextTop));
  EXPECT_FALSE(verse_layout::LineFits(verse_layout::kTextBottom - verse_layout::kTextTop + 1));
}
