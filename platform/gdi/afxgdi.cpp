// The framework's drawing classes and their handle maps.
#include "platform/gdi/afxgdi.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gdi/dc.h"

namespace {

// Wrappers that own their handle (attached), and temporary wrappers made
// for handles nobody wrapped; a temporary lives until its handle is freed.
template <typename Handle, typename Wrapper>
struct HandleMaps {
  // Maps each handle to the one wrapper that attached it. The pointer is not owning, and Attach
  // replaces any earlier entry for the same handle. Detach erases the entry only while it still
  // names the detaching wrapper.
  std::unordered_map<Handle, Wrapper*> permanent;
  // Owned temporary wrappers for each handle. It is a list because WrapperFor makes a separate
  // wrapper for each wrapper class asked for, so one handle can have, say, a CFont and a
  // CGdiObject-derived CBrush temporary at once.
  std::unordered_map<Handle, std::vector<std::unique_ptr<Wrapper>>> temporary;
};

// The maps are allocated once and never deleted. They therefore stay usable from wrapper
// destructors that run during static destruction, since ~CGdiObject reaches the map through
// Detach.
HandleMaps<HGDIOBJ, CGdiObject>& ObjectMaps() {
  static auto* maps = new HandleMaps<HGDIOBJ, CGdiObject>();
  return *maps;
}

// Holds the same two maps for device contexts. It is allocated and never deleted for the same
// reason as ObjectMaps.
HandleMaps<HDC, CDC>& DCMaps() {
  static auto* maps = new HandleMaps<HDC, CDC>();
  return *maps;
}

// Looks up the handle in three steps. First it tries the attached wrapper, but only if that
// wrapper's dynamic type is T. Next it tries an existing temporary of type T. Otherwise it creates
// one. A returned temporary is owned by the map, so the caller must not delete it, and it stays
// valid only until ForgetTemporaryObject drops it.
template <typename T>
T* WrapperFor(HGDIOBJ handle) {
  // Handles that qm::IsLiveObject rejects get nullptr, and no map entry is made for them.
  if (!qm::IsLiveObject(handle)) return nullptr;
  auto& maps = ObjectMaps();
  if (auto it = maps.permanent.find(handle); it != maps.permanent.end()) {
    if (auto* t = dynamic_cast<T*>(it->second)) return t;
  }
  // operator[] may create an empty list here. Any such list gets a wrapper pushed below before
  // returning, so no entry is left empty.
  auto& temps = maps.temporary[handle];
  for (auto& w : temps) {
    if (auto* t = dynamic_cast<T*>(w.get())) return t;
  }
  auto w = std::make_unique<T>();
  // The handle is set directly, not through Attach, so the temporary never enters the permanent
  // map.
  w->m_hObject = handle;
  T* raw = w.get();
  temps.push_back(std::move(w));
  return raw;
}

}  // namespace

namespace qm {

// Drops every temporary wrapper made for obj and does nothing if there are none. Pointers earlier
// returned by FromHandle for obj are invalid afterwards.
void ForgetTemporaryObject(HGDIOBJ obj) {
  auto& temps = ObjectMaps().temporary;
  auto it = temps.find(obj);
  if (it == temps.end()) return;
  for (auto& w : it->second) w->m_hObject = nullptr;  // a temporary never deletes
  // Erasing destroys the wrappers. Their m_hObject is already null, so ~CGdiObject's DeleteObject
  // returns FALSE without calling ::DeleteObject on the handle.
  temps.erase(it);
}

// Drops the temporary CDC wrappers of hdc. Pointers from CDC::FromHandle for it become invalid.
void ForgetTemporaryDC(HDC hdc) {
  auto& temps = DCMaps().temporary;
  auto it = temps.find(hdc);
  if (it == temps.end()) return;
  // ~CDC only calls ::DeleteDC while m_hDC is set, so clearing it here keeps destruction from
  // deleting the context.
  for (auto& w : it->second) w->m_hDC = nullptr;
  temps.erase(it);
}

}  // namespace qm

// ---- CGdiObject and its kinds ----------------------------------------------

CGdiObject::~CGdiObject() { DeleteObject(); }

// Refuses a null handle, and refuses when this wrapper already holds one. On success the wrapper
// owns the handle: DeleteObject or the destructor will pass it to ::DeleteObject.
BOOL CGdiObject::Attach(HGDIOBJ handle) {
  if (!handle || m_hObject) return FALSE;
  m_hObject = handle;
  ObjectMaps().permanent[handle] = this;
  return TRUE;
}

