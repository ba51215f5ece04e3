// The device's basic types, constants and handle kinds.
//
// Program code is written against these names; everything behind them lives
// in the platform. Wide text is UTF-16 (char16_t), as on the device.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
// BOOL is a plain int, so a test should treat any nonzero value as true; only code that returns
// these two constants gives exactly 1 or 0.
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using INT = int;
using UINT = unsigned int;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using WCHAR = char16_t;
using TCHAR = WCHAR;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPTSTR = LPWSTR;
using LPCTSTR = LPCWSTR;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPINT = int*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;
using ATOM = WORD;

// Wide literals: _T("text") is a UTF-16 literal.
#define QM_WIDEN2(x) u##x
// _T and TEXT go through QM_WIDEN2 so that a macro argument is expanded before the u prefix is
// pasted on; _T("a") becomes u"a", a char16_t array that converts to LPCWSTR, and the argument
// must end up as a string or character literal.
#define _T(x) QM_WIDEN2(x)
#define TEXT(x) QM_WIDEN2(x)

// A count of UTF-16 units; FillFindData in find_file.cpp leaves out names of this many units or
// more, keeping room for the terminating zero.
inline constexpr int MAX_PATH = 260;

// Handles. Each is a pointer to an opaque platform object; the GDI kinds share
// one base so that HFONT, HBRUSH, HPEN and HBITMAP convert to HGDIOBJ, and the
// platform's objects derive from these tags.
struct HGDIOBJ__ {
  // The virtual destructor makes the tag polymorphic, so a platform object deleted through an
  // HGDIOBJ runs its own destructor and can be found again with dynamic_cast.
  virtual ~HGDIOBJ__() = default;
};
// Each GDI kind derives from HGDIOBJ__, so it converts to HGDIOBJ without a cast, while one kind
// never converts into another without one.
struct HFONT__ : HGDIOBJ__ {};
struct HBRUSH__ : HGDIOBJ__ {};
struct HPEN__ : HGDIOBJ__ {};
struct HBITMAP__ : HGDIOBJ__ {};
// Window, device-context, menu and icon handles have roots of their own, so none of them converts
// to HGDIOBJ or to any other handle kind.
struct HWND__ {
  virtual ~HWND__() = default;
};
struct HDC__ {
  virtual ~HDC__() = default;
};
struct HMENU__ {
  virtual ~HMENU__() = default;
};
struct HICON__ {
  virtual ~HICON__() = default;
};
// These tags are only declared here, so their handles are opaque pointers that this header cannot
// dereference.
struct HKEY__;
struct HINSTANCE__;
struct HRSRC__;
struct HANDLE__;

using HGDIOBJ = HGDIOBJ__*;
using HFONT = HFONT__*;
using HBRUSH = HBRUSH__*;
using HPEN = HPEN__*;
using HBITMAP = HBITMAP__*;
using HWND = HWND__*;
using HDC = HDC__*;
using HMENU = HMENU__*;
using HICON = HICON__*;
using HKEY = HKEY__*;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
using HRSRC = HRSRC__*;
using HGLOBAL = void*;
using HANDLE = HANDLE__*;
// The pointer made from -1, not null: a failed FindFirstFile must be tested against this value,
// not against nullptr.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

// Geometry records.
struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
// RECT holds edges, not a size: the width is right - left and the height is bottom - top.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;
using LPSIZE = SIZE*;

