// Measuring and drawing one run of text in one font, for ExtTextOut and
// DrawText.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/font_engine.h"

namespace qm {

// The font selected into `dc` (the stock font when none is valid).
FontInstance& SelectedFont(DeviceContext& dc);

// Width in pixels of `count` UTF-16 units: advances added, no kerning.
int MeasureRun(FontInstance& font, const WCHAR* text, int count);

// Draws glyphs with the pen starting at device point (x, baseline), in
// `color`, clipped to `clip`; `dx` (optional) replaces the advances. Adds
// the underline and strike-out the font asks for. Returns the run's width
// in screen pixels. At the surface's scale n each glyph is rendered n times
// as large and placed at n times its place in the unscaled run, so the run
// has exactly n times its measured width.
int DrawRun(Surface& s, const RECT& clip, FontInstance& font, int x, int baseline,
            const WCHAR* text, int count, const INT* dx, std::uint32_t color);

}  // namespace qm
