/*
 * Turns a UTF-8 verse source into the code-page texts a database stores, one verse a line.
 * ReadVerseSource splits the text into lines and hands each non-empty one to a SourceReader, which
 * examines it, gathers the problems that refuse it and the notes that only warn, and writes either
 * the stored text or the remarks into the shared ParsedSource. FoundCharacters collects a line's
 * offending characters so that one message names a few and counts them all. ParseVerseSource
 * reduces the full result to the texts or the first error.
 */
#include "tools/quillmere-db/verse_source.h"

#include <algorithm>
#include <cstdio>

#include "db/gbd_format.h"
#include "platform/base/codepage.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The characters named in one line's message; the rest are counted.
constexpr size_t kMaxNamedPerLine = 5;

// At least four hex digits, more when needed: 0x1B gives "U+001B", 0x1F600 gives "U+1F600".
std::string CodePoint(char32_t code) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
  return hex;
}

// The C0 controls below the space (tab included), DEL, and the C1 range 0x80 to 0x9F.
bool IsControl(char16_t ch) { return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F); }

// Each name carries its leading space so it can be appended straight after CodePoint; a control
// without a name adds nothing.
std::string ControlName(char16_t ch) {
  switch (ch) {
    case 0x07: return " (bell)";
    case 0x08: return " (backspace)";
    case 0x0B: return " (vertical tab)";
    case 0x0C: return " (form feed)";
    case 0x0D: return " (carriage return)";
    case 0x1B: return " (escape)";
    case 0x7F: return " (delete)";
    default: return "";
  }
}

// The characters of one kind found in a line: all counted, the first few
// different ones named.
struct FoundCharacters {
  std::vector<std::string> named;
  size_t count = 0;
  bool moreKinds = false;  // a different one was left unnamed

  // Every call counts, but each name is kept once: adding "U+001B" twice gives count 2 and one
  // name; a sixth different name only sets moreKinds.
  void Add(std::string name) {
    ++count;
    if (std::find(named.begin(), named.end(), name) != named.end()) return;
    if (named.size() < kMaxNamedPerLine) {
      named.push_back(std::move(name));
    } else {
      moreKinds = true;
    }
  }

  // "the character X has ..." or "3 characters have ...: X, Y".
  std::string Describe(const char* one, const char* many, const std::string& singular,
                       const std::string& plural) const {
    // A count of 1 means the single Add pushed its name, so named[0] exists.
    if (count == 1) return std::string("the ") + one + " " + named[0] + " " + singular;
    std::string list;
    for (const std::string& name : named) list += (list.empty() ? "" : ", ") + name;
    if (moreKinds) list += ", ...";
    return std::to_string(count) + " " + many + " " + plural + ": " + list;
  }
};

// The code page's characters are tried one at a time only when the whole
// text did not fit: a source is mostly text that fits.
void FindUnfitCharacters(std::u16string_view wide, FoundCharacters& found) {
  for (size_t i = 0; i < wide.size(); ++i) {
    // A high surrogate that is not the last unit is taken with the unit after it, so a pair is
    // tested against the code page and reported whole.
    const bool pair = wide[i] >= 0xD800 && wide[i] < 0xDC00 && i + 1 < wide.size();
    std::u16string_view one = wide.substr(i, pair ? 2 : 1);
    if (pair) ++i;
    std::string ignored;
    if (qm::WideToAnsi(one, ignored)) continue;
    // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    const char32_t code = pair ? 0x10000 + ((one[0] - 0xD800) << 10) + (one[1] - 0xDC00) : one[0];
    found.Add(CodePoint(code) + " \"" + qm::WideToUtf8(one) + "\"");
  }
}

bool IsBlank(std::u16string_view text) {
  return text.find_first_not_of(u' ') == std::u16string_view::npos;
}

class SourceReader {
 public:
  explicit SourceReader(ParsedSource& result) : result_(result) {}

  void ReadLine(size_t number, std::string_view line) {
    // The remarks are per line: cleared first so one line's never carry into the next.
    problems_.clear();
    notes_.clear();
    Examine(line);
    // A refused line stores nothing; only a line without problems adds both its number and text,
    // which keeps lines and texts the same length and in step.
    if (!problems_.empty()) {
      ++result_.errorLines;
      Keep(result_.errors, number, problems_);
    } else {
      result_.lines.push_back(number);
      result_.texts.push_back(std::move(stored_));
    }
    // Notes are kept whether or not the line was refused.
    if (!notes_.empty()) {
      ++result_.warningLines;
      Keep(result_.warnings, number, notes_);
    }
  }

