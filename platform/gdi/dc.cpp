// Device contexts: creation, selected objects, state, origin and clip.
#include "platform/gdi/dc.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace qm {
namespace {

// Addresses of every DeviceContext that exists. Entries are added by the constructor and removed
// by the destructor. LiveDC checks against this set before treating a handle as a context.
std::unordered_set<HDC>& LiveDCs() {
  static auto* set = new std::unordered_set<HDC>();
  return *set;
}

// A memory context starts with this 1 by 1 bitmap, shared by all.
HBITMAP DefaultBitmap() {
  // Built once on first use. Marking it stock lets Select accept it in several memory contexts at
  // once, because the one-context rule skips stock bitmaps.
  static HBITMAP bitmap = [] {
    auto b = std::make_unique<BitmapObject>();
    b->stock = true;
    b->surface = Surface(1, 1);
    return Register(std::move(b));
  }();
  return bitmap;
}

// Returns an empty rectangle at the origin when a and b do not overlap.
RECT Intersect(const RECT& a, const RECT& b) {
  RECT r;
  if (!IntersectRect(&r, &a, &b)) return RECT{0, 0, 0, 0};
  return r;
}

int g_deviceScale = 1;

}  // namespace

int DeviceScale() { return g_deviceScale; }
// Out-of-range scales are clamped, so 0 becomes 1 and anything above kMaxDeviceScale becomes
// kMaxDeviceScale.
void SetDeviceScale(int scale) { g_deviceScale = std::clamp(scale, 1, kMaxDeviceScale); }

DeviceContext::DeviceContext(Surface* target, POINT origin, const RECT& clip)
    : target_(target), origin_(origin), baseClip_(clip) {
  state.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  state.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  state.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  // The bitmap is set before scale_ is read, because a memory context's surface comes from its
  // selected bitmap.
  if (IsMemory()) state.bitmap = DefaultBitmap();
  scale_ = surface().scale();
  // Only after this does LiveDC accept the handle.
  LiveDCs().insert(this);
}

DeviceContext::~DeviceContext() {
  // Removed first, so LiveDC rejects the handle from here on.
  LiveDCs().erase(this);
  // Pointers returned by CDC::FromHandle for this context become invalid.
  ForgetTemporaryDC(this);
  NoteDeselected(state.font);
  NoteDeselected(state.brush);
  NoteDeselected(state.pen);
  if (state.bitmap) NoteDeselected(state.bitmap);
  // Levels saved and never restored let go of their objects too.
  for (const DcState& s : saved) {
    for (HGDIOBJ obj : {HGDIOBJ(s.font), HGDIOBJ(s.brush), HGDIOBJ(s.pen), HGDIOBJ(s.bitmap)}) {
      NoteDeselected(obj);
    }
  }
}

// A context made with a target draws on it. A memory context draws on its bitmap's surface, and if
// that bitmap no longer yields one it falls back to the default bitmap and updates scale_.
Surface& DeviceContext::surface() {
  if (target_) return *target_;
  Surface* s = SurfaceOfBitmap(state.bitmap);
  if (!s) {
    state.bitmap = DefaultBitmap();
    s = SurfaceOfBitmap(state.bitmap);
    scale_ = s->scale();
  }
  return *s;
}

// Returns the clip in device pixels. A memory context uses its whole surface and ignores
// baseClip_. Any other context uses the scaled base clip intersected with the surface. Either way,
// a clip set by IntersectClipRect narrows it further.
RECT DeviceContext::ClipRect() {
  Surface& s = surface();
  const RECT base{ToDevice(baseClip_.left, scale_), ToDevice(baseClip_.top, scale_),
                  ToDevice(baseClip_.right, scale_), ToDevice(baseClip_.bottom, scale_)};
  RECT r = IsMemory() ? RECT{0, 0, s.width(), s.height()}
                      : Intersect(base, RECT{0, 0, s.width(), s.height()});
  if (state.hasClip) r = Intersect(r, state.clip);
  return r;
}

// Clears the viewport origin and any IntersectClipRect clip, but keeps the selected objects,
// colours and saved levels.
void DeviceContext::Reset(POINT origin, const RECT& clip) {
  origin_ = origin;
  baseClip_ = clip;
  state.viewport = POINT{0, 0};
  state.hasClip = false;
}

