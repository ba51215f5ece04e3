// Text measuring and output: GetTextExtentExPoint, GetTextMetrics,
// ExtTextOut and TextOut.
#include <algorithm>

#include "platform/base/cstring.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/text_run.h"

namespace qm {

FontInstance& SelectedFont(DeviceContext& dc) { return dc.Font()->Instance(); }

int MeasureRun(FontInstance& font, const WCHAR* text, int count) {
  int width = 0;
  for (int i = 0; i < count;) {
    char32_t ch;
    // DecodeUtf16 returns how many units it consumed, so a surrogate pair moves i by two but adds
    // only one advance.
    i += DecodeUtf16(text + i, count - i, &ch);
    width += font.Advance(ch);
  }
  return width;
}

namespace {

// Draws only where the glyph box at (x, y) overlaps clip. Each row of the glyph's coverage is
// g.width bytes.
void BlitGlyph(Surface& s, const RECT& clip, const Glyph& g, int x, int y, std::uint32_t color) {
  const int x0 = std::max<int>(x, clip.left), x1 = std::min<int>(x + g.width, clip.right);
  const int y0 = std::max<int>(y, clip.top), y1 = std::min<int>(y + g.height, clip.bottom);
  for (int row = y0; row < y1; ++row) {
    // The pointer is shifted back by x so that cov[col] reads glyph column col - x. With x = 10
    // and col = 12, it reads column 2.
    const std::uint8_t* cov = g.coverage.data() + static_cast<size_t>(row - y) * g.width - x;
    std::uint32_t* out = s.Row(row);
    for (int col = x0; col < x1; ++col) {
      const unsigned a = cov[col];
      // Pixels with zero coverage are left untouched.
      if (a) out[col] = Blend(out[col], color, a);
    }
  }
}

}  // namespace

int DrawRun(Surface& s, const RECT& clip, FontInstance& font, int x, int baseline,
            const WCHAR* text, int count, const INT* dx, std::uint32_t color) {
  const int n = s.scale();
  // Glyphs come from the font rendered n times as large.
  FontInstance& device = font.AtScale(n);
  int pen = x;
  for (int i = 0; i < count;) {
    char32_t ch;
    const int units = DecodeUtf16(text + i, count - i, &ch);
    const Glyph& g = device.Rendered(ch);
    if (g.width > 0) BlitGlyph(s, clip, g, pen + g.left, baseline - g.top, color);
    if (dx) {
      // dx entries are in screen pixels, one per UTF-16 unit, and are multiplied by n.
      for (int k = 0; k < units; ++k) pen += dx[i + k] * n;
    } else {
      // Above scale 1, the unscaled advance times n is used instead of the rendered advance, so
      // the run keeps exactly n times its measured width.
      pen += (n == 1 ? g.advance : font.Advance(ch) * n);
    }
    i += units;
  }
  if (font.underline()) {
    // The underline spans from the start of the run to the final pen, offset below the baseline by
    // the font's screen-pixel values times n.
    FillClipped(s, clip,
                RECT{x, baseline + font.underlinePosition() * n, pen,
                     baseline + (font.underlinePosition() + font.underlineThickness()) * n},
                color);
  }
  if (font.strikeOut()) {
    // Top is position above the baseline and bottom is top plus thickness. With position 4,
    // thickness 1 and n = 2, the stroke covers baseline-8 up to baseline-6.
    FillClipped(s, clip,
                RECT{x, baseline - font.strikeOutPosition() * n, pen,
                     baseline + (font.strikeOutThickness() - font.strikeOutPosition()) * n},
                color);
  }
  // Converted back to screen pixels.
  return (pen - x) / n;
}

}  // namespace qm

using namespace qm;


