// The 8-bit code page of the device (CP_ACP), Windows-1252 by default.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/wintypes.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;

namespace qm {

// The code page is Windows-1252 unless the environment's QUILLMERE_CODEPAGE
// names another Windows code page of one byte a character: Windows-874 or
// Windows-1250 to Windows-1258, written "WINDOWS-1251", "CP1251" or "1251"
// (letter case ignored). For any other value, the sentence (no newline)
// that a program refuses to start with; empty when the value is sound.
std::string CodePageRefusal();

// Converts 8-bit text in the ANSI code page to UTF-16. Every byte has a
// character in Windows-1252 except five; those become U+FFFD.
std::u16string AnsiToWide(std::string_view ansi);
// Converts UTF-16 to the ANSI code page. Returns false when a character does
// not fit; `out` then holds '?' in its place.
bool WideToAnsi(std::u16string_view wide, std::string& out);
std::u16string Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::u16string_view wide);
// Appends one code point (below 0x110000) as UTF-8.
void AppendUtf8CodePoint(std::string& out, char32_t codePoint);

// File names are bytes on Linux and need not be UTF-8. NativeToWide decodes
// the UTF-8 in a name and carries each byte that is not part of a valid
// sequence as the lone surrogate U+DC80 to U+DCFF (U+DC00 plus the byte);
// WideToNative turns those back into their bytes, so every name survives
// the round trip exactly. For display, WideToUtf8 shows such a byte as
// U+FFFD.
std::u16string NativeToWide(std::string_view name);
std::string WideToNative(std::u16string_view wide);
// True for a character that stands for a byte of a name that was not UTF-8.
inline bool IsEscapedByte(char16_t ch) { return ch >= 0xDC80 && ch <= 0xDCFF; }

}  // namespace qm

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLength, LPWSTR dst,
                        int dstLength);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLength, LPSTR dst,
                        int dstLength, LPCSTR defaultChar, BOOL* usedDefault);
