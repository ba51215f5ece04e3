#include "tools/quillmere-db/verse_words.h"

#include "platform/base/codepage.h"

namespace {

constexpr char32_t kNote = static_cast<char32_t>(kRemovedNote);
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kPilcrow = U'¶';  // a paragraph mark, noise in a one-verse view

// UTF-8 as code points; a malformed byte becomes U+FFFD, so nothing is lost
// silently.
std::u32string Decode(std::string_view utf8) {
  const std::u16string wide = qm::Utf8ToWide(utf8);
  std::u32string out;
  out.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    const char16_t c = wide[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size()) {
      out += 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (wide[++i] - 0xDC00);
    } else {
      out += c;
    }
  }
  return out;
}

std::string Encode(std::u32string_view text) {
  std::u16string wide;
  wide.reserve(text.size());
  for (char32_t c : text) {
    if (c >= 0x10000) {
      wide += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      wide += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      wide += static_cast<char16_t>(c);
    }
  }
  return qm::WideToUtf8(wide);
}

bool IsSpace(char32_t c) {
  return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0x85;
}

bool IsInvisible(char32_t c) {
  return (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF || c == 0xAD ||
         (c < 0x20 && c != kNote) || (c >= 0x7F && c < 0xA0 && c != 0x85);
}

bool IsOpener(char32_t c) {
  return c == U'“' || c == U'‘' || c == U'(' || c == U'[' || c == U'¿' || c == U'¡' || c == U'«';
}
bool IsCloser(char32_t c) { return c == U'”' || c == U'’' || c == U')' || c == U']' || c == U'»'; }

// Letters and digits, in any script; punctuation of the ranges verse text
// uses is not.
bool IsWordCharacter(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (c == kReplacement) return true;
  if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, symbols
  if (c >= 0xA0 && c <= 0xBF) return false;       // ¡ ¿ « » and signs
  return c != 0xD7 && c != 0xF7 && !(c >= 0x3000 && c <= 0x303F);
}

// Where a note was removed: a space, a space after closing punctuation, or
// nothing.
void ResolveNotes(std::u32string& text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kNote) {
      out += text[i];
      continue;
    }
    while (i + 1 < text.size() && text[i + 1] == kNote) ++i;
    const char32_t before = out.empty() ? U' ' : out.back();
    const char32_t after = i + 1 < text.size() ? text[i + 1] : U' ';
    if (before == U' ' || IsOpener(before)) continue;
    if (IsWordCharacter(after) || IsOpener(after)) {
      out += U' ';
      continue;
    }
    // "Omega,<note/>”says": the closing run stays with the words before.
    size_t end = i + 1;
    while (end < text.size() && IsCloser(text[end])) ++end;
    if (end > i + 1 && end < text.size() && IsWordCharacter(text[end])) {
      out.append(text, i + 1, end - (i + 1));
      out += U' ';
      i = end - 1;
    }
  }
  text.swap(out);
}

}  // namespace

std::string FinishVerseWords(std::string_view utf8) {
  std::u32string text;
  text.reserve(utf8.size());
  for (char32_t c : Decode(utf8)) {
    if (IsSpace(c) || c == kPilcrow) {
      text += U' ';
    } else if (!IsInvisible(c)) {
      text += c;
    }
  }
  ResolveNotes(text);

  // Single spaces, none at the start.
  std::u32string single;
  single.reserve(text.size());
  for (char32_t c : text) {
    if (c == U' ' && (single.empty() || single.back() == U' ')) continue;
    single += c;
  }
  if (!single.empty() && single.back() == U' ') single.pop_back();

  std::u32string tidy;
  tidy.reserve(single.size());
  for (size_t i = 0; i < single.size(); ++i) {
    const char32_t c = single[i];
    if (c == U' ') {
      // A space before "." "," or "”" that ends a word run: markup left it.
      const char32_t next = single[i + 1];  // a space is never last
      const char32_t after = i + 2 < single.size() ? single[i + 2] : U' ';
      const char32_t prev = tidy.back();    // nor first
      if ((next == U'.' || next == U',' || next == U'”') && after == U' ' &&
          (IsWordCharacter(prev) || prev == U'.' || prev == U',' || prev == U';' || prev == U':' ||
           prev == U'!' || prev == U'?')) {
        continue;
      }
      tidy += U' ';
      continue;
    }
    tidy += c;
    // A closing double quote never touches the next word.
    if (c == U'”' && i + 1 < single.size() && IsWordCharacter(single[i + 1]) &&
        !(single[i + 1] >= '0' && single[i + 1] <= '9')) {
      tidy += U' ';
    }
  }

  return Encode(tidy);
}

std::string FinishBookName(std::string_view utf8) {
  std::string name(utf8);
  for (char& c : name) {
    if (c == '(' || c == ')') c = ' ';
  }
  return FinishVerseWords(name);
}
