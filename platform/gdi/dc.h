// The device context behind an HDC: where it draws, its selected objects,
// colours, modes, origin and clip.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/gdi/objects.h"

namespace qm {

// Device coordinates beyond this, either way, lie off every surface; the sum
// or difference of two of them still fits in an int.
inline constexpr int kDeviceCoordinateLimit = 1 << 29;

// `logical` times `scale`, clamped to +-kDeviceCoordinateLimit.
inline int ToDevice(long long logical, int scale) {
  return static_cast<int>(std::clamp<long long>(logical * scale, -kDeviceCoordinateLimit, kDeviceCoordinateLimit));
}

struct DcState {
  HFONT font = nullptr;
  HBRUSH brush = nullptr;
  HPEN pen = nullptr;
  HBITMAP bitmap = nullptr;  // memory contexts only
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_TOP | TA_LEFT;
  POINT viewport{0, 0};
  POINT position{0, 0};  // current position for LineTo, logical
  bool hasClip = false;
  RECT clip{0, 0, 0, 0};  // extra clip, surface coordinates
};

class DeviceContext : public HDC__ {
 public:
  // A memory context (target null) or one drawing on `target`.
  DeviceContext(Surface* target, POINT origin, const RECT& clip);
  ~DeviceContext() override;

  bool IsMemory() const { return target_ == nullptr; }
  Surface& surface();
  // Device pixels per logical pixel: the surface's scale.
  int Scale() const { return scale_; }
  // Device coordinates (the surface's own pixels) of a logical point,
  // computed wide and held within +-kDeviceCoordinateLimit (far outside any
  // surface), so that a coordinate near the end of int neither wraps round
  // onto the surface nor makes a covering rectangle empty.
  int DevX(long long x) const { return ToDevice(x + origin_.x + state.viewport.x, scale_); }
  int DevY(long long y) const { return ToDevice(y + origin_.y + state.viewport.y, scale_); }
  RECT DevRect(const RECT& r) const { return RECT{DevX(r.left), DevY(r.top), DevX(r.right), DevY(r.bottom)}; }
  POINT LogicalOffset() const { return POINT{origin_.x + state.viewport.x, origin_.y + state.viewport.y}; }
  // The rectangle drawing may touch, device coordinates (maybe empty).
  RECT ClipRect();
  void Reset(POINT origin, const RECT& clip);

  HGDIOBJ Select(HGDIOBJ obj);
  // A memory context's bitmap changed: its scale follows.
  void NoteSurfaceChanged() { scale_ = surface().scale(); }
  BrushObject* Brush() const;
  PenObject* Pen() const;
  FontObject* Font() const;

  DcState state;
  std::vector<DcState> saved;

 private:
  Surface* target_;
  POINT origin_;
  RECT baseClip_;  // screen pixels of the surface
  int scale_ = 1;
};

// The live context behind `hdc`, or null.
DeviceContext* LiveDC(HDC hdc);

}  // namespace qm
