// Brushes, pens, fonts and bitmaps: creation, stock objects, deletion and
// GetObject.
#include "platform/gdi/objects.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/gdi/font_engine.h"

namespace qm {
namespace {

// Owns every live object through its unique_ptr, keyed by the object's own address. Erasing an
// entry destroys the object. The table is never deleted, so it stays usable for the whole run.
std::unordered_map<HGDIOBJ, std::unique_ptr<HGDIOBJ__>>& LiveTable() {
  static auto* table = new std::unordered_map<HGDIOBJ, std::unique_ptr<HGDIOBJ__>>();
  return *table;
}

// The stock font: the dialog font, 8 points "System" at the screen's 96
// pixels per inch.
constexpr LONG kSystemFontHeight = -11;

// The face name is copied with its terminator, because std::end of the u"System" array includes
// the final zero.
LOGFONT SystemLogFont() {
  LOGFONT lf{};
  lf.lfHeight = kSystemFontHeight;
  lf.lfWeight = FW_NORMAL;
  lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  const char16_t name[] = u"System";
  std::copy(std::begin(name), std::end(name), lf.lfFaceName);
  return lf;
}

// Marks the object as stock: DeleteObject then leaves it alive, and LiveGdiObjectCount does not
// count it.
template <typename T>
T* MakeStock(std::unique_ptr<T> obj) {
  obj->stock = true;
  return Register(std::move(obj));
}

HBRUSH StockBrush(UINT style, COLORREF color) {
  auto b = std::make_unique<BrushObject>();
  b->style = style;
  b->color = color;
  return MakeStock(std::move(b));
}

HPEN StockPen(int style, COLORREF color) {
  auto p = std::make_unique<PenObject>();
  p->style = style;
  p->color = color;
  return MakeStock(std::move(p));
}

HFONT StockFont(const LOGFONT& lf) {
  auto f = std::make_unique<FontObject>();
  f->logFont = lf;
  return MakeStock(std::move(f));
}

}  // namespace

// Resolves the font on the first call and caches it, so later calls and ResolveFontFile reuse the
// same instance.
FontInstance& FontObject::Instance() {
  if (!instance) instance = FontInstance::ForLogFont(logFont);
  return *instance;
}

// Counts live objects that are not stock. An object without ObjectState counts as well, because
// the dynamic_cast gives null for it.
size_t LiveGdiObjectCount() {
  size_t n = 0;
  for (const auto& [handle, obj] : LiveTable()) {
    const ObjectState* s = dynamic_cast<const ObjectState*>(obj.get());
    n += !(s && s->stock);
  }
  return n;
}

bool IsLiveObject(HGDIOBJ obj) { return obj && LiveTable().count(obj) != 0; }

ObjectState* StateOf(HGDIOBJ obj) {
  return IsLiveObject(obj) ? dynamic_cast<ObjectState*>(obj) : nullptr;
}

// The handle is the object's address, so the key and the pointer handed back by Register are the
// same value.
void RegisterObject(std::unique_ptr<HGDIOBJ__> obj) {
  HGDIOBJ key = obj.get();
  LiveTable().emplace(key, std::move(obj));
}

// The temporary wrapper is forgotten before erase, which destroys the object the handle points at.
void FreeObject(HGDIOBJ obj) {
  ForgetTemporaryObject(obj);
  LiveTable().erase(obj);
}

void NoteSelected(HGDIOBJ obj) {
  if (ObjectState* s = StateOf(obj)) ++s->selections;
}

// The count never drops below zero. The last deselection of an object that DeleteObject marked
// pending frees it then.
void NoteDeselected(HGDIOBJ obj) {
  ObjectState* s = StateOf(obj);
  if (!s) return;
  if (s->selections > 0) --s->selections;
  if (s->selections == 0 && s->deletePending) FreeObject(obj);
}

Surface* SurfaceOfBitmap(HBITMAP bitmap) {
  BitmapObject* b = LiveObject<BitmapObject>(bitmap);
  return b ? &b->surface : nullptr;
}

HBITMAP CreateBitmapFromSurface(Surface&& pixels) {
  auto b = std::make_unique<BitmapObject>();
  b->surface = std::move(pixels);
  return Register(std::move(b));
}

// Returns false for a dead or non-font handle or a null out. Otherwise it resolves the font's
// instance on first use and copies out its file.
bool ResolveFontFile(HFONT font, FontFile* out) {
  FontObject* f = LiveObject<FontObject>(font);
  if (!f || !out) return false;
  *out = f->Instance().file();
  return true;
}

}  // namespace qm

