#include "tools/quillmere-db/usfm_reader.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "platform/base/codepage.h"
#include "tools/quillmere-db/verse_words.h"

namespace {

enum class Kind {
  kId,
  kChapter,
  kVerse,
  kBookName,         // \h, \toc2: the rest of the line names the book
  kVerseParagraph,   // paragraphs and poetry: the marker goes, the words stay
  kOtherParagraph,   // headings, titles, introductions, remarks: words go too
  kCharacter,        // \w, \add, \nd, ...: the marker and attributes go
  kSkippedSpan,      // \fig ...\fig*, \va ...\va*: everything goes
  kNote,             // \f ...\f*, \x ...\x*: a removed note
  kUnknown,
};

const std::set<std::string, std::less<>> kVerseParagraphs = {
    "p",   "m",  "po", "pr", "cls", "pmo", "pm", "pmc", "pmr", "pi", "mi",  "nb",  "pc", "ph",
    "b",   "q",  "qr", "qc", "qa",  "qm",  "qd", "lh",  "li",  "lf", "lim", "pb",  "tr", "th",
    "thr", "tc", "tcr", "tcc", "lit", "esbe"};
const std::set<std::string, std::less<>> kOtherParagraphs = {
    "mt",  "mte", "ms",  "mr",  "s",   "sr",  "r",   "d",   "sp",    "sd",  "cl",  "cd",
    "cp",  "iex", "imt", "imte", "is", "ip",  "ipi", "im",  "imi",   "ipq", "imq", "ipr",
    "iq",  "ib",  "ili", "iot", "io",  "ie",  "rem", "toc", "toca",  "ide", "usfm", "sts",
    "restore", "periph", "esb", "h"};
const std::set<std::string, std::less<>> kCharacters = {
    "add", "nd",  "wj",  "bk",  "pn",  "png", "qt",  "tl",  "k",   "em",  "bd",  "it",
    "bdit", "no", "sc",  "sup", "ord", "dc",  "sls", "w",   "wg",  "wh",  "wa",  "jmp",
    "rb",  "addpn", "qs", "qac", "lik", "liv", "litl", "ndx", "ior", "iqt", "pro", "fv"};
const std::set<std::string, std::less<>> kSkippedSpans = {"fig", "rq", "ca", "va", "vp", "cat"};
const std::set<std::string, std::less<>> kNotes = {"f", "fe", "x", "ef", "ex"};

Kind Classify(const std::string& name) {
  if (name == "id") return Kind::kId;
  if (name == "c") return Kind::kChapter;
  if (name == "v") return Kind::kVerse;
  if (name == "h" || name == "toc2") return Kind::kBookName;
  std::string base = name;
  while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back()))) base.pop_back();
  if (kNotes.contains(base)) return Kind::kNote;
  if (kVerseParagraphs.contains(base)) return Kind::kVerseParagraph;
  if (kOtherParagraphs.contains(base)) return Kind::kOtherParagraph;
  if (kCharacters.contains(base)) return Kind::kCharacter;
  if (kSkippedSpans.contains(base)) return Kind::kSkippedSpan;
  return Kind::kUnknown;
}

// The first line that is not valid UTF-8, or 0.
int FirstLineNotUtf8(std::string_view text) {
  for (int line = 1;; ++line) {
    const size_t end = text.find('\n');
    const std::string_view one = text.substr(0, end);
    if (qm::WideToUtf8(qm::Utf8ToWide(one)) != one) return line;
    if (end == std::string_view::npos) return 0;
    text.remove_prefix(end + 1);
  }
}

// No book has a chapter or a verse numbered near this: a larger number is
// a typing error, not a place.
constexpr int kMaxNumber = 999;

// Reads the number at the start of `s` (1 to kMaxNumber) and takes it off.
bool TakeNumber(std::string_view& s, int& value) {
  size_t n = 0;
  value = 0;
  while (n < s.size() && std::isdigit(static_cast<unsigned char>(s[n]))) {
    value = value * 10 + (s[n] - '0');
    if (value > kMaxNumber) return false;
    ++n;
  }
  s.remove_prefix(n);
  return value > 0;
}

