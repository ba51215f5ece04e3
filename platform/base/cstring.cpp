/*
 * Implements CString as UTF-16 text held in `text_`, with slicing, searching, trimming, replacing,
 * case mapping and a small printf-style Format, plus conversion to and from UTF-8 and the ANSI
 * code page through the codepage.h helpers. Case mapping handles ASCII with arithmetic and sends
 * every other unit to the C library's towupper_l/towlower_l under a C.UTF-8 locale that is opened
 * once. Almost every method that takes a pointer treats null as empty text. GetBuffer and
 * ReleaseBuffer work as a pair: a caller writes through the pointer, then calls ReleaseBuffer to
 * fix the length.
 */
#include "platform/base/cstring.h"

#include <locale.h>
#include <wctype.h>

#include <cstdarg>
#include <cstring>
#include <string>

#include "platform/base/codepage.h"

size_t wcslen16(LPCWSTR text) {
  size_t n = 0;
  // Null counts as empty, so callers may pass an unset pointer.
  if (text == nullptr) return 0;
  while (text[n] != 0) ++n;
  return n;
}

// Case mapping of every script (Greek, Cyrillic, Armenian...), one UTF-16
// unit to one, as the C library's Unicode tables have it. Those tables come
// with its built-in "C.UTF-8" locale, whatever locale the program runs in;
// ASCII, the bulk of all text, is mapped without asking them.
namespace {

locale_t UnicodeCaseLocale() {
  // Opened once on the first call. newlocale returns a null locale_t when C.UTF-8 cannot be
  // loaded; MapCase checks for that, so non-ASCII letters then keep their case.
  static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

// The mapped unit, or `ch` when the mapping leaves the 16-bit range or
// there are no tables.
WCHAR MapCase(WCHAR ch, wint_t (*map)(wint_t, locale_t)) {
  const locale_t locale = UnicodeCaseLocale();
  // A surrogate is half of a pair and has no case of its own, so it is returned unchanged.
  if (locale == static_cast<locale_t>(nullptr) || (ch >= 0xD800 && ch <= 0xDFFF)) return ch;
  const wint_t mapped = map(static_cast<wint_t>(ch), locale);
  // A result outside the 16-bit range, or inside the surrogate range, cannot fit in one unit.
  // Keeping `ch` keeps the mapping one unit to one, so MakeUpper and MakeLower never change the
  // length.
  return mapped <= 0xFFFF && !(mapped >= 0xD800 && mapped <= 0xDFFF) ? static_cast<WCHAR>(mapped) : ch;
}

}  // namespace

WCHAR ToUpperWide(WCHAR ch) {
  // For example, 'a' (0x61) minus 32 is 'A' (0x41).
  if (ch < 0x80) return ch >= u'a' && ch <= u'z' ? static_cast<WCHAR>(ch - 32) : ch;
  return MapCase(ch, ::towupper_l);
}

WCHAR ToLowerWide(WCHAR ch) {
  if (ch < 0x80) return ch >= u'A' && ch <= u'Z' ? static_cast<WCHAR>(ch + 32) : ch;
  return MapCase(ch, ::towlower_l);
}

CString::CString(LPCWSTR text) {
  if (text != nullptr) text_.assign(text, wcslen16(text));
}

CString::CString(LPCWSTR text, int length) {
  if (text != nullptr && length > 0) text_.assign(text, static_cast<size_t>(length));
}

CString::CString(WCHAR ch, int repeat) {
  if (repeat > 0) text_.assign(static_cast<size_t>(repeat), ch);
}

CString::CString(LPCSTR ansi) {
  if (ansi != nullptr) text_ = qm::AnsiToWide(std::string_view(ansi, std::strlen(ansi)));
}

CString CString::FromUtf8(std::string_view utf8) { return CString(qm::Utf8ToWide(utf8)); }

std::string CString::ToUtf8() const { return qm::WideToUtf8(text_); }

std::string CString::ToAnsi() const {
  std::string out;
  qm::WideToAnsi(text_, out);
  return out;
}

LPWSTR CString::GetBuffer(int minLength) {
  // The buffer only grows and is never shrunk here. New units are zero because resize
  // value-initializes them. The pointer stays valid only until the next change, and the caller
  // must end with ReleaseBuffer.
  if (minLength > GetLength()) text_.resize(static_cast<size_t>(minLength));
  return text_.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    // A negative length means "up to the first zero unit". A buffer of 10 that holds "abc"
    // followed by zeros becomes length 3.
    text_.resize(wcslen16(text_.c_str()));
  } else {
    text_.resize(static_cast<size_t>(newLength));
  }
}

