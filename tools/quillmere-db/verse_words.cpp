#include "tools/quillmere-db/verse_words.h"

#include <cstdint>
#include <vector>

namespace {

constexpr char32_t kNote = static_cast<char32_t>(kRemovedNote);
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kPilcrow = U'¶';  // a paragraph mark, noise in a one-verse view

// Decodes UTF-8; a malformed byte becomes U+FFFD so nothing is lost silently.
std::u32string Decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra == 0) {
      out += b;
      ++i;
      continue;
    }
    char32_t code = extra > 0 ? (b & (0x3F >> extra)) : 0;
    bool ok = extra > 0 && i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      ok = (c & 0xC0) == 0x80;
      code = (code << 6) | (c & 0x3F);
    }
    if (!ok) {
      out += kReplacement;
      ++i;
      continue;
    }
    out += code;
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

void Encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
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

  std::string out;
  out.reserve(tidy.size() + tidy.size() / 8);
  for (char32_t c : tidy) Encode(c, out);
  return out;
}

std::string FinishBookName(std::string_view utf8) {
  std::string name(utf8);
  for (char& c : name) {
    if (c == '(' || c == ')') c = ' ';
  }
  return FinishVerseWords(name);
}
