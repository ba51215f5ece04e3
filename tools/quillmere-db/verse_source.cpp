#include "tools/quillmere-db/verse_source.h"

#include <cstdio>

#include "db/gbd_format.h"
#include "platform/base/codepage.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The first character of `wide` that the code page cannot hold, described
// for a message, or empty when they all fit.
std::string FirstUnfitCharacter(std::u16string_view wide) {
  for (size_t i = 0; i < wide.size(); ++i) {
    size_t units = (wide[i] >= 0xD800 && wide[i] < 0xDC00 && i + 1 < wide.size()) ? 2 : 1;
    std::u16string_view one = wide.substr(i, units);
    std::string ignored;
    if (!qm::WideToAnsi(one, ignored)) {
      char32_t code = units == 2 ? 0x10000 + ((one[0] - 0xD800) << 10) + (one[1] - 0xDC00) : one[0];
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
      return std::string(hex) + " \"" + qm::WideToUtf8(one) + "\"";
    }
    i += units - 1;
  }
  return {};
}

bool LineError(size_t line, const std::string& what, std::string& error) {
  error = "line " + std::to_string(line) + ": " + what;
  return false;
}

}  // namespace

bool ParseVerseSource(std::string_view utf8, std::vector<std::string>& texts, std::string& error) {
  texts.clear();
  if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark) utf8.remove_prefix(kByteOrderMark.size());
  size_t lineNumber = 0;
  while (!utf8.empty()) {
    ++lineNumber;
    size_t end = utf8.find('\n');
    std::string_view line = utf8.substr(0, end);
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;

    std::u16string wide = qm::Utf8ToWide(line);
    if (qm::WideToUtf8(wide) != line) return LineError(lineNumber, "not valid UTF-8", error);
    if (line.find('\0') != std::string_view::npos) {
      return LineError(lineNumber, "a zero byte would end the verse early", error);
    }
    size_t tab = wide.find(u'\t');
    if (tab == std::u16string::npos) {
      return LineError(lineNumber, "no tab between the location and the words", error);
    }
    std::u16string_view location = std::u16string_view(wide).substr(0, tab);
    std::u16string_view words = std::u16string_view(wide).substr(tab + 1);
    if (location.find(u')') != std::u16string_view::npos) {
      return LineError(lineNumber, "the location holds \")\", which would end it early", error);
    }
    std::u16string stored = u"(" + std::u16string(location) + u") " + std::u16string(words);
    std::string ansi;
    if (!qm::WideToAnsi(stored, ansi)) {
      return LineError(lineNumber,
                       "the character " + FirstUnfitCharacter(stored) +
                           " has no place in the code page (Windows-1252)",
                       error);
    }
    if (ansi.size() > kMaxVerseLength) {
      return LineError(lineNumber,
                       "the verse is " + std::to_string(ansi.size()) +
                           " bytes long as stored; a verse holds at most 4095",
                       error);
    }
    texts.push_back(std::move(ansi));
  }
  if (texts.empty()) {
    error = "the source holds no verse";
    return false;
  }
  return true;
}
