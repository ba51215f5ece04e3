// Fills, pens, rectangles, ellipses and single pixels.
#include "platform/gdi/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qm {

// The rectangle is in device pixels, right and bottom exclusive, and is first cut down to the
// clip. A rectangle that misses the clip draws nothing.
void FillClipped(Surface& s, const RECT& clip, RECT r, std::uint32_t pixel) {
  RECT c;
  if (!IntersectRect(&c, &clip, &r)) return;
  for (int y = c.top; y < c.bottom; ++y) std::fill(s.Row(y) + c.left, s.Row(y) + c.right, pixel);
}

// Inverts the colour bits and clears the top byte, so a second call restores any pixel whose top
// byte was zero.
void InvertClipped(Surface& s, const RECT& clip, RECT r) {
  RECT c;
  if (!IntersectRect(&c, &clip, &r)) return;
  for (int y = c.top; y < c.bottom; ++y) {
    std::uint32_t* row = s.Row(y);
    for (int x = c.left; x < c.right; ++x) row[x] = ~row[x] & kPixelRgbMask;
  }
}

namespace {

// Pixels of a dashed pen: this many on, then this many off.
constexpr int kDashOn = 6;
// At scale n both dash lengths are multiplied by n, so dashes keep their length in screen pixels.
constexpr int kDashOff = 3;

// A device-coordinate line from (x0, y0) up to, not including, (x1, y1).
// The pen is a square of its width in screen pixels. At a device scale n the
// line is traced in device pixels and stops n - 1 short, so that the squares
// cover what the screen pixels of the unscaled line would.
void DrawLine(DeviceContext& dc, int x0, int y0, int x1, int y1) {
  // Example at scale 2 with pen width 1: a line from device 0 to 10 stops at 9. Its squares start
  // at 0 through 8, each 2 wide, so they cover 0 to 9, which is screen pixels 0 to 4.
  PenObject* pen = dc.Pen();
  if (!pen || pen->style == PS_NULL) return;
  Surface& s = dc.surface();
  const RECT clip = dc.ClipRect();
  const std::uint32_t pixel = PixelFromColor(pen->color);
  const int n = dc.Scale();
  const int w = pen->width * n;
  // The square is offset by half the pen width in screen pixels. For pen width 3 at scale 2, half
  // is 2 and w is 6, so the square spans x - 2 to x + 4.
  const int half = pen->width / 2 * n;
  if (x1 != x0) x1 -= (x1 > x0 ? 1 : -1) * (n - 1);
  if (y1 != y0) y1 -= (y1 > y0 ? 1 : -1) * (n - 1);
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // Bresenham's error term with dy negative. Each step moves in x, in y or in both, until the
  // shortened end is reached, and that end itself is not drawn.
  int err = dx + dy;
  int step = 0;
  while (x0 != x1 || y0 != y1) {
    // A dash ends n - 1 steps early: its last square reaches to its end.
    const bool on = pen->style != PS_DASH || step % ((kDashOn + kDashOff) * n) < kDashOn * n - (n - 1);
    // Example at scale 2: the period is 18 steps and a square is drawn for steps 0 to 10. Those
    // eleven 2-wide squares cover 12 device pixels, 6 screen pixels, before 6 screen pixels of
    // gap.
    if (on) FillClipped(s, clip, RECT{x0 - half, y0 - half, x0 - half + w, y0 - half + w}, pixel);
    ++step;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

// A null brush, or one of style BS_NULL, draws nothing and gives pixel 0.
std::uint32_t BrushPixel(const BrushObject* b, bool* visible) {
  *visible = b && b->style != BS_NULL;
  return b ? PixelFromColor(b->color) : 0;
}

// Swaps the edges so that left ≤ right and top ≤ bottom in device pixels, whatever order the
// caller gave.
RECT DeviceRect(const DeviceContext& dc, long long l, long long t, long long r, long long b) {
  RECT d{dc.DevX(l), dc.DevY(t), dc.DevX(r), dc.DevY(b)};
  if (d.left > d.right) std::swap(d.left, d.right);
  if (d.top > d.bottom) std::swap(d.top, d.bottom);
  return d;
}

}  // namespace
}  // namespace qm

using namespace qm;

// Unlike the other calls here, the edges are mapped as given and not put in order first.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = LiveDC(hdc);
  BrushObject* b = LiveObject<BrushObject>(brush);
  if (!dc || !rect || !b) return 0;
  if (b->style == BS_NULL) return 1;
  FillClipped(dc->surface(), dc->ClipRect(),
              RECT{dc->DevX(rect->left), dc->DevY(rect->top), dc->DevX(rect->right),
                   dc->DevY(rect->bottom)},
              PixelFromColor(b->color));
  return 1;
}

