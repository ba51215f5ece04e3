/*
 * GDI drawing and measuring helpers for the platform's windows. Each drawing call creates the pen
 * or brush it needs, selects it, restores the previous selection and deletes the object, so the
 * caller's DC comes back unchanged. Measuring uses a temporary memory DC, so no window DC is
 * needed. ShellFont creates each of its two fonts once and keeps it for the life of the program.
 */
#include "platform/ui/window/paint_util.h"

#include <string>
#include <vector>

#include "platform/ui/window/theme.h"

namespace qm {

void FillSolid(HDC hdc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(hdc, &rect, brush);
  DeleteObject(brush);
}

void Line(HDC hdc, int x1, int y1, int x2, int y2, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(hdc, pen);
  MoveToEx(hdc, x1, y1, nullptr);
  LineTo(hdc, x2, y2);
  SelectObject(hdc, old);
  DeleteObject(pen);
}

void FrameSolid(HDC hdc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FrameRect(hdc, &rect, brush);
  DeleteObject(brush);
}

void FillArrowHead(HDC hdc, POINT tip, Pointing way, int rows, COLORREF color) {
  // In the arrow's own terms: `along` from the tip's outer edge back to the
  // base, `across` from the edge of the tip's pixel. Row k then spans a
  // half-width between k and k + 1/2 around the tip's centre, so its centre
  // samples are the 2k + 1 pixels named.
  const double half = rows - 0.5;
  // With rows = 4 pointing right from tip (x, y): half = 3.5, and the corners become (x + 1, y +
  // 0.5), (x - 3, y - 3) and (x - 3, y + 4). The base column therefore covers y - 3 to y + 3,
  // which is 7 = 2 * 3 + 1 pixels.
  const PointF corners[3] = {{0, 0.5}, {static_cast<double>(rows), 0.5 - half},
                             {static_cast<double>(rows), 0.5 + half}};
  PointF shape[3];
  for (int i = 0; i < 3; ++i) {
    const double along = corners[i].x, across = corners[i].y;
    switch (way) {
      case Pointing::kUp: shape[i] = {tip.x + across, tip.y + along}; break;
      // Pointing down or right flips `along`, so the tip's outer edge is the far side of its pixel
      // (tip + 1).
      case Pointing::kDown: shape[i] = {tip.x + across, tip.y + 1 - along}; break;
      case Pointing::kLeft: shape[i] = {tip.x + along, tip.y + across}; break;
      case Pointing::kRight: shape[i] = {tip.x + 1 - along, tip.y + across}; break;
    }
  }
  FillPolygon(hdc, shape, color);
}

void FillShape(HDC hdc, POINT origin, std::initializer_list<PointF> points, COLORREF color) {
  // The points may be fractional and are shifted by the origin before filling.
  std::vector<PointF> placed;
  placed.reserve(points.size());
  for (const PointF& p : points) placed.push_back(PointF{origin.x + p.x, origin.y + p.y});
  FillPolygon(hdc, placed, color);
}

void DrawLabel(HDC hdc, std::u16string_view text, RECT rect, UINT format, HFONT font,
               COLORREF color) {
  std::u16string copy(text);
  HGDIOBJ oldFont = SelectObject(hdc, font);
  const int oldMode = SetBkMode(hdc, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(hdc, color);
  // DT_NOPREFIX is always added, so an '&' in the text is drawn as itself and is not taken as an
  // underline marker.
  DrawText(hdc, copy.c_str(), static_cast<int>(copy.size()), &rect, format | DT_NOPREFIX);
  SetTextColor(hdc, oldColor);
  SetBkMode(hdc, oldMode);
  SelectObject(hdc, oldFont);
}

int TextWidth(HFONT font, std::u16string_view text) {
  // Measures in a memory DC compatible with the screen; if measuring fails, the zero-initialised
  // size gives 0.
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(hdc, font);
  SIZE size{0, 0};
  GetTextExtentPoint32(hdc, text.data(), static_cast<int>(text.size()), &size);
  SelectObject(hdc, old);
  DeleteDC(hdc);
  return size.cx;
}

HFONT ShellFont(bool bold) {
  static HFONT regular = nullptr;
  static HFONT strong = nullptr;
  // Each weight has its own cached handle, created on first request from the theme's height and
  // face.
  HFONT& font = bold ? strong : regular;
  if (!font) {
    LOGFONT lf{};
    lf.lfHeight = bold ? theme::kCaptionFontHeight : theme::kShellFontHeight;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    const char16_t* face = theme::kShellFace;
    // Copies at most LF_FACESIZE - 1 characters; the zero-initialised LOGFONT supplies the
    // terminator.
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    font = CreateFontIndirect(&lf);
  }
  return font;
}

int LineHeight(HFONT font) {
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(hdc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  SelectObject(hdc, old);
  DeleteDC(hdc);
  // Returns 0 if GetTextMetrics fails, because tm is zero-initialised.
  return tm.tmHeight;
}

}  // namespace qm
