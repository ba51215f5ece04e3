// Copies between device contexts: BitBlt and the averaging StretchBlt.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/raster.h"

namespace qm {
namespace {

// The source range [first, last) that target index i of `length` covers
// when `srcLength` source pixels from `srcStart` map onto it.
struct Span {
  // First source index covered, inclusive.
  int first;
  // End of the covered range, exclusive. After clamping, it may not exceed first, and callers then
  // skip that pixel.
  int last;
};

// Maps target index i to the source pixels it covers. Shrinking 10 pixels to 4 gives [0,2), [2,5),
// [5,7) and [7,10). Enlarging 2 pixels to 5 gives [0,1) three times, then [1,2) twice, because
// `last` is raised to at least first + 1. The products use long long so that i * srcLength cannot
// overflow int.
Span SpanOf(int i, int srcStart, int srcLength, int length, int srcLimit) {
  int first = srcStart + static_cast<int>(static_cast<long long>(i) * srcLength / length);
  int last = srcStart + static_cast<int>(static_cast<long long>(i + 1) * srcLength / length);
  last = std::max(last, first + 1);
  return Span{std::max(first, 0), std::min(last, srcLimit)};
}

// SRCPAINT, SRCAND and SRCINVERT are applied bitwise, and the XOR result is masked with
// kPixelRgbMask. Any other rop copies the source.
std::uint32_t Combine(DWORD rop, std::uint32_t s, std::uint32_t d) {
  switch (rop) {
    case SRCPAINT: return s | d;
    case SRCAND: return s & d;
    case SRCINVERT: return (s ^ d) & kPixelRgbMask;
    default: return s;
  }
}

}  // namespace

// Shrinks or enlarges with a box filter. Each target pixel inside the clip and the destination
// becomes the rounded mean of the source block its spans cover, combined with the old pixel by
// rop. An empty rectangle, or no overlap with the clip, draws nothing.
void StretchAverage(const Surface& src, const RECT& from, Surface& dst, const RECT& to,
                    const RECT& clip, DWORD rop) {
  const int dw = to.right - to.left, dh = to.bottom - to.top;
  const int sw = from.right - from.left, sh = from.bottom - from.top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  RECT target;
  if (!IntersectRect(&target, &to, &clip)) return;
  const RECT bounds{0, 0, dst.width(), dst.height()};
  if (!IntersectRect(&target, &target, &bounds)) return;
  // Only the target pixels inside the clip are computed.
  std::vector<Span> xs(static_cast<size_t>(target.right - target.left));
  // Column spans are the same for every row, so they are computed once.
  for (int x = target.left; x < target.right; ++x) {
    // Indexes are taken relative to to.left, not target.left, so clipping does not shift which
    // source pixels a column reads.
    xs[static_cast<size_t>(x - target.left)] = SpanOf(x - to.left, from.left, sw, dw, src.width());
  }
  for (int y = target.top; y < target.bottom; ++y) {
    const Span vy = SpanOf(y - to.top, from.top, sh, dh, src.height());
    // A row whose span was clamped away to nothing is left untouched.
    if (vy.first >= vy.last) continue;
    std::uint32_t* out = dst.Row(y);
    for (int x = target.left; x < target.right; ++x) {
      const Span vx = xs[static_cast<size_t>(x - target.left)];
      if (vx.first >= vx.last) continue;
      std::uint32_t r = 0, g = 0, b = 0;
      for (int sy = vy.first; sy < vy.last; ++sy) {
        const std::uint32_t* in = src.Row(sy);
        for (int sx = vx.first; sx < vx.last; ++sx) {
          const std::uint32_t p = in[sx];
          // The three 8-bit channels are summed separately, so the top byte of the source pixels
          // is dropped.
          r += (p >> 16) & 0xFF;
          g += (p >> 8) & 0xFF;
          b += p & 0xFF;
        }
      }
      // Counts the pixels in the block. For example, spans of 2 rows and 3 columns give n = 6.
      const std::uint32_t n = static_cast<std::uint32_t>((vy.last - vy.first) * (vx.last - vx.first));
      // Adding n / 2 rounds to nearest. With n = 6 and a red sum of 1000, the mean is (1000 + 3) /
      // 6 = 167. The result's top byte is zero.
      const std::uint32_t mean = (((r + n / 2) / n) << 16) | (((g + n / 2) / n) << 8) | ((b + n / 2) / n);
      out[x] = Combine(rop, mean, out[x]);
    }
  }
}

// Bilinear resize of the whole source onto the whole destination, with no clip and no raster
// operation. It does nothing if either surface is empty.
void StretchSmooth(const Surface& src, Surface& dst) {
  if (src.empty() || dst.empty()) return;
  // Source coordinates in 1/256 of a pixel, of each target pixel's centre.
  auto place = [](int i, int to, int from) {
    // Maps the centre of target pixel i to source units of 1/256 pixel, clamped to the first and
    // last source pixel. Going from 2 to 4 pixels gives -64 (clamped to 0), 64, 192 and 320
    // (clamped to 256).
    const long long at = ((2LL * i + 1) * from * 256) / (2LL * to) - 128;
    return std::clamp<long long>(at, 0, (from - 1) * 256LL);
  };
  // Column positions are shared by all rows, so they are computed once.
  std::vector<int> xs(static_cast<size_t>(dst.width()));
  for (int x = 0; x < dst.width(); ++x) xs[static_cast<size_t>(x)] = static_cast<int>(place(x, dst.width(), src.width()));
  // Red and blue are blended in one multiply. They sit 8 zero bits apart, and the weights sum to
  // 256, so each product stays below 65536 and never carries into the other channel. The top byte
  // is discarded.
  auto mix = [](std::uint32_t a, std::uint32_t b, unsigned t) {  // t of 256 towards b
    const std::uint32_t rb = ((a & 0xFF00FFu) * (256 - t) + (b & 0xFF00FFu) * t) >> 8;
    const std::uint32_t g = ((a & 0x00FF00u) * (256 - t) + (b & 0x00FF00u) * t) >> 8;
    return (rb & 0xFF00FFu) | (g & 0x00FF00u);
  };
  for (int y = 0; y < dst.height(); ++y) {
    const int sy = static_cast<int>(place(y, dst.height(), src.height()));
    const std::uint32_t* r0 = src.Row(sy >> 8);
    // The neighbour row is clamped to the last row, so the bottom edge repeats instead of reading
    // past the surface.
    const std::uint32_t* r1 = src.Row(std::min((sy >> 8) + 1, src.height() - 1));
    const unsigned ty = static_cast<unsigned>(sy & 0xFF);
    std::uint32_t* out = dst.Row(y);
    for (int x = 0; x < dst.width(); ++x) {
      const int sx = xs[static_cast<size_t>(x)];
      const int x0 = sx >> 8, x1 = std::min(x0 + 1, src.width() - 1);
      const unsigned tx = static_cast<unsigned>(sx & 0xFF);
      out[x] = mix(mix(r0[x0], r0[x1], tx), mix(r1[x0], r1[x1], tx), ty);
    }
  }
}

}  // namespace qm