BOOL GetTextExtentExPoint(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx,
                          LPSIZE size) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc || count < 0 || (count > 0 && !text)) return FALSE;
  FontInstance& font = SelectedFont(*dc);
  // The limit applies only when the caller asks for fit and gives a non-negative maxExtent;
  // GetTextExtentPoint32 passes neither.
  const bool limited = fit && maxExtent >= 0;
  int extent = 0;
  int fitted = 0;
  bool stopped = false;
  for (int i = 0; i < count;) {
    char32_t ch;
    const int units = DecodeUtf16(text + i, count - i, &ch);
    const int next = extent + font.Advance(ch);
    // Characters past the limit still count toward the size.
    if (limited && next > maxExtent) stopped = true;
    // With advances 5 and 6 and maxExtent 10, fitted becomes 1 and dx[0] becomes 5. The size still
    // becomes 11. Both units of a pair get the same cumulative value.
    if (!stopped) {
      fitted = i + units;
      if (dx) std::fill(dx + i, dx + i + units, next);
    }
    extent = next;
    i += units;
  }
  if (fit) *fit = fitted;
  // The height is always tmHeight, even for empty text.
  if (size) *size = SIZE{extent, font.metrics().tmHeight};
  return TRUE;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
  return GetTextExtentExPoint(hdc, text, count, -1, nullptr, nullptr, size);
}

BOOL GetTextExtentPoint(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
  return GetTextExtentPoint32(hdc, text, count, size);
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc || !metrics) return FALSE;
  *metrics = SelectedFont(*dc).metrics();
  return TRUE;
}

int GetTextFace(HDC hdc, int count, LPWSTR face) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return 0;
  const WCHAR* name = dc->Font()->logFont.lfFaceName;
  std::u16string text(name, std::find(name, name + LF_FACESIZE, 0));
  if (text.empty()) text = SelectedFont(*dc).familyName();
  // A null buffer asks for the needed size, which counts the terminator.
  if (!face) return static_cast<int>(text.size()) + 1;
  if (count <= 0) return 0;
  // The name is truncated to count-1 characters, and the return leaves out the terminator:
  // "Tahoma" with count 4 gives "Tah" and returns 3.
  const int n = std::min<int>(count - 1, static_cast<int>(text.size()));
  std::copy(text.begin(), text.begin() + n, face);
  face[n] = 0;
  return n;
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                const INT* dx) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc || (count > 0 && !text)) return FALSE;
  Surface& s = dc->surface();
  RECT clip = dc->ClipRect();
  RECT devRect{};
  if (rect) {
    devRect = dc->DevRect(*rect);
    // The opaque box is filled even when count is 0.
    if (options & ETO_OPAQUE) FillClipped(s, clip, devRect, PixelFromColor(dc->state.bkColor));
    if (options & ETO_CLIPPED) {
      // If the rectangle misses the clip, nothing is drawn, but the call still succeeds.
      if (!IntersectRect(&clip, &clip, &devRect)) return TRUE;
    }
  }
  if (count == 0) return TRUE;
  FontInstance& font = SelectedFont(*dc);
  const TEXTMETRIC& tm = font.metrics();
  const int n = static_cast<int>(count);
  int width = 0;
  if (dx) {
    for (int i = 0; i < n; ++i) width += dx[i];
  } else {
    width = MeasureRun(font, text, n);
  }
  int left = x;
  int top = y;
  const UINT align = dc->state.textAlign;
  // TA_CENTER shares a bit with TA_RIGHT, and TA_BASELINE shares one with TA_BOTTOM, so the
  // combined values are compared exactly first.
  if ((align & TA_CENTER) == TA_CENTER) left -= width / 2;
  else if (align & TA_RIGHT) left -= width;
  // With y = 100, ascent 12 and baseline alignment, top becomes 88.
  if ((align & TA_BASELINE) == TA_BASELINE) top -= tm.tmAscent;
  else if (align & TA_BOTTOM) top -= tm.tmHeight;
  if (dc->state.bkMode == OPAQUE) {
    FillClipped(s, clip, dc->DevRect(RECT{left, top, left + width, top + tm.tmHeight}),
                PixelFromColor(dc->state.bkColor));
  }
  // The baseline in logical coordinates is top plus ascent.
  DrawRun(s, clip, font, dc->DevX(left), dc->DevY(top + tm.tmAscent), text, n, dx,
          PixelFromColor(dc->state.textColor));
  return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCWSTR text, int count) {
  // This check comes before the cast to UINT, which would turn a negative count into a huge one.
  if (count < 0) return FALSE;
  return ExtTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}