using namespace qm;

HGDIOBJ GetStockObject(int index) {
  // Built once on the first call, in this order. Each slot's index is the stock constant named
  // beside it, and slots without a stock object hold nullptr.
  static HGDIOBJ stock[] = {
      StockBrush(BS_SOLID, RGB(255, 255, 255)),  // WHITE_BRUSH
      StockBrush(BS_SOLID, RGB(192, 192, 192)),  // LTGRAY_BRUSH
      StockBrush(BS_SOLID, RGB(128, 128, 128)),  // GRAY_BRUSH
      StockBrush(BS_SOLID, RGB(64, 64, 64)),     // DKGRAY_BRUSH
      StockBrush(BS_SOLID, RGB(0, 0, 0)),        // BLACK_BRUSH
      StockBrush(BS_NULL, 0),                    // NULL_BRUSH
      StockPen(PS_SOLID, RGB(255, 255, 255)),    // WHITE_PEN
      StockPen(PS_SOLID, RGB(0, 0, 0)),          // BLACK_PEN
      StockPen(PS_NULL, 0),                      // NULL_PEN
      nullptr, nullptr, nullptr, nullptr,
      StockFont(SystemLogFont()),                // SYSTEM_FONT
      nullptr, nullptr, nullptr,
      nullptr,                                   // DEFAULT_GUI_FONT: below
  };
  // DEFAULT_GUI_FONT is answered before the range check and gives the same handle as SYSTEM_FONT.
  static HGDIOBJ guiFont = stock[SYSTEM_FONT];
  if (index == DEFAULT_GUI_FONT) return guiFont;
  if (index < 0 || index >= static_cast<int>(std::size(stock))) return nullptr;
  return stock[index];
}

// Stock objects are never freed and still report success. An object that is still selected is only
// marked, and NoteDeselected frees it when its last selection ends.
BOOL DeleteObject(HGDIOBJ obj) {
  ObjectState* s = StateOf(obj);
  if (!s) return FALSE;
  if (s->stock) return TRUE;
  if (s->selections > 0) {
    s->deletePending = true;
    return TRUE;
  }
  FreeObject(obj);
  return TRUE;
}

// Gives 0 for dead handles and for live objects of none of the four kinds.
DWORD GetObjectType(HGDIOBJ obj) {
  if (!IsLiveObject(obj)) return 0;
  if (dynamic_cast<PenObject*>(obj)) return OBJ_PEN;
  if (dynamic_cast<BrushObject*>(obj)) return OBJ_BRUSH;
  if (dynamic_cast<FontObject*>(obj)) return OBJ_FONT;
  if (dynamic_cast<BitmapObject*>(obj)) return OBJ_BITMAP;
  return 0;
}

namespace {

// With no buffer it reports the size needed. A buffer smaller than the record gets nothing and 0.
// Otherwise the whole record is copied and its size returned.
template <typename T>
int CopyOut(const T& record, int size, LPVOID buffer) {
  if (!buffer) return static_cast<int>(sizeof(T));
  if (size < static_cast<int>(sizeof(T))) return 0;
  std::memcpy(buffer, &record, sizeof(T));
  return static_cast<int>(sizeof(T));
}

}  // namespace

