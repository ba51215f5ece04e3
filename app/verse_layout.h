// The layout of a verse's words in the main window: justified lines between
// the margins, scrolled by whole lines, cut off at the bottom limit.
//
// The layout knows nothing of fonts or device contexts: it works on the
// words' sizes, so that the paint and the tests share one set of rules.
#pragma once

#include <functional>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

namespace verse_layout {

inline constexpr int kTextLeft = 5;      // left margin of every line
inline constexpr int kTextRight = 235;   // a word ending past this starts a new line
inline constexpr int kTextTop = 25;      // top of the first drawn line
inline constexpr int kTextBottom = 270;  // a word ending below this is not drawn
inline constexpr int kWordGap = 4;       // the gap after a word on an unjustified line

// Whether a line of words `lineHeight` pixels tall can be drawn at all: a
// taller one ends below the bottom limit already on the first line.
inline bool LineFits(int lineHeight) { return lineHeight > 0 && kTextTop + lineHeight <= kTextBottom; }

// Cuts the text at every space (U+0020 only). Each space ends a word, so a
// leading space gives an empty first word and two spaces an empty word
// between them; a text without spaces is one word.
std::vector<CString> SplitWords(const CString& text);

// Pass 1: the gap to use after each word of each line that ends because its
// next word did not fit, in line order; the last line has no entry. A line of
// g + 1 words ending at r gets 4 + (235 - r) / g; a line of one word gets 4.
// A word wider than the text width sits alone on its own line (ending any
// line before it, even an empty one), just as the drawing pass places it.
std::vector<int> JustificationGaps(const std::vector<SIZE>& sizes);

struct PlacedWord {
  int index;       // position of the word in the split text
  RECT rect;       // where the word is drawn, centred
  int start = 0;   // the word's characters drawn here: from start,
  int length = -1; // this many (-1: to the end of the word)
};

struct Layout {
  std::vector<PlacedWord> words;  // the words drawn, in order
  BOOL moreBelow = FALSE;         // TRUE when a word was left below the bottom limit
};

// Pass 2: places the words of lines firstLine and on, the first of them at
// y = 25, and stops at the first word whose bottom would pass 270.
Layout PlaceWords(const std::vector<SIZE>& sizes, int firstLine);

// Measures each word once with the given function (and the pieces of a
// word too wide) and places the words. A word wider than the text width is broken where it reaches the right
// margin, as DrawText breaks it: it starts a line of its own and goes on
// at the start of the next line; its pieces are PlacedWords of the same
// index, each naming its characters (a surrogate pair is never split).
using MeasureWord = std::function<SIZE(const CString& word)>;
Layout LayoutVerse(const std::vector<CString>& words, const MeasureWord& measure, int firstLine);

}  // namespace verse_layout