// The slot is chosen by the object's dynamic type, and unknown types give nullptr. Reselecting the
// object already held returns it with no change.
HGDIOBJ DeviceContext::Select(HGDIOBJ obj) {
  HGDIOBJ* slot = nullptr;
  if (dynamic_cast<FontObject*>(obj)) slot = reinterpret_cast<HGDIOBJ*>(&state.font);
  else if (dynamic_cast<BrushObject*>(obj)) slot = reinterpret_cast<HGDIOBJ*>(&state.brush);
  else if (dynamic_cast<PenObject*>(obj)) slot = reinterpret_cast<HGDIOBJ*>(&state.pen);
  else if (auto* b = dynamic_cast<BitmapObject*>(obj)) {
    // A bitmap belongs to one memory context at a time.
    if (!IsMemory()) return nullptr;
    // Refuses a non-stock bitmap already selected elsewhere, unless it is this context's current
    // bitmap.
    if (b->selections > 0 && !b->stock && obj != state.bitmap) return nullptr;
    slot = reinterpret_cast<HGDIOBJ*>(&state.bitmap);
  }
  if (!slot) return nullptr;
  HGDIOBJ previous = *slot;
  if (previous == obj) return previous;
  // The new object is noted before the previous one is released, and the slot is updated in
  // between.
  NoteSelected(obj);
  // The previous object's handle is returned even if this frees it (it was
  // deleted while selected); the caller cannot use it any more.
  *slot = obj;
  NoteDeselected(previous);
  // Changing the bitmap changes this context's drawing surface.
  if (slot == reinterpret_cast<HGDIOBJ*>(&state.bitmap)) NoteSurfaceChanged();
  return previous;
}

// Brush and Pen return nullptr once the selected handle is no longer live, while Font falls back
// to the stock system font.
BrushObject* DeviceContext::Brush() const { return LiveObject<BrushObject>(state.brush); }
PenObject* DeviceContext::Pen() const { return LiveObject<PenObject>(state.pen); }
FontObject* DeviceContext::Font() const {
  FontObject* f = LiveObject<FontObject>(state.font);
  return f ? f : LiveObject<FontObject>(GetStockObject(SYSTEM_FONT));
}

size_t LiveDCCount() { return LiveDCs().size(); }

// HDC values are DeviceContext pointers. The cast happens only after the set lookup, so stale or
// foreign handles give nullptr.
DeviceContext* LiveDC(HDC hdc) {
  return (hdc && LiveDCs().count(hdc)) ? static_cast<DeviceContext*>(hdc) : nullptr;
}

// The context keeps a pointer to target, which must outlive it.
HDC CreateSurfaceDC(Surface& target, POINT origin, const RECT& clip) {
  return new DeviceContext(&target, origin, clip);
}

Surface* SurfaceOfDC(HDC hdc) {
  DeviceContext* dc = LiveDC(hdc);
  return dc ? &dc->surface() : nullptr;
}

// Only contexts with a target can be reset; memory contexts give FALSE.
BOOL ResetSurfaceDC(HDC hdc, POINT origin, const RECT& clip) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc || dc->IsMemory()) return FALSE;
  dc->Reset(origin, clip);
  return TRUE;
}

}  // namespace qm

using namespace qm;

// The given context is ignored. The new memory context's zero base clip is never used, since
// ClipRect uses the whole bitmap for memory contexts.
HDC CreateCompatibleDC(HDC) {
  return new DeviceContext(nullptr, POINT{0, 0}, RECT{0, 0, 0, 0});
}

// Unknown handles give FALSE. Deleting runs the destructor, which unregisters the context and
// releases its objects.
BOOL DeleteDC(HDC hdc) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return FALSE;
  delete dc;
  return TRUE;
}

// The answers ignore the context; unknown indexes give 0.
int GetDeviceCaps(HDC, int index) {
  switch (index) {
    case HORZRES: return kScreenWidth;
    case VERTRES: return kScreenHeight;
    case BITSPIXEL: return kBitsPerPixel;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX: return kLogPixelsX;
    case LOGPIXELSY: return kLogPixelsY;
    default: return 0;
  }
}