int GetObject(HGDIOBJ obj, int size, LPVOID buffer) {
  if (!IsLiveObject(obj)) return 0;
  if (auto* f = dynamic_cast<FontObject*>(obj)) return CopyOut(f->logFont, size, buffer);
  if (auto* b = dynamic_cast<BrushObject*>(obj)) {
    // The brush record gets hatch 0.
    return CopyOut(LOGBRUSH{b->style, b->color, 0}, size, buffer);
  }
  if (auto* p = dynamic_cast<PenObject*>(obj)) {
    // The pen width travels in the x of the point; y is 0.
    return CopyOut(LOGPEN{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color}, size,
                   buffer);
  }
  if (auto* b = dynamic_cast<BitmapObject*>(obj)) {
    BITMAP bm{};
    bm.bmWidth = b->surface.screenWidth();
    bm.bmHeight = b->surface.screenHeight();
    bm.bmWidthBytes = b->surface.stride();
    bm.bmPlanes = 1;
    bm.bmBitsPixel = kBitsPerPixel;
    // bmBits points into the bitmap's own surface, so it is usable only while the bitmap is live.
    bm.bmBits = b->surface.data();
    return CopyOut(bm, size, buffer);
  }
  return 0;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_unique<BrushObject>();
  // The top byte of the colour is cleared, so only the red, green and blue bytes are kept.
  b->color = color & 0x00FFFFFFu;
  return Register(std::move(b));
}

HPEN CreatePen(int style, int width, COLORREF color) {
  // Only these three styles are accepted. A width below 1, including 0 or negative, becomes 1.
  if (style != PS_SOLID && style != PS_NULL && style != PS_DASH) return nullptr;
  auto p = std::make_unique<PenObject>();
  p->style = style;
  p->width = std::max(width, 1);
  p->color = color & 0x00FFFFFFu;
  return Register(std::move(p));
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  // Heights of either sign up to kMaxFontHeight are accepted. The last face-name slot is zeroed so
  // the name always ends inside the array.
  if (!font || font->lfHeight < -kMaxFontHeight || font->lfHeight > kMaxFontHeight) return nullptr;
  auto f = std::make_unique<FontObject>();
  f->logFont = *font;
  f->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  return Register(std::move(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                 DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                 DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                 LPCWSTR face) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // Copies at most LF_FACESIZE - 1 characters and stops at the face's terminator. The slots after
  // it keep the zeros from lf{}.
  for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return CreateFontIndirect(&lf);
}

namespace {
// Larger bitmaps are refused rather than allocated.
constexpr long long kMaxBitmapPixels = 16384LL * 16384LL;

// The product is taken in long long so that large sides cannot overflow int. The limit is 16384
// squared, 268435456 pixels.
bool SizeAcceptable(int width, int height) {
  return width > 0 && height > 0 &&
         static_cast<long long>(width) * height <= kMaxBitmapPixels;
}
}  // namespace

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  if (!SizeAcceptable(width, height)) return nullptr;
  const int scale = DeviceScale();
  // The size is tested again in device pixels. At scale 2 a 10000 by 10000 bitmap passes the first
  // test with 10^8 pixels, but as 20000 by 20000 it has 4×10^8 and is refused.
  if (!SizeAcceptable(width * scale, height * scale)) return nullptr;
  return CreateBitmapFromSurface(Surface::Scaled(width, height, scale));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (!SizeAcceptable(width, height) || planes != 1) return nullptr;
  if (bitsPerPixel != 32 && bitsPerPixel != 24) return nullptr;
  Surface s(width, height);
  if (bits) {
    const auto* src = static_cast<const std::uint8_t*>(bits);
    for (int y = 0; y < height; ++y) {
      std::uint32_t* row = s.Row(y);
      if (bitsPerPixel == 32) {
        // 32-bit rows are read tightly packed, 4 × width bytes each, and the top byte of every
        // pixel is then cleared.
        std::memcpy(row, src + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
        for (int x = 0; x < width; ++x) row[x] &= kPixelRgbMask;
      } else {
        // 24-bit rows are padded to an even byte count. For example, width 3 gives 9 bytes, read
        // as rows of 10.
        const size_t rowBytes = (static_cast<size_t>(width) * 3 + 1) & ~size_t{1};
        const std::uint8_t* p = src + rowBytes * y;
        for (int x = 0; x < width; ++x, p += 3) {
          // The third byte of each triple goes to bits 16 to 23 and the first to bits 0 to 7.
          row[x] = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
        }
      }
    }
  }
  return CreateBitmapFromSurface(std::move(s));
}
