// CString: the framework's string, holding UTF-16 like the device's wide text.
//
// Sizes in bytes (registry strings, face names) are counted in UTF-16 units,
// as on the device. Construction from 8-bit text converts from the ANSI code
// page (Windows-1252); ToUtf8/FromUtf8 cross to the Linux side.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/wintypes.h"

class CString {
 public:
  CString() = default;
  CString(LPCWSTR text);  // NOLINT(google-explicit-constructor): as the framework
  CString(LPCWSTR text, int length);
  CString(WCHAR ch, int repeat = 1);
  // 8-bit text in the ANSI code page, up to its first zero byte.
  CString(LPCSTR ansi);  // NOLINT(google-explicit-constructor)
  explicit CString(std::u16string text) : text_(std::move(text)) {}

  static CString FromUtf8(std::string_view utf8);
  std::string ToUtf8() const;
  // Converts to the ANSI code page; characters that do not fit become '?'.
  std::string ToAnsi() const;

  int GetLength() const { return static_cast<int>(text_.size()); }
  BOOL IsEmpty() const { return text_.empty() ? TRUE : FALSE; }
  void Empty() { text_.clear(); }
  WCHAR GetAt(int index) const { return text_.at(static_cast<size_t>(index)); }
  void SetAt(int index, WCHAR ch) { text_.at(static_cast<size_t>(index)) = ch; }
  WCHAR operator[](int index) const { return GetAt(index); }
  operator LPCWSTR() const { return text_.c_str(); }  // NOLINT
  LPCWSTR GetString() const { return text_.c_str(); }
  const std::u16string& str() const { return text_; }

  // Gives a writable buffer of at least minLength characters plus the
  // terminator; ReleaseBuffer(-1) takes the text up to the first zero.
  LPWSTR GetBuffer(int minLength = 0);
  void ReleaseBuffer(int newLength = -1);

  CString Left(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Right(int count) const;
  int Find(WCHAR ch, int start = 0) const;
  int Find(LPCWSTR sub, int start = 0) const;
  int ReverseFind(WCHAR ch) const;
  CString& MakeUpper();
  CString& MakeLower();
  CString& TrimLeft();
  CString& TrimRight();
  CString& Trim() { TrimRight(); return TrimLeft(); }
  int Replace(LPCWSTR from, LPCWSTR to);
  int Compare(LPCWSTR other) const;
  int CompareNoCase(LPCWSTR other) const;
  // printf-style formatting with wide format text: %d %i %u %x %X %c %s (wide
  // string) %S (8-bit string) %%, with flags, width and precision.
  void Format(LPCWSTR format, ...);

  CString& operator=(LPCWSTR text);
  CString& operator=(LPCSTR ansi);
  CString& operator+=(const CString& other);
  CString& operator+=(LPCWSTR text);
  CString& operator+=(WCHAR ch);

  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, LPCWSTR b);
  friend CString operator+(LPCWSTR a, const CString& b);
  friend CString operator+(const CString& a, WCHAR b);
  friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
  friend bool operator==(const CString& a, LPCWSTR b);
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, LPCWSTR b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.text_ < b.text_; }

 private:
  std::u16string text_;
};

// Wide-text helpers the device's C library offers.
size_t wcslen16(LPCWSTR text);
WCHAR ToUpperWide(WCHAR ch);
WCHAR ToLowerWide(WCHAR ch);