using namespace qm;

namespace {

// These raster operations read no source, so BitBlt hands them to PatBlt and hdcSrc may be null
// for them.
bool PatternOnly(DWORD rop) {
  return rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT;
}

}  // namespace

BOOL BitBlt(HDC hdcDst, int x, int y, int width, int height, HDC hdcSrc, int sx, int sy,
            DWORD rop) {
  if (PatternOnly(rop)) return PatBlt(hdcDst, x, y, width, height, rop);
  // Any other operation is refused with FALSE.
  if (rop != SRCCOPY && rop != SRCPAINT && rop != SRCAND && rop != SRCINVERT) return FALSE;
  DeviceContext* dst = LiveDC(hdcDst);
  DeviceContext* src = LiveDC(hdcSrc);
  // An empty or negative size is refused.
  if (!dst || !src || width <= 0 || height <= 0) return FALSE;
  Surface& ds = dst->surface();
  Surface& ss = src->surface();
  const long long right = static_cast<long long>(x) + width, bottom = static_cast<long long>(y) + height;
  if (ss.scale() != ds.scale()) {
    // Pixels of another scale (a bitmap made from given pixels, say) are
    // brought to the target's as they are combined, only where the target
    // is drawn: enlarged by repeating, reduced by averaging.
    const RECT from{src->DevX(sx), src->DevY(sy), src->DevX(static_cast<long long>(sx) + width),
                    src->DevY(static_cast<long long>(sy) + height)};
    // Ends are computed from long long sums, so x + width cannot overflow int before conversion.
    const RECT to{dst->DevX(x), dst->DevY(y), dst->DevX(right), dst->DevY(bottom)};
    StretchAverage(ss, from, ds, to, dst->ClipRect(), rop);
    // Returns TRUE even when clipping left nothing to draw.
    return TRUE;
  }
  // Target rectangle clipped, then narrowed to what the source can supply.
  RECT to{dst->DevX(x), dst->DevY(y), dst->DevX(right), dst->DevY(bottom)};
  // Source = target + offset, both surfaces of one scale: the offset of two
  // points that lie on their surfaces is smaller than either surface.
  const int n = ds.scale();
  const POINT srcOrigin = src->LogicalOffset(), dstOrigin = dst->LogicalOffset();
  // The source-minus-target offset is found in logical units, including both contexts' logical
  // offsets, and then scaled to device pixels. For example, sx = 10, x = 4, equal origins and
  // scale 2 give offsetX = 12, so target column c reads source column c + 12.
  const long long offsetX = (static_cast<long long>(sx) - x + srcOrigin.x - dstOrigin.x) * n;
  const long long offsetY = (static_cast<long long>(sy) - y + srcOrigin.y - dstOrigin.y) * n;
  // Returns TRUE without drawing when either offset exceeds kDeviceCoordinateLimit. Otherwise both
  // fit the int casts below.
  if (std::abs(offsetX) > kDeviceCoordinateLimit || std::abs(offsetY) > kDeviceCoordinateLimit) return TRUE;
  const int offX = static_cast<int>(offsetX);
  const int offY = static_cast<int>(offsetY);
  const RECT clip = dst->ClipRect();
  // Target pixels whose source pixel lies on the source surface: column c is kept when 0 <= c +
  // offX < width.
  const RECT supply{-offX, -offY, ss.width() - offX, ss.height() - offY};
  // Nothing left to draw still counts as success.
  if (!IntersectRect(&to, &to, &clip) || !IntersectRect(&to, &to, &supply)) return TRUE;
  const int w = to.right - to.left;
  std::vector<std::uint32_t> temp;
  // When source and destination share a surface, the rows are copied out first. Overlapping
  // copies, such as moving an area down one row, then read original pixels rather than ones
  // already overwritten.
  const bool same = &ds == &ss;
  if (same) {
    temp.resize(static_cast<size_t>(w) * (to.bottom - to.top));
    for (int row = to.top; row < to.bottom; ++row) {
      // Each pixel is 4 bytes.
      std::memcpy(temp.data() + static_cast<size_t>(row - to.top) * w,
                  ss.Row(row + offY) + to.left + offX, static_cast<size_t>(w) * 4);
    }
  }
  for (int row = to.top; row < to.bottom; ++row) {
    const std::uint32_t* in = same ? temp.data() + static_cast<size_t>(row - to.top) * w
                                   : ss.Row(row + offY) + to.left + offX;
    std::uint32_t* out = ds.Row(row) + to.left;
    // SRCCOPY copies whole rows; the other operations combine pixel by pixel.
    if (rop == SRCCOPY) {
      std::memcpy(out, in, static_cast<size_t>(w) * 4);
    } else {
      for (int i = 0; i < w; ++i) out[i] = Combine(rop, in[i], out[i]);
    }
  }
  return TRUE;
}

