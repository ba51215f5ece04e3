// Pixel-level helpers shared by the drawing calls. Rectangles here are in
// surface coordinates and already clipped by the caller unless said.
#pragma once

#include <cstdint>

#include "platform/gdi/dc.h"

namespace qm {

// Fills `r` ∩ `clip` with `pixel`.
void FillClipped(Surface& s, const RECT& clip, RECT r, std::uint32_t pixel);
// Inverts the colour of `r` ∩ `clip`.
void InvertClipped(Surface& s, const RECT& clip, RECT r);

// Blends `color` over `dst` with coverage 0..255.
inline std::uint32_t Blend(std::uint32_t dst, std::uint32_t color, unsigned coverage) {
  if (coverage >= 255) return color;
  const unsigned inv = 255 - coverage;
  const std::uint32_t rb =
      ((color & 0xFF00FFu) * coverage + (dst & 0xFF00FFu) * inv + 0x800080u);
  const std::uint32_t g = ((color & 0x00FF00u) * coverage + (dst & 0x00FF00u) * inv + 0x008000u);
  // Dividing by 255: (v + (v >> 8)) >> 8, done per packed channel.
  const std::uint32_t rbDiv = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  const std::uint32_t gDiv = ((g + ((g >> 8) & 0x00FF00u)) >> 8) & 0x00FF00u;
  return rbDiv | gDiv;
}

// Reduces or enlarges src's `from` into dst's `to`, writing only pixels
// inside `clip`: each target pixel averages the source pixels it covers,
// and is combined with the target's by `rop` (SRCCOPY, SRCPAINT, SRCAND or
// SRCINVERT). Target pixels the source has nothing for are left alone.
void StretchAverage(const Surface& src, const RECT& from, Surface& dst, const RECT& to,
                    const RECT& clip, DWORD rop = SRCCOPY);
// Enlarges the whole of src onto the whole of dst smoothly: each target
// pixel mixes the four source pixels around its centre (bilinear).
void StretchSmooth(const Surface& src, Surface& dst);

}  // namespace qm
