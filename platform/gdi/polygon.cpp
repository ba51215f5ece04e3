// Filled polygons traced in device pixels, for shapes that must stay smooth
// when the screen is drawn at a device scale.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/raster.h"

namespace qm {

BOOL FillPolygon(HDC hdc, std::span<const PointF> points, COLORREF color) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc || points.size() < 3) return FALSE;
  const int n = dc->Scale();
  const POINT offset = dc->LogicalOffset();
  const double limit = kDeviceCoordinateLimit;
  std::vector<PointF> corners;
  corners.reserve(points.size());
  double top = limit, bottom = -limit;
  for (const PointF& p : points) {
    const PointF d{std::clamp((p.x + offset.x) * n, -limit, limit), std::clamp((p.y + offset.y) * n, -limit, limit)};
    top = std::min(top, d.y);
    bottom = std::max(bottom, d.y);
    corners.push_back(d);
  }
  Surface& s = dc->surface();
  const RECT clip = dc->ClipRect();
  const std::uint32_t pixel = PixelFromColor(color);
  const int first = std::max<int>(clip.top, static_cast<int>(std::floor(top)));
  const int last = std::min<int>(clip.bottom, static_cast<int>(std::ceil(bottom)));
  std::vector<double> crossings;
  for (int y = first; y < last; ++y) {
    // Where the row's centre line crosses the edges; an edge holds its
    // upper end and not its lower, so a corner on the line counts once.
    const double centre = y + 0.5;
    crossings.clear();
    for (size_t i = 0; i < corners.size(); ++i) {
      const PointF& a = corners[i];
      const PointF& b = corners[(i + 1) % corners.size()];
      if ((a.y <= centre && centre < b.y) || (b.y <= centre && centre < a.y)) {
        crossings.push_back(a.x + (centre - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    // Inside between each pair (even-odd): the pixels whose centres lie at
    // or right of the left crossing and left of the right one.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const int from = static_cast<int>(std::ceil(crossings[i] - 0.5));
      const int to = static_cast<int>(std::ceil(crossings[i + 1] - 0.5));
      FillClipped(s, clip, RECT{from, y, to, y + 1}, pixel);
    }
  }
  return TRUE;
}

}  // namespace qm
