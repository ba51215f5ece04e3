// The drawing interface of the device (GDI): device contexts over 32-bit
// surfaces, brushes, pens, fonts, bitmaps, icons, text output and measuring.
//
// Coordinates are logical pixels; a device context maps them to its surface
// through its origin and viewport origin and clips every drawing operation.
// Every device context reports the device's screen through GetDeviceCaps.
// Handles are owned by the caller until DeleteObject/DeleteDC/DestroyIcon;
// stock objects are never deleted. An object deleted while selected into a
// device context is freed when it is deselected or the context is deleted.
// Like the device's, these calls belong to the user-interface thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/surface.h"

// ---- Records -------------------------------------------------------------

struct TEXTMETRIC {
  LONG tmHeight;            // ascent + descent
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;   // tmHeight less the character height (em)
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
using TEXTMETRICW = TEXTMETRIC;
using LPTEXTMETRIC = TEXTMETRIC*;

struct BITMAP {
  LONG bmType;        // 0
  LONG bmWidth;       // screen pixels
  LONG bmHeight;
  LONG bmWidthBytes;  // bytes per row of bmBits: bmWidth * scale * 4
  WORD bmPlanes;      // 1
  WORD bmBitsPixel;   // 32
  LPVOID bmBits;      // the device pixels, 0x00RRGGBB, top row first:
                      // bmHeight * scale rows (scale: see DeviceScale)
};

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  std::uintptr_t lbHatch;
};

struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;  // x is the width
  COLORREF lopnColor;
};

// ---- Constants -------------------------------------------------------------

// GetStockObject
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;

// GetCurrentObject / GetObjectType
inline constexpr UINT OBJ_PEN = 1;
inline constexpr UINT OBJ_BRUSH = 2;
inline constexpr UINT OBJ_DC = 3;
inline constexpr UINT OBJ_FONT = 6;
inline constexpr UINT OBJ_BITMAP = 7;
inline constexpr UINT OBJ_MEMDC = 10;

// Background modes
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Brush and pen styles
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_NULL = 5;

// Raster operations
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// GetDeviceCaps
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

// ExtTextOut
inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;

// SetTextAlign
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;

// DrawText
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;   // with DT_SINGLELINE
inline constexpr UINT DT_BOTTOM = 0x0008;    // with DT_SINGLELINE
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;

// EnumFontFamilies
inline constexpr DWORD RASTER_FONTTYPE = 0x0001;
inline constexpr DWORD DEVICE_FONTTYPE = 0x0002;
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;
using FONTENUMPROC = int (*)(const LOGFONT*, const TEXTMETRIC*, DWORD fontType, LPARAM);

// DrawIconEx
inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;

inline constexpr int CLR_INVALID = -1;

// ---- Device contexts -------------------------------------------------------

// A memory context compatible with `hdc` (which may be null). It starts with
// a 1 by 1 bitmap; selecting a bitmap makes that bitmap its surface.
HDC CreateCompatibleDC(HDC hdc);
// Deletes any device context. Objects selected into it stay alive.
BOOL DeleteDC(HDC hdc);
int GetDeviceCaps(HDC hdc, int index);
// Pushes the context's state (objects, colours, modes, origin, clip);
// returns its level (1 for the first) or 0.
int SaveDC(HDC hdc);
// Restores level `saved`; a negative value counts back from the newest.
BOOL RestoreDC(HDC hdc, int saved);

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous);
// Narrows the clip to the rectangle (logical coordinates). Returns the
// region kind: NULLREGION 1, SIMPLEREGION 2, ERROR 0.
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int RGN_ERROR = 0;
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
// The clip in logical coordinates.
int GetClipBox(HDC hdc, LPRECT rect);

// ---- Objects ---------------------------------------------------------------

HGDIOBJ GetStockObject(int index);
// Returns the object it replaces, or null when `obj` is invalid.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
BOOL DeleteObject(HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
DWORD GetObjectType(HGDIOBJ obj);
// Fills LOGFONT, BITMAP, LOGBRUSH or LOGPEN; returns bytes written, or the
// size needed when `buffer` is null, 0 on failure or a buffer too small.
int GetObject(HGDIOBJ obj, int size, LPVOID buffer);

HBRUSH CreateSolidBrush(COLORREF color);
HPEN CreatePen(int style, int width, COLORREF color);
// lfWidth, lfEscapement and lfOrientation are not used: text is drawn
// upright in the face's own widths. A height of more than kMaxFontHeight
// pixels either way (a character height or a cell height) is one the font
// engine cannot make: the result is then null.
inline constexpr LONG kMaxFontHeight = 512;
HFONT CreateFontIndirect(const LOGFONT* font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                 DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                 DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                 LPCWSTR face);
// A 32-bit bitmap of width x height screen pixels at the device scale,
// cleared to black.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// Takes 32-bit (0x00RRGGBB) or 24-bit (B, G, R; rows padded to 2 bytes)
// top-down pixels, or none; other depths fail. The bitmap holds exactly
// these pixels (scale 1); copied to a context of a larger scale, each
// becomes a square of device pixels.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);

// ---- Colours and modes -----------------------------------------------------

COLORREF SetTextColor(HDC hdc, COLORREF color);  // returns the previous one
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);  // returns the previous mode, 0 on error
int GetBkMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);

