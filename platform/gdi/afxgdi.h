// The framework's drawing classes: CGdiObject with CFont, CBrush, CPen and
// CBitmap, and the device-context class CDC.
//
// A wrapper owns the handle it created or attached and deletes it when it
// is destroyed. FromHandle and the SelectObject overloads return the wrapper
// attached to a handle, or else a temporary wrapper that lives as long as
// the handle (until it is deleted) and never deletes it.
#pragma once

#include "platform/base/cstring.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/geometry.h"

// Base of the handle wrappers. Copying is deleted because two copies would each delete the same
// handle. The destructor is virtual because temporary wrappers of derived classes are destroyed
// through CGdiObject pointers, and it also makes the class polymorphic for the dynamic_cast in
// WrapperFor.
class CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  // Null while empty. Setting it directly bypasses the permanent map, which is how temporary
  // wrappers are built.
  HGDIOBJ m_hObject = nullptr;

  // Returns null for an empty wrapper, including a temporary whose handle was forgotten.
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  operator HGDIOBJ() const { return m_hObject; }  // NOLINT(google-explicit-constructor)
  // Returns FALSE for a null handle or when a handle is already held. Otherwise it takes ownership
  // and registers this wrapper for the handle.
  BOOL Attach(HGDIOBJ handle);
  HGDIOBJ Detach();
  // Deletes the held handle (a stock object is only let go).
  BOOL DeleteObject();
  // Attaches the stock handle, so DeleteObject and the destructor later pass it to ::DeleteObject.
  BOOL CreateStockObject(int index);
  // Copies up to `size` bytes of the object's description into buffer.
  int GetObject(int size, LPVOID buffer) const { return ::GetObject(m_hObject, size, buffer); }
  UINT GetObjectType() const { return ::GetObjectType(m_hObject); }

  // Returns the attached wrapper or a temporary one whose class follows the object's type. It
  // returns nullptr for other types.
  static CGdiObject* FromHandle(HGDIOBJ handle);
};

// Font wrapper. Each Create method attaches the new handle, and fails if the wrapper already holds
// one.
class CFont : public CGdiObject {
 public:
  BOOL CreateFontIndirect(const LOGFONT* font);
  // Height in tenths of a point, converted with the device's LOGPIXELSY.
  BOOL CreatePointFont(int pointSize, LPCWSTR face, class CDC* dc = nullptr);
  // Forwards every argument unchanged to ::CreateFont.
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight,
                  BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                  BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCWSTR face);
  // Fills a LOGFONT from the held font.
  int GetLogFont(LOGFONT* font) const { return GetObject(sizeof(LOGFONT), font); }
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }  // NOLINT
  static CFont* FromHandle(HFONT handle);
};

// Brush wrapper; Create fails if a handle is already held.
class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  // A failed creation is not reported, so callers check m_hObject.
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color);
  int GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(LOGBRUSH), brush); }
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }  // NOLINT
  static CBrush* FromHandle(HBRUSH handle);
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  // As with CBrush, a failed creation leaves m_hObject null.
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color);
  int GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(LOGPEN), pen); }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }  // NOLINT
  static CPen* FromHandle(HPEN handle);
};

// Bitmap wrapper. Selecting one into a memory context makes it that context's drawing surface.
class CBitmap : public CGdiObject {
 public:
  // With a null dc the bitmap is made against a null context.
  BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  int GetBitmap(BITMAP* info) const { return GetObject(sizeof(BITMAP), info); }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }  // NOLINT
  static CBitmap* FromHandle(HBITMAP handle);
};