CString CString::Left(int count) const {
  if (count <= 0) return CString();
  // substr clamps the count to the length, so Left(99) on "abc" gives "abc".
  return CString(text_.substr(0, static_cast<size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  // A negative start is taken as 0. A start at or past the end, or a count of zero or less, gives
  // empty text.
  if (first >= GetLength() || count <= 0) return CString();
  return CString(text_.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  if (count <= 0) return CString();
  if (count >= GetLength()) return *this;
  return CString(text_.substr(text_.size() - static_cast<size_t>(count)));
}

int CString::Find(WCHAR ch, int start) const {
  // Unlike the substring overload, a start equal to the length gives -1 here.
  if (start < 0 || start >= GetLength()) return -1;
  size_t pos = text_.find(ch, static_cast<size_t>(start));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(LPCWSTR sub, int start) const {
  // A start equal to the length is allowed, so an empty `sub` matches at the end.
  if (sub == nullptr || start < 0 || start > GetLength()) return -1;
  size_t pos = text_.find(sub, static_cast<size_t>(start));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(WCHAR ch) const {
  size_t pos = text_.rfind(ch);
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

CString& CString::MakeUpper() {
  for (auto& ch : text_) ch = ToUpperWide(ch);
  return *this;
}

CString& CString::MakeLower() {
  for (auto& ch : text_) ch = ToLowerWide(ch);
  return *this;
}

static bool IsSpaceWide(WCHAR ch) {
  return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'\v' || ch == u'\f';
}

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < text_.size() && IsSpaceWide(text_[i])) ++i;
  text_.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  while (!text_.empty() && IsSpaceWide(text_.back())) text_.pop_back();
  return *this;
}

int CString::Replace(LPCWSTR from, LPCWSTR to) {
  std::u16string f = from != nullptr ? from : u"";
  std::u16string t = to != nullptr ? to : u"";
  if (f.empty()) return 0;
  int count = 0;
  size_t pos = 0;
  while ((pos = text_.find(f, pos)) != std::u16string::npos) {
    text_.replace(pos, f.size(), t);
    // The search goes on after the inserted text, so a replacement that contains `from` is not
    // matched again. Replacing "a" with "aa" in "aa" gives "aaaa" and returns 2.
    pos += t.size();
    ++count;
  }
  return count;
}

int CString::Compare(LPCWSTR other) const {
  std::u16string_view o = other != nullptr ? std::u16string_view(other) : std::u16string_view();
  int c = std::u16string_view(text_).compare(o);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CString::CompareNoCase(LPCWSTR other) const {
  std::u16string_view o = other != nullptr ? std::u16string_view(other) : std::u16string_view();
  // The strings are compared unit by unit in lower case. When one is a prefix of the other, the
  // shorter sorts first.
  size_t n = std::min(text_.size(), o.size());
  for (size_t i = 0; i < n; ++i) {
    WCHAR a = ToLowerWide(text_[i]);
    WCHAR b = ToLowerWide(o[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (text_.size() == o.size()) return 0;
  return text_.size() < o.size() ? -1 : 1;
}

namespace {

void AppendPadded(std::u16string& out, std::u16string_view body, int width, bool left,
                  WCHAR pad) {
  // When the body is longer than the width, `fill` is negative, both loops are skipped and nothing
  // is cut off.
  int fill = width - static_cast<int>(body.size());
  if (!left) {
    for (int i = 0; i < fill; ++i) out += pad;
  }
  out.append(body);
  if (left) {
    // Left-justified text is always filled with spaces, even when the '0' flag was given.
    for (int i = 0; i < fill; ++i) out += u' ';
  }
}

}  // namespace

void CString::Format(LPCWSTR format, ...) {
  std::u16string out;
  va_list args;
  va_start(args, format);
  for (LPCWSTR p = format; p != nullptr && *p != 0; ++p) {
    if (*p != u'%') {
      out += *p;
      continue;
    }
    ++p;
    if (*p == u'%') {
      out += u'%';
      continue;
    }
    bool left = false;
    WCHAR pad = u' ';
    // The flags '-' and '0' may come in any order and may repeat.
    for (; *p == u'-' || *p == u'0'; ++p) {
      if (*p == u'-') left = true;
      if (*p == u'0') pad = u'0';
    }
    int width = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) width = width * 10 + (*p - u'0');
    int precision = -1;
    if (*p == u'.') {
      precision = 0;
      for (++p; *p >= u'0' && *p <= u'9'; ++p) precision = precision * 10 + (*p - u'0');
    }
    bool isLong = false;
    // 'h' is consumed but has no effect; any 'l' reads the argument as long.
    while (*p == u'l' || *p == u'h') {
      isLong = isLong || *p == u'l';
      ++p;
    }
    char buf[64];
    switch (*p) {
      case u'd':
      case u'i': {
        // An int argument is widened to long so that the single "%ld" format covers both sizes.
        long v = isLong ? va_arg(args, long) : va_arg(args, int);
        std::snprintf(buf, sizeof buf, "%ld", v);
        AppendPadded(out, qm::Utf8ToWide(buf), width, left, left ? u' ' : pad);
        break;
      }
      case u'u':
      case u'x':
      case u'X': {
        unsigned long v = isLong ? va_arg(args, unsigned long) : va_arg(args, unsigned int);
        const char* f = *p == u'u' ? "%lu" : (*p == u'x' ? "%lx" : "%lX");
        std::snprintf(buf, sizeof buf, f, v);
        AppendPadded(out, qm::Utf8ToWide(buf), width, left, left ? u' ' : pad);
        break;
      }
      case u'c': {
        // A char16_t argument is promoted to int through the variadic call, so it is read back as
        // int.
        WCHAR ch = static_cast<WCHAR>(va_arg(args, int));
        AppendPadded(out, std::u16string_view(&ch, 1), width, left, u' ');
        break;
      }
      case u's': {
        LPCWSTR s = va_arg(args, LPCWSTR);
        std::u16string_view v = s != nullptr ? std::u16string_view(s) : u"(null)";
        // A precision truncates the string, so "%.3s" with "verse" gives "ver".
        if (precision >= 0 && static_cast<size_t>(precision) < v.size()) v = v.substr(0, precision);
        AppendPadded(out, v, width, left, u' ');
        break;
      }
      case u'S': {
        LPCSTR s = va_arg(args, LPCSTR);
        // %S takes 8-bit text in the ANSI code page and converts it before padding.
        std::u16string v = qm::AnsiToWide(s != nullptr ? s : "(null)");
        if (precision >= 0 && static_cast<size_t>(precision) < v.size()) v.resize(precision);
        AppendPadded(out, v, width, left, u' ');
        break;
      }
      case 0:
        // The format ended right after '%' or after its flags. Stepping back lets the loop's ++p
        // land on the terminator instead of moving past it.
        --p;
        break;
      default:
        // An unknown conversion letter is copied as it is, and no argument is read for it.
        out += *p;
        break;
    }
  }
  va_end(args);
  // The text is assigned only at the end, so an argument that points into this string's own text
  // is read while it is still unchanged.
  text_ = std::move(out);
}

CString& CString::operator=(LPCWSTR text) {
  text_ = text != nullptr ? std::u16string(text) : std::u16string();
  return *this;
}

CString& CString::operator=(LPCSTR ansi) {
  *this = CString(ansi);
  return *this;
}

CString& CString::operator+=(const CString& other) {
  text_ += other.text_;
  return *this;
}

CString& CString::operator+=(LPCWSTR text) {
  if (text != nullptr) text_ += text;
  return *this;
}

CString& CString::operator+=(WCHAR ch) {
  text_ += ch;
  return *this;
}

CString operator+(const CString& a, const CString& b) { return CString(a.text_ + b.text_); }
CString operator+(const CString& a, LPCWSTR b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(LPCWSTR a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, WCHAR b) {
  CString r(a);
  r += b;
  return r;
}
bool operator==(const CString& a, LPCWSTR b) {
  // Null compares equal to empty text.
  return a.text_ == (b != nullptr ? std::u16string_view(b) : std::u16string_view());
}