// ---- Drawing ---------------------------------------------------------------

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
BOOL DrawFocusRect(HDC hdc, const RECT* rect);
// Outline with the pen, inside filled with the brush. Without a pen the
// filled area is one pixel smaller at the right and bottom, as on the device.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
// Draws with the pen from the current position up to, not including, (x, y).
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
// CLR_INVALID outside the surface or the clip.
COLORREF GetPixel(HDC hdc, int x, int y);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop);
// A reduction averages the source pixels each target pixel covers; an
// enlargement repeats pixels (nearest neighbour). SRCCOPY only.
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy,
                int sw, int sh, DWORD rop);

// ---- Text ------------------------------------------------------------------

// Sizes add glyph advances without kerning; cy is the font's tmHeight.
BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR text, int count, LPSIZE size);
BOOL GetTextExtentPoint(HDC hdc, LPCWSTR text, int count, LPSIZE size);
// With `fit`, counts the characters whose extent stays within `maxExtent`;
// `dx` (if given) receives the extent after each character, up to `fit`
// entries when `fit` is given, else `count` entries.
BOOL GetTextExtentExPoint(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit,
                          LPINT dx, LPSIZE size);
BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics);
int GetTextFace(HDC hdc, int count, LPWSTR face);
// `dx` gives the advance of each character instead of the font's.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                const INT* dx);
BOOL TextOut(HDC hdc, int x, int y, LPCWSTR text, int count);
// `count` -1 takes the text up to its terminator. Returns the height of the
// text, or with DT_VCENTER or DT_BOTTOM the distance from the rectangle's
// top to the text's bottom (0 on failure); with DT_CALCRECT sets the
// rectangle's right and bottom and draws nothing.
int DrawText(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format);
// Calls `proc` once per family (family null: every family, sorted by name)
// or once per style of the family named; a 0 from `proc` stops and is
// returned.
int EnumFontFamilies(HDC hdc, LPCWSTR family, FONTENUMPROC proc, LPARAM lParam);

// ---- Icons -----------------------------------------------------------------

// Draws the icon at its large size (32 by 32).
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// Draws the image made for the size nearest to width by height (0 for the
// icon's own size), scaled to it, blended with its alpha.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step,
                HBRUSH flickerFreeBrush, UINT flags);
BOOL DestroyIcon(HICON icon);

// ---- Platform side (window system, decoder, resources, tests) -------------

namespace qm {

// The device scale of the screen: each screen pixel is scale x scale device
// pixels (1 to kMaxDeviceScale). The window system sets it from its back end
// before any window is made; CreateCompatibleBitmap makes bitmaps at it.
// Everything the program sees stays in screen pixels: coordinates, sizes,
// text extents, metrics, GetDeviceCaps, BITMAP's bmWidth and bmHeight.
int DeviceScale();
void SetDeviceScale(int scale);

// A device context that draws onto part of `target`: logical (0,0) maps to
// `origin` in the surface and all drawing is clipped to `clip` (both in the
// surface's screen pixels, which its scale turns into device pixels). `target` must outlive the context. Delete with DeleteDC.
HDC CreateSurfaceDC(Surface& target, POINT origin, const RECT& clip);
// The surface a context draws on (the selected bitmap's for a memory DC).
Surface* SurfaceOfDC(HDC hdc);
// Moves the context to another origin and clip on the same surface, as the
// window system does when it reuses a context; resets the viewport origin.
BOOL ResetSurfaceDC(HDC hdc, POINT origin, const RECT& clip);

// A point in screen pixels, to fractions of one: (0, 0) is the top left
// corner of pixel (0, 0), and (0.5, 0.5) its centre.
struct PointF {
  double x = 0;
  double y = 0;
};
// Fills the polygon through `points` (logical coordinates, as fractions)
// with `color`, traced in device pixels: a device pixel is filled when its
// centre lies inside (even-odd), or on an edge to its left or above it. So
// a small shape (an arrow head, a check mark) keeps its outline at every
// device scale rather than becoming blocks; at scale 1 it covers the screen
// pixels whose centres it holds. No pen is drawn.
BOOL FillPolygon(HDC hdc, std::span<const PointF> points, COLORREF color);

// The pixels of a bitmap; null for anything that is not a bitmap.
Surface* SurfaceOfBitmap(HBITMAP bitmap);
// A bitmap that takes over `pixels`, at their scale.
HBITMAP CreateBitmapFromSurface(Surface&& pixels);

// One image of an icon: width * height pixels, 0xAARRGGBB, top row first.
struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};
// An icon holding one or more sizes; null when none is valid.
HICON CreateIconFromPixels(std::vector<IconImage> images);
// The same, for an icon shared by every user of a resource, as LoadIcon gives
// out: DestroyIcon does not free it.
HICON CreateSharedIconFromPixels(std::vector<IconImage> images);
// The images of an icon, largest first; null when `icon` is not one.
const std::vector<IconImage>* IconImagesOf(HICON icon);

// The font file a font resolves to (for the tests and for diagnostics).
struct FontFile {
  std::string path;
  int index = 0;            // face index within the file
  int pixelSize = 0;        // em size in pixels
  bool syntheticBold = false;
  bool syntheticItalic = false;
};
bool ResolveFontFile(HFONT font, FontFile* out);

// Objects and contexts created and not yet deleted (stock objects not
// counted), so that tests can check a paint leaves nothing behind.
size_t LiveGdiObjectCount();
size_t LiveDCCount();

}  // namespace qm
