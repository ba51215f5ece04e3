// The verse layout on any text: input bytes are the verse's words part (in
// the code page) after one byte for the scroll position and one for the
// line height. Every placed word must keep the layout's rules.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/verse_layout.h"
#include "platform/base/cstring.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int firstLine = 5 * (data[0] % 16);
  const int height = 1 + data[1] % 64;
  const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  const CString text(bytes.c_str());
  const auto words = verse_layout::SplitWords(text);
  // A proportional-looking measure: each character 3 to 18 pixels wide.
  const auto measure = [height](const CString& word) {
    int width = 0;
    for (int i = 0; i < word.GetLength(); ++i) width += 3 + word.GetAt(i) % 16;
    return SIZE{width, height};
  };
  const verse_layout::Layout layout = verse_layout::LayoutVerse(words, measure, firstLine);
  int previousTop = verse_layout::kTextTop;
  int previousIndex = -1;
  int previousEnd = 0;  // where the previous piece of the same word ended
  for (const auto& placed : layout.words) {
    const RECT& r = placed.rect;
    if (placed.index < previousIndex || placed.index >= static_cast<int>(words.size())) std::abort();
    const CString& word = words[static_cast<size_t>(placed.index)];
    // A word is whole, or pieces that follow one another without a gap.
    if (placed.length < 0) {
      if (placed.index == previousIndex || placed.start != 0) std::abort();
    } else {
      // The first piece drawn may be any piece: the lines above are scrolled away.
      const bool first = previousIndex < 0;
      const int expectedStart = placed.index == previousIndex ? previousEnd : 0;
      if ((!first && placed.start != expectedStart) || placed.length < 1 ||
          placed.start + placed.length > word.GetLength())
        std::abort();
      previousEnd = placed.start + placed.length;
    }
    if (r.left < verse_layout::kTextLeft || r.top < previousTop) std::abort();
    if (r.bottom > verse_layout::kTextBottom || r.bottom - r.top != height) std::abort();
    // Only one character wider than the whole text width may pass the
    // right limit: a longer word is broken at it.
    if (r.right > verse_layout::kTextRight &&
        (r.left != verse_layout::kTextLeft || placed.length > 2 ||
         (placed.length < 0 && word.GetLength() > 1)))
      std::abort();
    previousTop = r.top;
    previousIndex = placed.index;
  }
  // Words left below: the last drawn is not the end of the last word.
  if (layout.moreBelow && !layout.words.empty()) {
    const auto& last = layout.words.back();
    const int lastWord = static_cast<int>(words.size()) - 1;
    const bool ended = last.length < 0 || last.start + last.length == words.back().GetLength();
    if (last.index == lastWord && ended) std::abort();
  }
  return 0;
}