// Releases ownership and returns the handle, which may be null. Removing the map entry only when
// it names this wrapper means that detaching a temporary, or a wrapper whose entry a later Attach
// replaced, leaves the other wrapper's entry intact.
HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ handle = m_hObject;
  if (handle) {
    auto& perm = ObjectMaps().permanent;
    if (auto it = perm.find(handle); it != perm.end() && it->second == this) perm.erase(it);
  }
  m_hObject = nullptr;
  return handle;
}

// Detaches before deleting, so the permanent map no longer points at this wrapper once the handle
// is freed. It returns FALSE when nothing is held.
BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  return ::DeleteObject(Detach());
}

// The stock handle becomes owned like any other, so a later DeleteObject or the destructor passes
// it to ::DeleteObject.
BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

// Picks the wrapper class from the object's type, so for example a font handle comes back as a
// CFont. Any other type gives nullptr.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
  switch (::GetObjectType(handle)) {
    case OBJ_FONT: return CFont::FromHandle(static_cast<HFONT>(handle));
    case OBJ_BRUSH: return CBrush::FromHandle(static_cast<HBRUSH>(handle));
    case OBJ_PEN: return CPen::FromHandle(static_cast<HPEN>(handle));
    case OBJ_BITMAP: return CBitmap::FromHandle(static_cast<HBITMAP>(handle));
    default: return nullptr;
  }
}

BOOL CFont::CreateFontIndirect(const LOGFONT* font) { return Attach(::CreateFontIndirect(font)); }

// Rounds to the nearest pixel and negates the result. For 90 tenths (9 pt) at 96 dpi: (90*96 +
// 360) / 720 = 9000 / 720 = 12, so lfHeight is -12. For 100 tenths: 9960 / 720 = 13, so lfHeight
// is -13.
BOOL CFont::CreatePointFont(int pointSize, LPCWSTR face, CDC* dc) {
  // 72 points per inch times 10 tenths per point.
  constexpr int kTenthsPerInch = 720;
  // Without a DC it uses qm::kLogPixelsY. GetDeviceCaps returns that same constant for LOGPIXELSY
  // whatever context it is given, so both branches yield the same dpi.
  const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : qm::kLogPixelsY;
  // Zero-initialising leaves every other field 0 and pre-terminates lfFaceName.
  LOGFONT lf{};
  lf.lfHeight = -((pointSize * dpi + kTenthsPerInch / 2) / kTenthsPerInch);
  lf.lfWeight = FW_NORMAL;
  // Copies at most LF_FACESIZE - 1 characters, so the final zero from the initialiser stays as
  // terminator. Longer names are cut short, and a null face leaves the name empty.
  for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                       BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                       LPCWSTR face) {
  return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline,
                             strikeOut, charSet, outPrecision, clipPrecision, quality,
                             pitchAndFamily, face));
}

CFont* CFont::FromHandle(HFONT handle) { return WrapperFor<CFont>(handle); }

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
CBrush* CBrush::FromHandle(HBRUSH handle) { return WrapperFor<CBrush>(handle); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  return Attach(::CreatePen(style, width, color));
}
CPen* CPen::FromHandle(HPEN handle) { return WrapperFor<CPen>(handle); }

// A null dc is passed on as a null context.
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}
BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                           const void* bits) {
  return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}
CBitmap* CBitmap::FromHandle(HBITMAP handle) { return WrapperFor<CBitmap>(handle); }

// ---- CDC ---------------------------------------------------------------------

CDC::~CDC() {
  // Detach runs before ::DeleteDC, so the DC map never holds a pointer to a deleted context.
  if (m_hDC) ::DeleteDC(Detach());
}

// Has the same rules as CGdiObject::Attach, but registers in the DC maps.
BOOL CDC::Attach(HDC hdc) {
  if (!hdc || m_hDC) return FALSE;
  m_hDC = hdc;
  DCMaps().permanent[hdc] = this;
  return TRUE;
}

// Erases the map entry only if it names this wrapper, as in CGdiObject::Detach.
HDC CDC::Detach() {
  HDC hdc = m_hDC;
  if (hdc) {
    auto& perm = DCMaps().permanent;
    if (auto it = perm.find(hdc); it != perm.end() && it->second == this) perm.erase(it);
  }
  m_hDC = nullptr;
  return hdc;
}

