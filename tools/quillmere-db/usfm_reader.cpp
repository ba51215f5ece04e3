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

// "3", "3-4", "12a": the verse numbers of a \v.
bool ParseVerseNumber(std::string_view token, int& first, int& last) {
  auto number = [](std::string_view& s, int& value) {
    size_t n = 0;
    value = 0;
    while (n < s.size() && std::isdigit(static_cast<unsigned char>(s[n])) && value < 100000) {
      value = value * 10 + (s[n] - '0');
      ++n;
    }
    while (n < s.size() && std::isalpha(static_cast<unsigned char>(s[n]))) ++n;
    s.remove_prefix(n);
    return value > 0;
  };
  if (!number(token, first)) return false;
  last = first;
  if (!token.empty() && token.front() == '-') {
    token.remove_prefix(1);
    if (!number(token, last) || last < first) return false;
  }
  return token.empty();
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
    std::vector<std::pair<std::pair<int, int>, std::string>> byLine;  // in the order met
    for (const auto& [name, where] : unknown_) byLine.push_back({where, name});
    std::ranges::sort(byLine);
    for (const auto& [where, name] : byLine) {
      std::string warning = "line " + std::to_string(where.first) + ": unknown marker \\" + name + " dropped";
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
      if (!closing) SkipPast("\\*");  // a milestone and its attributes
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
      case Kind::kChapter: {
        FinishVerse();
        int chapter = 0;
        int unused = 0;
        if (!ParseVerseNumber(Token(), chapter, unused)) Warn("\\c without a chapter number");
        chapter_ = chapter;
        otherParagraph_ = false;
        break;
      }
      case Kind::kVerse: {
        FinishVerse();
        const std::string_view token = Token();
        if (at_ < text_.size() && text_[at_] == ' ') ++at_;
        if (chapter_ == 0) {
          Warn("\\v before any \\c; the verse was dropped");
        } else if (!ParseVerseNumber(token, firstVerse_, lastVerse_)) {
          Warn("\\v without a verse number; the verse was dropped");
        } else {
          inVerse_ = true;
          verseLine_ = line_;
        }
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
        auto [it, added] = unknown_.try_emplace(name, line_, 0);
        ++it->second.second;
        break;
      }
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
  std::map<std::string, std::pair<int, int>> unknown_;  // name: first line, count
};

}  // namespace

bool ReadUsfm(std::string_view text, UsfmBook& book, std::string& error) {
  book = {};
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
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