// Equal sizes go to BitBlt and keep all its raster operations. Otherwise only SRCCOPY is accepted,
// and the pixels are averaged by StretchAverage rather than StretchSmooth.
BOOL StretchBlt(HDC hdcDst, int x, int y, int width, int height, HDC hdcSrc, int sx, int sy,
                int sw, int sh, DWORD rop) {
  if (width == sw && height == sh) return BitBlt(hdcDst, x, y, width, height, hdcSrc, sx, sy, rop);
  DeviceContext* dst = LiveDC(hdcDst);
  DeviceContext* src = LiveDC(hdcSrc);
  if (!dst || !src || rop != SRCCOPY) return FALSE;
  if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0) return FALSE;
  Surface& ds = dst->surface();
  const RECT to{dst->DevX(x), dst->DevY(y), dst->DevX(static_cast<long long>(x) + width),
                dst->DevY(static_cast<long long>(y) + height)};
  const RECT from{src->DevX(sx), src->DevY(sy), src->DevX(static_cast<long long>(sx) + sw),
                  src->DevY(static_cast<long long>(sy) + sh)};
  // When both contexts draw on one surface, the source is read from `copy` while ds is written, so
  // averages never include pixels written by this same call.
  if (&ds == &src->surface()) {
    const Surface copy = ds;
    StretchAverage(copy, from, ds, to, dst->ClipRect());
  } else {
    StretchAverage(src->surface(), from, ds, to, dst->ClipRect());
  }
  return TRUE;
}
