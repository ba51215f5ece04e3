/*
 * Reads every verse of an opened expansion in index order, marking verses that hold a control byte
 * or end before the length their entry gives. It then finishes the expansion and counts text-block
 * bytes past the furthest end any verse entry reaches. It returns the first error from Verse or
 * Finish. A second function turns the gathered warnings into English sentences, one per kind of
 * warning.
 */
#include "db/gbd_whole_check.h"

#include <algorithm>
#include <string_view>

namespace {

// Caps only the list of named indices; controlVerseCount keeps counting past it.
constexpr size_t kMostVersesNamed = 5;

bool HoldsControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Tab, newline and carriage return are below 0x20, so they count too.
    return byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace

GbdError CheckWholeGbd(GbdExpansion& expansion, GbdWarnings& warnings) {
  // Reset first, so counts from an earlier call on the same object never add up.
  warnings = GbdWarnings{};
  expansion.LetTextGo();
  std::uint64_t textEnd = 0;
  for (DWORD i = 0; i < expansion.verseCount(); ++i) {
    std::string_view text;
    if (const GbdError error = expansion.Verse(i, text); error != GbdError::kNone) return error;
    const VerseEntry entry = expansion.Entry(i);
    // Widened to 64 bits so that offset plus length cannot wrap: 0xFFFFFFF0 + 0x20 would wrap to
    // 0x10 in 32 bits.
    textEnd = std::max<std::uint64_t>(textEnd, std::uint64_t{entry.dwOffset} + entry.dwLength);
    // A text shorter than its entry says was ended early by a zero byte.
    if (text.size() < entry.dwLength || HoldsControlCharacter(text)) {
      if (warnings.controlVerses.size() < kMostVersesNamed) warnings.controlVerses.push_back(i);
      ++warnings.controlVerseCount;
    }
  }
  if (const GbdError error = expansion.Finish(); error != GbdError::kNone) return error;
  // Text size is the expanded total less the table: 1000 expanded bytes with a 24-byte table leave
  // 976 bytes of text.
  const std::uint64_t textSize =
      expansion.expandedTotal() - static_cast<std::uint64_t>(expansion.verseCount()) * kVerseEntrySize;
  // With the furthest verse ending at 970 of those 976 bytes, 6 bytes are unused; verses reaching
  // further give 0, never a wrapped count.
  warnings.unusedText = textSize > textEnd ? textSize - textEnd : 0;
  return GbdError::kNone;
}

std::vector<std::string> DescribeGbdWarnings(const GbdWarnings& warnings) {
  std::vector<std::string> sentences;
  if (warnings.controlVerseCount > 0) {
    std::string text = warnings.controlVerseCount == 1 ? "verse" : "verses";
    for (size_t i = 0; i < warnings.controlVerses.size(); ++i) {
      // Yields, for example, "verses 3, 7, 9".
      text += (i == 0 ? " " : ", ") + std::to_string(warnings.controlVerses[i]);
    }
    // With 7 marked and 5 named, this adds " and 2 more".
    if (warnings.controlVerseCount > warnings.controlVerses.size()) {
      text += " and " + std::to_string(warnings.controlVerseCount - warnings.controlVerses.size()) + " more";
    }
    text += warnings.controlVerseCount == 1 ? " holds" : " hold";
    sentences.push_back(text + " a control character, which the builder never writes: the file may be damaged");
  }
  if (warnings.unusedText > 0) {
    sentences.push_back(std::to_string(warnings.unusedText) +
                        (warnings.unusedText == 1 ? " byte at the end of the text block belongs"
                                                  : " bytes at the end of the text block belong") +
                        " to no verse: the file may be damaged");
  }
  return sentences;
}
