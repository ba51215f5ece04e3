/*
 * Converts between screen points and the turned, scaled and centred picture of the screen on a
 * display. TurnedPointOfScreen maps screen points onto the turned screen, and ScreenPointOfTurned
 * is its inverse in device pixels. TurnedRect applies the forward map to two corner pixels.
 * Fitting picks a whole scale and the offsets, and ScreenPointAt undoes offset, scale and turn to
 * find the screen point under a display point.
 */
#include "platform/backend/screen_placement.h"

#include <algorithm>
#include <string>

#include "platform/gdi/surface.h"

namespace qm {

namespace {

// Rounds towards minus infinity, so that the pixel left of 0 is -1.
LONG FloorDiv(LONG value, LONG divisor) {
  // FloorDiv(-1, 3) gives -((1 + 2) / 3) = -1. Plain division would give 0 and count the border
  // pixel left of the screen as column 0.
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

}  // namespace

std::optional<Rotation> ParseRotation(const char* text) {
  if (text == nullptr) return std::nullopt;
  for (Rotation r : {Rotation::k0, Rotation::k90, Rotation::k180, Rotation::k270}) {
    // Compares against the enum's decimal text, so "90" matches but "090" or " 90" do not.
    if (std::to_string(static_cast<int>(r)) == text) return r;
  }
  return std::nullopt;
}

SIZE TurnedSize(Rotation rotation) {
  const bool sideways = rotation == Rotation::k90 || rotation == Rotation::k270;
  return sideways ? SIZE{kScreenHeight, kScreenWidth} : SIZE{kScreenWidth, kScreenHeight};
}

POINT TurnedPointOfScreen(Rotation rotation, POINT p) {
  switch (rotation) {
    case Rotation::k0: return p;
    // For example, screen point (0, 0) becomes (319, 0), the top right of the 320-wide turned
    // screen.
    case Rotation::k90: return POINT{kScreenHeight - 1 - p.y, p.x};  // the top along the right edge
    case Rotation::k180: return POINT{kScreenWidth - 1 - p.x, kScreenHeight - 1 - p.y};
    case Rotation::k270: return POINT{p.y, kScreenWidth - 1 - p.x};  // the top along the left edge
  }
  return p;
}

POINT ScreenPointOfTurned(Rotation rotation, POINT t, int deviceScale) {
  const LONG width = kScreenWidth * deviceScale, height = kScreenHeight * deviceScale;
  switch (rotation) {
    case Rotation::k0: return t;
    // This is the inverse of the k90 case above: turned (319, 0) at scale 1 gives back (0, 0).
    case Rotation::k90: return POINT{t.y, height - 1 - t.x};
    case Rotation::k180: return POINT{width - 1 - t.x, height - 1 - t.y};
    case Rotation::k270: return POINT{width - 1 - t.y, t.x};
  }
  return t;
}

RECT TurnedRect(Rotation rotation, const RECT& r) {
  // An empty or inverted rectangle turns into an empty one.
  if (r.right <= r.left || r.bottom <= r.top) return RECT{0, 0, 0, 0};
  // The turned corners of the first and the last pixel span the rectangle.
  const POINT a = TurnedPointOfScreen(rotation, POINT{r.left, r.top});
  const POINT b = TurnedPointOfScreen(rotation, POINT{r.right - 1, r.bottom - 1});
  // The corners are pixels and right and bottom are exclusive, hence the + 1.
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

ScreenPlacement ScreenPlacement::Fitting(int width, int height, Rotation rotation) {
  const SIZE turned = TurnedSize(rotation);
  ScreenPlacement p;
  p.rotation = rotation;
  // For an 800x600 area upright, the scale is min(3, 1) = 1, left is 280 and top is 140. An area
  // smaller than the screen still gets 1, with offsets clamped to 0.
  p.scale = std::max(1, std::min(width / static_cast<int>(turned.cx), height / static_cast<int>(turned.cy)));
  p.left = std::max(0, (width - static_cast<int>(turned.cx) * p.scale) / 2);
  p.top = std::max(0, (height - static_cast<int>(turned.cy) * p.scale) / 2);
  return p;
}

POINT ScreenPlacement::ScreenPointAt(int x, int y) const {
  return ScreenPointOfTurned(rotation, POINT{FloorDiv(x - left, scale), FloorDiv(y - top, scale)});
}

bool ScreenPlacement::ShowsScreenAt(int x, int y) const {
  const POINT p = ScreenPointAt(x, y);
  // Border pixels map to points below 0 or past the screen's size, so they fail here.
  return p.x >= 0 && p.y >= 0 && p.x < kScreenWidth && p.y < kScreenHeight;
}

}  // namespace qm
