#include "tools/quillmere-db/sword_markup.h"

#include <cctype>

#include "tools/quillmere-db/verse_words.h"

namespace {

struct Tag {
  std::string_view name;  // "note", "div"
  std::string_view text;  // the whole tag, "<...>"
  bool closing = false;   // </name>
  bool empty = false;     // <name .../>
};

// Reads the tag that starts at `at` (a "<"); false when it is not closed.
bool ReadTag(std::string_view s, size_t at, Tag& tag) {
  size_t end = at + 1;
  char quote = 0;
  while (end < s.size() && (quote != 0 || s[end] != '>')) {
    if (quote == 0 && (s[end] == '"' || s[end] == '\'')) {
      quote = s[end];
    } else if (quote != 0 && s[end] == quote) {
      quote = 0;
    }
    ++end;
  }
  if (end >= s.size()) return false;
  tag.text = s.substr(at, end + 1 - at);
  size_t name = at + 1;
  tag.closing = name < end && s[name] == '/';
  if (tag.closing) ++name;
  size_t nameEnd = name;
  while (nameEnd < end && (std::isalnum(static_cast<unsigned char>(s[nameEnd])) || s[nameEnd] == ':')) ++nameEnd;
  tag.name = s.substr(name, nameEnd - name);
  tag.empty = s[end - 1] == '/';
  return true;
}

bool HasAttribute(std::string_view tag, std::string_view attribute, std::string_view value) {
  const std::string wanted = std::string(attribute) + "=\"" + std::string(value) + "\"";
  return tag.find(wanted) != std::string_view::npos;
}

bool HasAttributeName(std::string_view tag, std::string_view attribute) {
  return tag.find(" " + std::string(attribute) + "=\"") != std::string_view::npos;
}

// Where the verse text of an OSIS entry ends.
bool EndsVerseText(const Tag& tag) {
  if (tag.name != "div") return false;
  if (HasAttribute(tag.text, "type", "book") && HasAttributeName(tag.text, "eID")) return true;
  return !tag.closing && (HasAttribute(tag.text, "type", "glossary") ||
                          HasAttribute(tag.text, "type", "introduction"));
}

// "\nd ", "\+nd*", "\wj*": a USFM marker in the middle of text.
size_t UsfmMarkerLength(std::string_view s, size_t at) {
  size_t i = at + 1;
  if (i < s.size() && s[i] == '+') ++i;
  const size_t letters = i;
  while (i < s.size() && std::islower(static_cast<unsigned char>(s[i]))) ++i;
  if (i == letters) return 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  if (i < s.size() && (s[i] == '*' || s[i] == ' ')) return i + 1 - at;
  return 0;
}

// Sets the words from `start` on in capitals, as the divine name is printed
// ("Jah" becomes "JAH"), leaving tags and a possessive "’s" alone.
void SetInCapitals(std::string& text, size_t start) {
  bool inTag = false;
  for (size_t i = start; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '<' || c == '>') {
      inTag = c == '<';
    } else if (inTag) {
      continue;
    } else if (c >= 'a' && c <= 'z') {
      const bool possessive = c == 's' && i >= start + 3 && text.compare(i - 3, 3, "\xE2\x80\x99") == 0;
      const bool apostrophe = c == 's' && i >= start + 1 && text[i - 1] == '\'';
      if (!possessive && !apostrophe) text[i] = static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < text.size()) {
      // Latin-1 small letters U+00E0 to U+00FE (not U+00F7) are two bytes, C3 A0 to C3 BE.
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7) text[i + 1] = static_cast<char>(next - 0x20);
      ++i;
    }
  }
}

}  // namespace

std::string PrepareSwordEntry(std::string_view raw, bool osis) {
  std::string out;
  out.reserve(raw.size());
  int noteDepth = 0;
  int titleDepth = 0;  // headings and speakers' names, with their words
  int divineDepth = 0;  // the divine name, printed in small capitals
  size_t divineStart = 0;
  std::string_view justClosed;  // the element that ended right here, if no text followed
  size_t i = 0;
  while (i < raw.size()) {
    const char c = raw[i];
    Tag tag;
    if (c == '<' && ReadTag(raw, i, tag)) {
      i += tag.text.size();
      if (tag.name == "note") {
        if (tag.empty) {
          if (noteDepth == 0 && titleDepth == 0) out += kRemovedNote;
        } else if (tag.closing) {
          if (noteDepth > 0 && --noteDepth == 0 && titleDepth == 0) out += kRemovedNote;
        } else {
          ++noteDepth;
        }
        continue;
      }
      if (osis && (tag.name == "title" || tag.name == "speaker") && !tag.empty) {
        if (tag.closing) {
          if (titleDepth > 0 && --titleDepth == 0) out += ' ';
        } else {
          ++titleDepth;
        }
        continue;
      }
      if (noteDepth > 0 || titleDepth > 0) continue;
      if (osis && EndsVerseText(tag)) break;
      if (osis && tag.name == "divineName" && !tag.empty) {
        if (!tag.closing && divineDepth++ == 0) divineStart = out.size();
        if (tag.closing && divineDepth > 0 && --divineDepth == 0) SetInCapitals(out, divineStart);
        continue;
      }
      // A word and an added word ("que<transChange>la</transChange>tengan")
      // that touch have lost the space between them.
      const bool wordLike = tag.name == "w" || tag.name == "transChange";
      if (osis && wordLike && !tag.closing && !tag.empty && !justClosed.empty() &&
          (justClosed == "transChange" || tag.name == "transChange")) {
        out += ' ';
      }
      justClosed = osis && wordLike && tag.closing ? tag.name : std::string_view();
      if (osis && tag.name == "w" && !tag.closing) {
        out += tag.empty ? "" : "<w>";
        continue;
      }
      out += tag.text;
      continue;
    }
    if (noteDepth > 0 || titleDepth > 0) {
      ++i;
      continue;
    }
    justClosed = {};
    if (c == '\\') {
      if (size_t length = UsfmMarkerLength(raw, i)) {
        i += length;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

std::string FirstNoteText(std::string_view raw) {
  const size_t start = raw.find("<note");
  if (start == std::string_view::npos) return {};
  std::string text;
  int depth = 0;
  bool inReference = false;
  size_t i = start;
  while (i < raw.size()) {
    Tag tag;
    if (raw[i] == '<' && ReadTag(raw, i, tag)) {
      i += tag.text.size();
      if (tag.name == "note" && !tag.empty) depth += tag.closing ? -1 : 1;
      if (tag.name == "note" && depth == 0) break;
      if (tag.name == "reference") {
        inReference = !tag.closing && !tag.empty && HasAttribute(tag.text, "type", "annotateRef");
      }
      continue;
    }
    if (!inReference) text += raw[i];
    ++i;
  }
  return FinishVerseWords(text);
}