// "3": a chapter number, digits only.
bool ParseChapterNumber(std::string_view token, int& chapter) { return TakeNumber(token, chapter) && token.empty(); }

// "3", "3-4", "12a": the verse numbers of a \v.
bool ParseVerseNumber(std::string_view token, int& first, int& last) {
  auto number = [](std::string_view& s, int& value) {
    if (!TakeNumber(s, value)) return false;
    while (!s.empty() && std::isalpha(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    return true;
  };
  if (!number(token, first)) return false;
  last = first;
  if (!token.empty() && token.front() == '-') {
    token.remove_prefix(1);
    if (!number(token, last) || last < first) return false;
  }
  return token.empty();
}

// A token as a message quotes it: a line of garbage is cut short.
std::string Quoted(std::string_view token) {
  constexpr size_t kShown = 24;
  if (token.size() <= kShown) return "\"" + std::string(token) + "\"";
  size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(token[cut]) & 0xC0) == 0x80) --cut;  // whole characters
  return "\"" + std::string(token.substr(0, cut)) + "...\"";
}

// The text with every line ending (CR LF, or CR alone as old Macintosh
// editors write) made a line feed.
std::string WithLineFeeds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  return out;
}

class Reader {
 public:
  Reader(std::string_view text, UsfmBook& book) : text_(text), book_(book) {}