 private:
  void Examine(std::string_view line) {
    std::u16string wide = qm::Utf8ToWide(line);
    // A line that does not come back unchanged through UTF-16 is taken as malformed, and nothing
    // else on it is checked.
    if (qm::WideToUtf8(wide) != line) return problems_.push_back("not valid UTF-8");
    if (line.find('\0') != std::string_view::npos) {
      return problems_.push_back("a zero byte would end the verse early");
    }
    const size_t tab = wide.find(u'\t');
    if (tab == std::u16string::npos) {
      return problems_.push_back("no tab between the location and the words");
    }
    std::u16string_view location = std::u16string_view(wide).substr(0, tab);
    std::u16string words(wide.substr(tab + 1));
    if (location.find(u')') != std::u16string_view::npos) {
      problems_.push_back("the location holds \")\", which would end it early");
    }
    // A tab would be drawn as nothing: it becomes the space it stands for.
    if (words.find(u'\t') != std::u16string::npos) {
      std::replace(words.begin(), words.end(), u'\t', u' ');
      notes_.push_back("a tab inside the words is stored as a space");
    }
    // Checked after tabs in the words became spaces and without the separating tab, so neither
    // counts as a control.
    FindControls(wide.substr(0, tab) + u" " + words);
    if (IsBlank(location)) notes_.push_back("the location is empty");
    if (IsBlank(words)) notes_.push_back("the words are empty");

    const std::u16string stored = u"(" + std::u16string(location) + u") " + words;
    // On success stored_ holds the code-page bytes ReadLine moves into the result; every path that
    // ends without a problem passes through here and sets it.
    if (!qm::WideToAnsi(stored, stored_)) {
      FoundCharacters unfit;
      FindUnfitCharacters(stored, unfit);
      // All unfit characters are counted, including those the message leaves unnamed.
      result_.unfitCharacters += unfit.count;
      problems_.push_back(unfit.Describe("character", "characters",
                                         "has no place in the code page (Windows-1252)",
                                         "have no place in the code page (Windows-1252)"));
    } else if (stored_.size() > kMaxVerseLength) {
      // The length is in code-page bytes and includes the "(" and ") " around the location.
      problems_.push_back("the verse is " + std::to_string(stored_.size()) +
                          " bytes long as stored; a verse holds at most 4095");
    }
  }

  // Control characters would reach a terminal that prints the verse, and
  // draw as nothing in the window.
  void FindControls(std::u16string_view text) {
    FoundCharacters controls;
    for (char16_t ch : text) {
      if (IsControl(ch)) controls.Add(CodePoint(ch) + ControlName(ch));
    }
    if (controls.count > 0) {
      problems_.push_back(controls.Describe("control character", "control characters",
                                            "cannot be stored", "cannot be stored"));
    }
  }

  static void Keep(std::vector<SourceRemark>& kept, size_t number,
                   const std::vector<std::string>& what) {
    // ReadLine has already counted the line, so errorLines and warningLines stay whole while at
    // most kMaxSourceRemarks remarks of each kind are kept.
    if (kept.size() >= ParsedSource::kMaxSourceRemarks) return;
    std::string joined;
    for (const std::string& w : what) joined += (joined.empty() ? "" : "; ") + w;
    kept.push_back(SourceRemark{number, std::move(joined)});
  }

  ParsedSource& result_;
  std::vector<std::string> problems_, notes_;
  std::string stored_;
};

}  // namespace

std::string PlainLineName(size_t line) { return "line " + std::to_string(line); }

ParsedSource ReadVerseSource(std::string_view utf8) {
  ParsedSource result;
  // Only a mark at the very start is dropped.
  if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark) utf8.remove_prefix(kByteOrderMark.size());
  SourceReader reader(result);
  size_t lineNumber = 0;
  // Empty lines are counted but not read, so numbers match the lines an editor shows; a last line
  // without "\n" is still read, and a trailing "\n" adds no line.
  while (!utf8.empty()) {
    ++lineNumber;
    const size_t end = utf8.find('\n');
    std::string_view line = utf8.substr(0, end);
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) reader.ReadLine(lineNumber, line);
  }
  return result;
}

bool ParseVerseSource(std::string_view utf8, std::vector<std::string>& texts, std::string& error) {
  ParsedSource source = ReadVerseSource(utf8);
  texts.clear();
  if (!source.errors.empty()) {
    // errors[0] is the earliest refused line: lines are read in order and the cap drops only later
    // ones.
    error = "line " + std::to_string(source.errors[0].line) + ": " + source.errors[0].what;
    return false;
  }
  // A source of empty lines alone has no error, yet gives no verse.
  if (source.texts.empty()) {
    error = "the source holds no verse";
    return false;
  }
  texts = std::move(source.texts);
  return true;
}
