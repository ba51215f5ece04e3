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
  for (const auto& placed : layout.words) {
    const RECT& r = placed.rect;
    if (placed.index <= previousIndex || placed.index >= static_cast<int>(words.size())) std::abort();
    if (r.left < verse_layout::kTextLeft || r.top < previousTop) std::abort();
    if (r.bottom > verse_layout::kTextBottom || r.bottom - r.top != height) std::abort();
    // Only a word wider than the whole text width may pass the right limit.
    if (r.right > verse_layout::kTextRight &&
        (r.left != verse_layout::kTextLeft ||
         r.right - r.left <= verse_layout::kTextRight - verse_layout::kTextLeft))
      std::abort();
    previousTop = r.top;
    previousIndex = placed.index;
  }
  if (layout.moreBelow && layout.words.size() == words.size()) std::abort();
  return 0;
}