// Draws each side as a band of n device pixels, one screen pixel wide at scale n, inside the
// rectangle's edges.
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = LiveDC(hdc);
  BrushObject* b = LiveObject<BrushObject>(brush);
  if (!dc || !rect || !b) return 0;
  if (b->style == BS_NULL || IsRectEmpty(rect)) return 1;
  const RECT d = DeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
  const RECT clip = dc->ClipRect();
  const std::uint32_t p = PixelFromColor(b->color);
  Surface& s = dc->surface();
  const int n = dc->Scale();
  FillClipped(s, clip, RECT{d.left, d.top, d.right, d.top + n}, p);
  FillClipped(s, clip, RECT{d.left, d.bottom - n, d.right, d.bottom}, p);
  FillClipped(s, clip, RECT{d.left, d.top, d.left + n, d.bottom}, p);
  FillClipped(s, clip, RECT{d.right - n, d.top, d.right, d.bottom}, p);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc || !rect) return FALSE;
  InvertClipped(dc->surface(), dc->ClipRect(),
                DeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom));
  return TRUE;
}

// An empty rectangle, after mapping to device pixels, draws nothing and still succeeds.
BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc || !rect) return FALSE;
  const RECT d = DeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
  if (IsRectEmpty(&d)) return TRUE;
  Surface& s = dc->surface();
  const RECT clip = dc->ClipRect();
  // A dotted frame drawn by inversion, so a second call removes it. Dots
  // are screen pixels: squares of the scale.
  const int n = dc->Scale();
  // The frame is laid out in screen pixels. Dots fall where x + y is even, a checkerboard, so
  // neighbouring dots on a side alternate.
  const RECT b{d.left / n, d.top / n, d.right / n, d.bottom / n};
  auto dot = [&](int x, int y) {
    if ((x + y) % 2 == 0) InvertClipped(s, clip, RECT{x * n, y * n, x * n + n, y * n + n});
  };
  // The bottom row and the right column are drawn only when they differ from the top row and left
  // column, so a one-pixel-high or one-pixel-wide frame is not inverted twice. Corners are covered
  // by the two rows.
  for (int x = b.left; x < b.right; ++x) { dot(x, b.top); if (b.bottom - 1 > b.top) dot(x, b.bottom - 1); }
  for (int y = b.top + 1; y < b.bottom - 1; ++y) { dot(b.left, y); if (b.right - 1 > b.left) dot(b.right - 1, y); }
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return FALSE;
  RECT d = DeviceRect(*dc, left, top, right, bottom);
  Surface& s = dc->surface();
  const RECT clip = dc->ClipRect();
  PenObject* pen = dc->Pen();
  const bool hasPen = pen && pen->style != PS_NULL;
  bool brushVisible;
  const std::uint32_t fill = BrushPixel(dc->Brush(), &brushVisible);
  const int n = dc->Scale();
  // With no pen the fill stops one screen pixel short on the right and bottom, n device pixels at
  // scale n.
  if (!hasPen) {
    if (brushVisible) FillClipped(s, clip, RECT{d.left, d.top, d.right - n, d.bottom - n}, fill);
    return TRUE;
  }
  // The pen width is capped at half the smaller side in screen pixels, and is at least 1. For
  // example, a 10 by 4 rectangle at scale 1 with pen width 5 gets w = 2.
  const int w = n * std::min<int>(pen->width,
                                  std::max<int>(1, std::min(d.right - d.left, d.bottom - d.top) / n / 2));
  // The interior is filled first, and then the four pen bands are drawn over the edge.
  if (brushVisible) FillClipped(s, clip, RECT{d.left + w, d.top + w, d.right - w, d.bottom - w}, fill);
  const std::uint32_t p = PixelFromColor(pen->color);
  FillClipped(s, clip, RECT{d.left, d.top, d.right, d.top + w}, p);
  FillClipped(s, clip, RECT{d.left, d.bottom - w, d.right, d.bottom}, p);
  FillClipped(s, clip, RECT{d.left, d.top, d.left + w, d.bottom}, p);
  FillClipped(s, clip, RECT{d.right - w, d.top, d.right, d.bottom}, p);
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return FALSE;
  const RECT d = DeviceRect(*dc, left, top, right, bottom);
  if (IsRectEmpty(&d)) return TRUE;
  Surface& s = dc->surface();
  const RECT clip = dc->ClipRect();
  PenObject* pen = dc->Pen();
  const int w = (pen && pen->style != PS_NULL) ? pen->width * dc->Scale() : 0;
  bool brushVisible;
  const std::uint32_t fill = BrushPixel(dc->Brush(), &brushVisible);
  const std::uint32_t line = pen ? PixelFromColor(pen->color) : 0;
  // Row by row: the span inside the outer ellipse, and inside it the span
  // inside the ellipse shrunk by the pen width.
  const double cx = (d.left + d.right) / 2.0, cy = (d.top + d.bottom) / 2.0;
  const double rx = (d.right - d.left) / 2.0, ry = (d.bottom - d.top) / 2.0;
  // Half the span of an ellipse with radii r1 and r2 at height dy from the centre, or -1 when the
  // row misses it or a radius is not positive.
  auto halfWidth = [](double r1, double r2, double dy) -> double {
    if (r1 <= 0 || r2 <= 0 || std::abs(dy) >= r2) return -1;
    return r1 * std::sqrt(1.0 - (dy * dy) / (r2 * r2));
  };
  // Only the rows inside the clip are traced.
  for (int y = std::max(d.top, clip.top); y < std::min(d.bottom, clip.bottom); ++y) {
    // Each row is sampled at its centre line. Example: for a 10-wide, 10-high rectangle from 0,
    // row 0 has dy = -4.5 and outer ≈ 2.18, so the span runs from pixel 3 up to 7.
    const double dy = y + 0.5 - cy;
    const double outer = halfWidth(rx, ry, dy);
    if (outer < 0) continue;
    const int x0 = static_cast<int>(std::lround(cx - outer));
    const int x1 = static_cast<int>(std::lround(cx + outer));
    // The inner ellipse has both radii reduced by the pen width. On rows where it is empty, the
    // whole span belongs to the outline.
    const double inner = halfWidth(rx - w, ry - w, dy);
    if (inner < 0) {
      FillClipped(s, clip, RECT{x0, y, x1, y + 1}, w ? line : fill);
      continue;
    }
    const int i0 = static_cast<int>(std::lround(cx - inner));
    const int i1 = static_cast<int>(std::lround(cx + inner));
    if (w) {
      FillClipped(s, clip, RECT{x0, y, i0, y + 1}, line);
      FillClipped(s, clip, RECT{i1, y, x1, y + 1}, line);
    }
    if (brushVisible) FillClipped(s, clip, RECT{i0, y, i1, y + 1}, fill);
  }
  return TRUE;
}