// Device-context wrapper with the same ownership rules as CGdiObject but separate maps. An
// attached or created context is deleted by the destructor, while a FromHandle temporary never
// deletes its context.
class CDC {
 public:
  CDC() = default;
  // Deletes the context it holds (a CDC made by FromHandle holds none).
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // Null while empty. Every drawing method passes it on unchecked.
  HDC m_hDC = nullptr;

  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }  // NOLINT(google-explicit-constructor)
  // Returns FALSE for a null handle or when a context is already held.
  BOOL Attach(HDC hdc);
  HDC Detach();
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();
  // Returns the attached wrapper or a temporary owned by the map. It returns nullptr for a handle
  // that is not a live context.
  static CDC* FromHandle(HDC hdc);

  // Returns the new save depth: 1 after the first save, or 0 for a dead context.
  int SaveDC() { return ::SaveDC(m_hDC); }
  // A positive level is absolute. A negative level counts back from the newest save, so -1
  // restores the latest.
  BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
  // In dc.cpp the answer depends only on index, never on the context.
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

  // Objects. Each returns the wrapper of the object it replaced.
  CFont* SelectObject(CFont* font);
  // A null pointer selects a null handle.
  CBrush* SelectObject(CBrush* brush);
  CPen* SelectObject(CPen* pen);
  CBitmap* SelectObject(CBitmap* bitmap);
  CGdiObject* SelectObject(CGdiObject* object);
  // Returns the wrapper of the replaced object, typed by that object's kind.
  CGdiObject* SelectStockObject(int index);
  // Each getter wraps the held handle, so unattached objects come back as temporary wrappers.
  CFont* GetCurrentFont() const;
  CBrush* GetCurrentBrush() const;
  CPen* GetCurrentPen() const;
  CBitmap* GetCurrentBitmap() const;

  // Colours and modes; each setter returns the previous value.
  COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
  // The setters mask colours to their low 24 bits before storing, so a getter returns that masked
  // value.
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  // Only TRANSPARENT and OPAQUE are accepted. Any other mode returns 0 and leaves the mode
  // unchanged.
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  int GetBkMode() const { return ::GetBkMode(m_hDC); }
  // Stores any value unchecked and returns the previous one.
  UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }

  // Origin and clip.
  CPoint SetViewportOrg(int x, int y);
  // Convenience form that splits the point into coordinates.
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  CPoint GetViewportOrg() const;
  CPoint OffsetViewportOrg(int dx, int dy);
  // The clip only ever narrows, and it lasts until RestoreDC or a surface reset. If there is no
  // overlap, the clip becomes empty and NULLREGION is returned.
  int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
  int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
  // Reports the clip in logical units, rounding outwards.
  int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }

  // Drawing.
  void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }
  // A null brush is passed on as a null handle.
  void FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }
  void InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
  void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
  // As in the framework, these leave the background colour set to `color`.
  void FillSolidRect(LPCRECT rect, COLORREF color);
  // Fills the right- and bottom-exclusive rectangle x..x+cx by y..y+cy.
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  // rect must not be null; it is converted to position and size.
  void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
  // Draws one-pixel edges inside the rectangle. Top and left take topLeft; right and bottom,
  // including two corners, take bottomRight.
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  // Draws count points joined by lines, passed straight through.
  BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
  BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
  BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
  COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  // Fills with the selected brush, or applies a raster operation that reads no source.
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
  // A null src is allowed only for operations that read no source.
  BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop);
  // When the sizes differ only SRCCOPY is accepted, and pixels are averaged. Equal sizes behave
  // like BitBlt.
  BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop);
  BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
  BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }

  // Text.
  int DrawText(const CString& text, LPRECT rect, UINT format);
  int DrawText(LPCWSTR text, int count, LPRECT rect, UINT format);
  // dx is an optional per-character advance array; the CString length is used as the count.
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx);
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCWSTR text, UINT count, LPINT dx);
  BOOL TextOut(int x, int y, const CString& text);
  BOOL TextOut(int x, int y, LPCWSTR text, int count);
  // Measures the whole string with the selected font.
  CSize GetTextExtent(const CString& text) const;
  CSize GetTextExtent(LPCWSTR text, int count) const;
  // fit receives how many characters fit within maxExtent.
  BOOL GetTextExtentExPoint(LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx,
                            LPSIZE size) const {
    return ::GetTextExtentExPoint(m_hDC, text, count, maxExtent, fit, dx, size);
  }
  BOOL GetTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetrics(m_hDC, metrics); }
};