// Colours: 0x00BBGGRR, as on the device.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  // RGB(0x12, 0x34, 0x56) gives 0x00563412: red in the low byte, blue in bits 16 to 23, and the
  // top byte always zero.
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}
// Each getter masks its byte back out, so GetBValue(RGB(1, 2, 3)) is 3; the top byte of c is
// ignored.
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// LOWORD and HIWORD take bits 0 to 15 and 16 to 31 of v; anything above bit 31 of a 64-bit WPARAM
// is dropped.
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// The casts to SHORT keep coordinates signed: a low word of 0xFFFF gives -1 where LOWORD would
// give 65535, which matters for points left of or above an origin.
constexpr SHORT GET_X_LPARAM(LPARAM v) { return static_cast<SHORT>(v & 0xFFFF); }
constexpr SHORT GET_Y_LPARAM(LPARAM v) { return static_cast<SHORT>((v >> 16) & 0xFFFF); }
// Each part is cut to 16 bits before joining: MAKELPARAM(-1, 2) is 0x0002FFFF, and GET_X_LPARAM
// and GET_Y_LPARAM give back -1 and 2; the result is zero-extended, so it is never negative.
constexpr LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>((static_cast<DWORD>(static_cast<WORD>(lo))) |
                             (static_cast<DWORD>(static_cast<WORD>(hi)) << 16));
}
// Packs the same way, lo in bits 0 to 15 and hi in bits 16 to 31, so LOWORD and HIWORD take the
// two parts apart again.
constexpr WPARAM MAKEWPARAM(int lo, int hi) {
  return static_cast<WPARAM>(static_cast<DWORD>(static_cast<WORD>(lo)) |
                             (static_cast<DWORD>(static_cast<WORD>(hi)) << 16));
}

// Font description.
inline constexpr int LF_FACESIZE = 32;
// lfFaceName is a fixed array of LF_FACESIZE UTF-16 units, so a face name and its terminating zero
// must fit in 32 units; a longer name has to be cut before it is copied in.
struct LOGFONT {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  // Takes the FW_ values below, from FW_DONTCARE (0) to FW_BOLD (700).
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  // Joins a pitch in the low bits with a family in the high nibble: FIXED_PITCH | FF_MODERN is
  // 0x31.
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};
using LOGFONTW = LOGFONT;
using LPLOGFONT = LOGFONT*;

inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;

// Results of system calls.
inline constexpr LONG ERROR_SUCCESS = 0;
// The codes are not in numeric order (ERROR_NO_MORE_FILES is 18 and ERROR_SHARING_VIOLATION is 32,
// both listed after larger values), so compare them by name; no range test over the list holds.
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_PATH_NOT_FOUND = 3;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr LONG ERROR_INVALID_DATA = 13;
inline constexpr LONG ERROR_DISK_FULL = 112;
inline constexpr LONG ERROR_SHARING_VIOLATION = 32;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
inline constexpr LONG ERROR_NO_MORE_FILES = 18;
inline constexpr LONG ERROR_BADDB = 1009;
inline constexpr LONG ERROR_BADKEY = 1010;
inline constexpr LONG ERROR_CANTREAD = 1012;
inline constexpr LONG ERROR_CANTWRITE = 1013;
inline constexpr LONG ERROR_KEY_DELETED = 1018;
inline constexpr LONG ERROR_INVALID_NAME = 123;

// COM-style results (the picture decoder reports with these).
using HRESULT = std::int32_t;
// S_FALSE is also a success: SUCCEEDED(S_FALSE) is true, so a test for hr == S_OK alone misses it.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
// These codes have bit 31 set, so once cast to the signed HRESULT they are negative, which is what
// FAILED tests.
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// Dialog results and standard command identifiers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr UINT ID_APP_EXIT = 0xE141;  // 57665
inline constexpr UINT ID_APP_ABOUT = 0xE140;

// Window messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
// The WM_CTLCOLOR messages run without a gap from 0x0132 to 0x0138, so a range test from
// WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC covers all seven.
inline constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
// The program's own messages are numbered from WM_USER or WM_APP upward, clear of the fixed
// numbers above.
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// Virtual keys.
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
// VK_PRIOR and VK_NEXT are the Page Up and Page Down keys.
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_DELETE = 0x2E;
// Only F1 and F10 are named; VK_F1 + n is the key F(n + 1), so VK_F10 is VK_F1 + 9.
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F10 = 0x79;

// Mouse key state flags in wParam.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