int SaveDC(HDC hdc) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return 0;
  // Saves a full copy of the state, including colours, viewport and clip.
  dc->saved.push_back(dc->state);
  for (HGDIOBJ obj : {HGDIOBJ(dc->state.font), HGDIOBJ(dc->state.brush),
                      HGDIOBJ(dc->state.pen), HGDIOBJ(dc->state.bitmap)}) {
    NoteSelected(obj);  // a saved state keeps its objects alive
  }
  // The new depth is returned: 1 after the first save.
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return FALSE;
  const int depth = static_cast<int>(dc->saved.size());
  // A negative level counts back from the newest save. With depth 3, -1 gives 3, -3 gives 1, and
  // -4 gives 0, which is refused, as is 0.
  const int target = level < 0 ? depth + level + 1 : level;
  if (target < 1 || target > depth) return FALSE;
  // Copied before the vector is shortened.
  DcState restored = dc->saved[target - 1];
  // Drop the newer saved levels and the one restored, letting go of the
  // objects they kept alive once the restored ones are selected again.
  std::vector<DcState> dropped(dc->saved.begin() + (target - 1), dc->saved.end());
  // Dropped levels, including the restored one, are released only after reselection. Their hold
  // keeps the restored objects alive until they are noted as selected again.
  dc->saved.resize(target - 1);
  // Notes the wanted object as selected before releasing the one it replaces. It does nothing if
  // they are the same.
  auto reselect = [](auto& slot, auto wanted) {
    if (slot == wanted) return;
    NoteSelected(wanted);
    NoteDeselected(std::exchange(slot, wanted));
  };
  DcState& now = dc->state;
  reselect(now.font, restored.font);
  reselect(now.brush, restored.brush);
  reselect(now.pen, restored.pen);
  // Only memory contexts switch bitmaps; any other context keeps its current bitmap slot.
  if (dc->IsMemory()) {
    reselect(now.bitmap, restored.bitmap);
    dc->NoteSurfaceChanged();
  }
  // The handles just reselected are copied into restored, so the assignment keeps them. Colours,
  // modes, viewport and clip come from the saved level.
  restored.font = now.font;
  restored.brush = now.brush;
  restored.pen = now.pen;
  restored.bitmap = now.bitmap;
  now = restored;
  for (const DcState& s : dropped) {
    for (HGDIOBJ obj : {HGDIOBJ(s.font), HGDIOBJ(s.brush), HGDIOBJ(s.pen), HGDIOBJ(s.bitmap)}) {
      NoteDeselected(obj);
    }
  }
  return TRUE;
}

// previous may be null. The new origin is stored as given.
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.viewport;
  dc->state.viewport = POINT{x, y};
  return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc || !origin) return FALSE;
  *origin = dc->state.viewport;
  return TRUE;
}

// Adds to the current origin and reports the old one if asked.
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.viewport;
  dc->state.viewport.x += dx;
  dc->state.viewport.y += dy;
  return TRUE;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return RGN_ERROR;
  // Converted to device pixels and intersected with the current clip, so the clip can only shrink.
  RECT wanted{dc->DevX(left), dc->DevY(top), dc->DevX(right), dc->DevY(bottom)};
  RECT now = dc->ClipRect();
  RECT r;
  if (!IntersectRect(&r, &now, &wanted)) r = RECT{0, 0, 0, 0};
  // An empty result still sets hasClip, so every later IntersectClipRect on this context stays
  // empty until a restore or reset.
  dc->state.hasClip = true;
  dc->state.clip = r;
  return IsRectEmpty(&r) ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC hdc, LPRECT rect) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc || !rect) return RGN_ERROR;
  RECT r = dc->ClipRect();
  POINT o = dc->LogicalOffset();
  if (IsRectEmpty(&r)) {
    SetRectEmpty(rect);
    return NULLREGION;
  }
  // The clip comes from logical rectangles, so it divides by the scale;
  // a surface whose device size does not is rounded outwards.
  const int n = dc->Scale();
  *rect = RECT{r.left / n - o.x, r.top / n - o.y, (r.right + n - 1) / n - o.x,
               (r.bottom + n - 1) / n - o.y};
  // With scale 2, a zero offset and device clip {3,4,9,10}, the result is {1,2,5,5}.
  return SIMPLEREGION;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc || !IsLiveObject(obj)) return nullptr;
  ObjectState* s = StateOf(obj);
  // StateOf may return null. Objects marked for deletion cannot be selected.
  if (s && s->deletePending) return nullptr;
  return dc->Select(obj);
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_FONT: return dc->state.font;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BITMAP: return dc->state.bitmap;
    default: return nullptr;
  }
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return static_cast<COLORREF>(CLR_INVALID);
  // Only the low 24 bits are kept. The previous colour is returned.
  return std::exchange(dc->state.textColor, color & 0x00FFFFFFu);
}

COLORREF GetTextColor(HDC hdc) {
  DeviceContext* dc = LiveDC(hdc);
  return dc ? dc->state.textColor : static_cast<COLORREF>(CLR_INVALID);
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return static_cast<COLORREF>(CLR_INVALID);
  return std::exchange(dc->state.bkColor, color & 0x00FFFFFFu);
}

COLORREF GetBkColor(HDC hdc) {
  DeviceContext* dc = LiveDC(hdc);
  return dc ? dc->state.bkColor : static_cast<COLORREF>(CLR_INVALID);
}

int SetBkMode(HDC hdc, int mode) {
  DeviceContext* dc = LiveDC(hdc);
  // An invalid mode returns 0 and leaves the mode unchanged.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->state.bkMode, mode);
}

int GetBkMode(HDC hdc) {
  DeviceContext* dc = LiveDC(hdc);
  return dc ? dc->state.bkMode : 0;
}

UINT SetTextAlign(HDC hdc, UINT align) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return 0;
  return std::exchange(dc->state.textAlign, align);
}

UINT GetTextAlign(HDC hdc) {
  DeviceContext* dc = LiveDC(hdc);
  return dc ? dc->state.textAlign : 0;
}