// The position is kept in logical coordinates and is converted to device pixels only when a line
// is drawn.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.position;
  dc->state.position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return FALSE;
  const POINT from = dc->state.position;
  // The end point itself is not drawn, and the current position moves to it.
  DrawLine(*dc, dc->DevX(from.x), dc->DevY(from.y), dc->DevX(x), dc->DevY(y));
  dc->state.position = POINT{x, y};
  return TRUE;
}

// Each segment leaves out its end, so shared corners are drawn once and the final point is not
// drawn. The current position is neither used nor changed.
BOOL Polyline(HDC hdc, const POINT* points, int count) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc || !points || count < 2) return FALSE;
  for (int i = 1; i < count; ++i) {
    DrawLine(*dc, dc->DevX(points[i - 1].x), dc->DevY(points[i - 1].y), dc->DevX(points[i].x),
             dc->DevY(points[i].y));
  }
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return static_cast<COLORREF>(CLR_INVALID);
  const POINT p{dc->DevX(x), dc->DevY(y)};
  const RECT clip = dc->ClipRect();
  if (!PtInRect(&clip, p)) return static_cast<COLORREF>(CLR_INVALID);
  const int n = dc->Scale();
  // Outside the clip the call gives CLR_INVALID. Inside, it sets the whole n by n square of device
  // pixels that one screen pixel covers.
  FillClipped(dc->surface(), clip, RECT{p.x, p.y, p.x + n, p.y + n}, PixelFromColor(color));
  return color & 0x00FFFFFFu;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return static_cast<COLORREF>(CLR_INVALID);
  const POINT p{dc->DevX(x), dc->DevY(y)};
  const RECT clip = dc->ClipRect();
  if (!PtInRect(&clip, p)) return static_cast<COLORREF>(CLR_INVALID);
  // Reads the top-left device pixel of the point's square.
  return ColorFromPixel(dc->surface().Pixel(p.x, p.y));
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return FALSE;
  // The far edge is summed in long long so that x + width cannot overflow int. A negative width or
  // height is reordered by DeviceRect.
  const RECT d = DeviceRect(*dc, x, y, static_cast<long long>(x) + width, static_cast<long long>(y) + height);
  Surface& s = dc->surface();
  const RECT clip = dc->ClipRect();
  // Only these four operations are supported; any other one draws nothing and returns FALSE.
  switch (rop) {
    case PATCOPY: {
      bool visible;
      const std::uint32_t p = BrushPixel(dc->Brush(), &visible);
      if (visible) FillClipped(s, clip, d, p);
      return TRUE;
    }
    case BLACKNESS: FillClipped(s, clip, d, 0); return TRUE;
    case WHITENESS: FillClipped(s, clip, d, kPixelRgbMask); return TRUE;
    case DSTINVERT: InvertClipped(s, clip, d); return TRUE;
    default: return FALSE;
  }
}