// In dc.cpp ::CreateCompatibleDC ignores its argument and always makes a memory context holding
// the shared 1 by 1 default bitmap.
BOOL CDC::CreateCompatibleDC(CDC* dc) {
  return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  return ::DeleteDC(Detach());
}

// An attached CDC is returned first. Otherwise one temporary per handle is made and reused on
// later calls; no type check is needed because only CDC is stored.
CDC* CDC::FromHandle(HDC hdc) {
  if (!qm::LiveDC(hdc)) return nullptr;
  auto& maps = DCMaps();
  if (auto it = maps.permanent.find(hdc); it != maps.permanent.end()) return it->second;
  auto& temps = maps.temporary[hdc];
  if (temps.empty()) {
    temps.push_back(std::make_unique<CDC>());
    temps.back()->m_hDC = hdc;
  }
  return temps.front().get();
}

// A null pointer selects a null handle. The handle that was replaced is wrapped through
// FromHandle, so an object nobody attached comes back as a temporary wrapper owned by the map.
CFont* CDC::SelectObject(CFont* font) {
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}
CPen* CDC::SelectObject(CPen* pen) {
  return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return CBitmap::FromHandle(
      static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}
// The class of the returned wrapper follows the type of the replaced object, not the type of
// `object`.
CGdiObject* CDC::SelectObject(CGdiObject* object) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, object ? object->m_hObject : nullptr));
}
// Returns the wrapper of the object the stock object replaced.
CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

// Wraps the handle currently held by the context, so a font nobody attached comes back as a
// temporary wrapper.
CFont* CDC::GetCurrentFont() const {
  return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CPen* CDC::GetCurrentPen() const {
  return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
}
CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

// old starts at (0,0), so (0,0) is returned if the context is not live. SetViewportOrgEx returns
// before writing in that case.
CPoint CDC::SetViewportOrg(int x, int y) {
  POINT old{0, 0};
  ::SetViewportOrgEx(m_hDC, x, y, &old);
  return old;
}

CPoint CDC::GetViewportOrg() const {
  POINT p{0, 0};
  ::GetViewportOrgEx(m_hDC, &p);
  return p;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  POINT old{0, 0};
  ::OffsetViewportOrgEx(m_hDC, dx, dy, &old);
  return old;
}

// An opaque ExtTextOut with no characters fills the rectangle with the background colour. That is
// why the colour is set first and stays set afterwards.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  ::SetBkColor(m_hDC, color);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  // cx and cy are a width and height; the right and bottom edges are exclusive.
  const RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft,
             bottomRight);
}

// The four strips do not overlap. With x=0, y=0, cx=4, cy=3, the top strip covers columns 0 to 2
// of row 0 and the left strip covers rows 0 to 1 of column 0. Column 3 of all three rows and the
// whole of row 2 take bottomRight, so the top-right and bottom-left corners get bottomRight.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
  FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

// Returns the previous position, or (0,0) if the call fails.
CPoint CDC::MoveTo(int x, int y) {
  POINT old{0, 0};
  ::MoveToEx(m_hDC, x, y, &old);
  return old;
}

// A null src is passed as a null context. BitBlt accepts that only for raster operations that read
// no source.
BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
  return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh,
                     DWORD rop) {
  return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
  return ::DrawText(m_hDC, text, text.GetLength(), rect, format);
}
int CDC::DrawText(LPCWSTR text, int count, LPRECT rect, UINT format) {
  return ::DrawText(m_hDC, text, count, rect, format);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx) {
  return ::ExtTextOut(m_hDC, x, y, options, rect, text, static_cast<UINT>(text.GetLength()), dx);
}
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCWSTR text, UINT count,
                     LPINT dx) {
  return ::ExtTextOut(m_hDC, x, y, options, rect, text, count, dx);
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
  return ::TextOut(m_hDC, x, y, text, text.GetLength());
}
BOOL CDC::TextOut(int x, int y, LPCWSTR text, int count) {
  return ::TextOut(m_hDC, x, y, text, count);
}

// s starts at zero, so a failed measurement yields a 0 by 0 size.
CSize CDC::GetTextExtent(const CString& text) const {
  return GetTextExtent(text, text.GetLength());
}
CSize CDC::GetTextExtent(LPCWSTR text, int count) const {
  SIZE s{0, 0};
  ::GetTextExtentPoint32(m_hDC, text, count, &s);
  return s;
}