  void Run() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\\') {
        Marker();
      } else if (c == '\n') {
        ++line_;
        Append(' ');
        ++at_;
      } else if (c == '|' && characterDepth_ > 0) {
        inAttributes_ = true;
        ++at_;
      } else if (c == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '/') {
        at_ += 2;  // a place where a line may break
      } else {
        if (!inAttributes_) Append(c == '~' ? ' ' : c);
        ++at_;
      }
    }
    FinishVerse();
    std::vector<std::pair<std::pair<int, int>, std::pair<std::string, bool>>> byLine;  // in the order met
    for (const auto& [marker, where] : unknown_) byLine.push_back({where, marker});
    std::ranges::sort(byLine);
    for (const auto& [where, marker] : byLine) {
      const auto& [name, textDropped] = marker;
      std::string warning = "line " + std::to_string(where.first) + ": unknown marker \\" + name +
                            (textDropped ? " dropped with its text" : " dropped, its words kept");
      if (where.second > 1) warning += " (and " + std::to_string(where.second - 1) + " more times)";
      book_.warnings.push_back(warning);
    }
  }

 private:
  bool Collecting() const { return inVerse_ && !otherParagraph_; }

  void Append(char c) {
    if (Collecting()) words_ += c;
  }

  std::string_view RestOfLine() {
    const size_t end = text_.find('\n', at_);
    std::string_view rest = text_.substr(at_, end == std::string_view::npos ? std::string_view::npos : end - at_);
    at_ += rest.size();
    return rest;
  }

  std::string_view Token() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    const size_t start = at_;
    while (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_])) && text_[at_] != '\\') ++at_;
    return text_.substr(start, at_ - start);
  }

  // Skips to just past `closing`, counting lines; false when it never comes.
  bool SkipPast(std::string_view closing) {
    const size_t end = text_.find(closing, at_);
    if (end == std::string_view::npos) return false;
    for (size_t i = at_; i < end; ++i) line_ += text_[i] == '\n';
    at_ = end + closing.size();
    return true;
  }

  void FinishVerse() {
    if (inVerse_) {
      std::string words = FinishVerseWords(words_);
      if (!words.empty()) book_.verses.push_back({chapter_, firstVerse_, lastVerse_, verseLine_, std::move(words)});
    }
    inVerse_ = false;
    words_.clear();
  }

  void Warn(const std::string& what) { book_.warnings.push_back("line " + std::to_string(line_) + ": " + what); }

  void Marker() {
    ++at_;  // the backslash
    size_t end = at_;
    if (end < text_.size() && text_[end] == '+') ++end;  // nested character style
    const size_t nameStart = end;
    while (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '-')) ++end;
    const std::string name(text_.substr(nameStart, end - nameStart));
    const bool closing = end < text_.size() && text_[end] == '*';
    at_ = closing ? end + 1 : end;
    if (!closing && at_ < text_.size() && text_[at_] == ' ') ++at_;

    if (name.empty()) {
      if (!closing) Warn("a backslash that starts no marker was dropped");
      return;  // "\*" ends a milestone
    }
    if (name.size() > 2 && (name.ends_with("-s") || name.ends_with("-e"))) {
      if (!closing) Milestone(name);
      return;
    }
    const Kind kind = Classify(name);
    if (closing) {
      if (kind == Kind::kCharacter && characterDepth_ > 0) --characterDepth_;
      inAttributes_ = false;
      return;
    }
    switch (kind) {
      case Kind::kId: {
        const std::string_view id = Token();
        if (book_.id.empty()) book_.id = std::string(id);
        RestOfLine();
        break;
      }
      case Kind::kChapter:
        FinishVerse();
        Chapter(Token());
        otherParagraph_ = false;
        break;
      case Kind::kVerse: {
        FinishVerse();
        const std::string_view token = Token();
        if (at_ < text_.size() && text_[at_] == ' ') ++at_;
        Verse(token);
        otherParagraph_ = false;
        characterDepth_ = 0;
        inAttributes_ = false;
        break;
      }
      case Kind::kBookName: {
        // \h names the book; \toc2 only when there is no \h.
        const std::string value = FinishBookName(RestOfLine());
        if (!value.empty() && (book_.name.empty() || (name == "h" && !nameFromH_))) {
          book_.name = value;
          nameFromH_ = name == "h";
        }
        break;
      }
      case Kind::kVerseParagraph:
      case Kind::kOtherParagraph:
        otherParagraph_ = kind == Kind::kOtherParagraph;
        characterDepth_ = 0;
        inAttributes_ = false;
        Append(' ');
        break;
      case Kind::kCharacter:
        ++characterDepth_;
        break;
      case Kind::kSkippedSpan:
        if (!SkipPast("\\" + name + "*")) Warn("\\" + name + " is not closed; the marker was dropped");
        break;
      case Kind::kNote:
        if (SkipPast("\\" + name + "*")) {
          Append(kRemovedNote);
        } else {
          Warn("\\" + name + " is not closed; the rest of the line was dropped as part of the note");
          RestOfLine();
          Append(kRemovedNote);
        }
        break;
      case Kind::kUnknown: {
        const bool textDropped = DropUnknownText(name);
        auto [it, added] = unknown_.try_emplace({name, textDropped}, line_, 0);
        ++it->second.second;
        break;
      }
    }
  }

  // A marker not known here closed by "\name*" before the next verse is a
  // character style inside the verse: its words stay. One never closed
  // there starts a paragraph of its own (a heading, a remark, a note of
  // the translators), which is not verse text: its words go up to the next
  // paragraph, verse or chapter. True when they go.
  bool DropUnknownText(const std::string& name) {
    const size_t closing = text_.find("\\" + name + "*", at_);
    const size_t nextVerse = text_.find("\\v ", at_);
    if (closing != std::string_view::npos && closing < nextVerse) return false;
    otherParagraph_ = true;
    characterDepth_ = 0;
    inAttributes_ = false;
    return true;
  }

  // A chapter whose number cannot be read, or that came before, holds no
  // verse that can be placed: its verses up to the next \c are dropped,
  // said once.
  static constexpr int kDroppedChapter = -1;

  void Chapter(std::string_view token) {
    int chapter = 0;
    if (token.empty()) {
      Warn("\\c without a chapter number; the verses up to the next \\c were dropped");
      chapter = kDroppedChapter;
    } else if (!ParseChapterNumber(token, chapter)) {
      Warn("\\c " + Quoted(token) + " is not a chapter number (1 to " + std::to_string(kMaxNumber) +
           "); the verses up to the next \\c were dropped");
      chapter = kDroppedChapter;
    } else if (auto [it, added] = chapterLines_.try_emplace(chapter, line_); !added) {
      Warn("\\c " + std::to_string(chapter) + " repeats the chapter of line " + std::to_string(it->second) +
           "; the verses up to the next \\c were dropped");
      chapter = kDroppedChapter;
    }
    chapter_ = chapter;
  }

  void Verse(std::string_view token) {
    if (chapter_ == kDroppedChapter) return;
    if (chapter_ == 0) return Warn("\\v before any \\c; the verse was dropped");
    int first = 0;
    int last = 0;
    if (token.empty()) return Warn("\\v without a verse number; the verse was dropped");
    if (!ParseVerseNumber(token, first, last)) {
      return Warn("\\v " + Quoted(token) + " is not a verse number (1 to " + std::to_string(kMaxNumber) +
                  "); the verse was dropped");
    }
    for (int verse = first; verse <= last; ++verse) {
      if (auto it = verseLines_.find({chapter_, verse}); it != verseLines_.end()) {
        return Warn("\\v " + Quoted(token) + " repeats verse " + std::to_string(chapter_) + ":" +
                    std::to_string(verse) + " of line " + std::to_string(it->second) + "; the repeat was dropped");
      }
    }
    for (int verse = first; verse <= last; ++verse) verseLines_.emplace(std::make_pair(chapter_, verse), line_);
    firstVerse_ = first;
    lastVerse_ = last;
    inVerse_ = true;
    verseLine_ = line_;
  }

  // A milestone ("\qt-s |who="Pilate"\*") is taken out with its
  // attributes, which end at its "\*" on the same line. One never closed
  // there loses its attributes only, not the words after them.
  void Milestone(const std::string& name) {
    const size_t end = text_.find_first_of("\\\n", at_);
    if (end != std::string_view::npos && text_.substr(end, 2) == "\\*") {
      at_ = end + 2;
      return;
    }
    const bool attributes = at_ < text_.size() && text_[at_] == '|';
    if (attributes) SkipAttributes();
    Warn("\\" + name + " is not closed by \\*" + (attributes ? "; its attributes were dropped" : ""));
  }

  // Skips "|who="Pilate" sid="1"": the bar and the name="value" pairs after
  // it, on this line; the words that follow stay.
  void SkipAttributes() {
    ++at_;  // the bar
    for (;;) {
      size_t at = at_;
      while (at < text_.size() && text_[at] == ' ') ++at;
      const size_t nameStart = at;
      while (at < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at])) || text_[at] == '-' ||
                                   text_[at] == '_' || text_[at] == ':')) {
        ++at;
      }
      if (at == nameStart || text_.substr(at, 2) != "=\"") return;
      const size_t close = text_.find_first_of("\"\n", at + 2);
      if (close == std::string_view::npos || text_[close] != '"') return;
      at_ = close + 1;
    }
  }

  std::string_view text_;
  UsfmBook& book_;
  size_t at_ = 0;
  int line_ = 1;
  int chapter_ = 0;
  int firstVerse_ = 0;
  int lastVerse_ = 0;
  int verseLine_ = 0;
  bool inVerse_ = false;
  bool otherParagraph_ = false;
  int characterDepth_ = 0;
  bool inAttributes_ = false;
  std::string words_;
  bool nameFromH_ = false;
  // Name, and whether its text went: first line, count.
  std::map<std::pair<std::string, bool>, std::pair<int, int>> unknown_;
  std::map<int, int> chapterLines_;                     // chapter: line of its \\c
  std::map<std::pair<int, int>, int> verseLines_;       // chapter and verse: line of its \\v
};

}  // namespace

bool ReadUsfm(std::string_view text, UsfmBook& book, std::string& error) {
  book = {};
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::string withLineFeeds;
  if (text.find('\r') != std::string_view::npos) text = withLineFeeds = WithLineFeeds(text);
  if (const int line = FirstLineNotUtf8(text)) {
    error = "line " + std::to_string(line) + ": not valid UTF-8";
    return false;
  }
  Reader(text, book).Run();
  if (book.id.empty()) {
    error = "no \\id line names the book";
    return false;
  }
  return true;
}
