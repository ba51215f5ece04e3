// Small drawing helpers for the platform's own windows.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/gdi/gdi.h"

namespace qm {

void FillSolid(HDC hdc, const RECT& rect, COLORREF color);
// A one-pixel line from (x1, y1) up to, not including, (x2, y2).
void Line(HDC hdc, int x1, int y1, int x2, int y2, COLORREF color);
void FrameSolid(HDC hdc, const RECT& rect, COLORREF color);

// Small solid shapes, filled at the device's resolution, so that they keep
// their outline at every device scale; at scale 1 they are the pixels named.
enum class Pointing { kUp, kDown, kLeft, kRight };
// An arrow head pointing `way` whose tip is the pixel `tip`: `rows` rows
// (columns, pointing sideways) from the tip back, the k-th from the tip
// 2k + 1 pixels long, centred on the tip.
void FillArrowHead(HDC hdc, POINT tip, Pointing way, int rows, COLORREF color);
// The polygon through `points`, placed with (0, 0) at `origin`.
void FillShape(HDC hdc, POINT origin, std::initializer_list<PointF> points, COLORREF color);
// Draws text in `color` with `font`, transparent, with DrawText's format.
void DrawLabel(HDC hdc, std::u16string_view text, RECT rect, UINT format, HFONT font,
               COLORREF color);
int TextWidth(HFONT font, std::u16string_view text);

// The font of the shell (menus, bars): regular or bold; shared, never deleted.
HFONT ShellFont(bool bold = false);

// The height of a line of text in `font` (its tmHeight).
int LineHeight(HFONT font);

}  // namespace qm
