// Surface: a 32-bit pixel buffer that device contexts draw on.
//
// A pixel is 0x00RRGGBB in a uint32_t (SDL_PIXELFORMAT_XRGB8888). Drawing
// writes 0 into the top byte; readers ignore it. Icons keep their alpha there.
//
// A surface has a device scale: each screen pixel the program draws is
// scale x scale of its pixels. The program lays out and measures in screen
// pixels at every scale; width(), height() and Row() are the surface's own
// (device) pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/gdi/pixel_memory.h"

namespace qm {

// The device's screen. GetDeviceCaps answers these for every device context.
inline constexpr int kScreenWidth = 240;
inline constexpr int kScreenHeight = 320;
inline constexpr int kLogPixelsY = 96;
inline constexpr int kLogPixelsX = 96;
inline constexpr int kBitsPerPixel = 32;
// The device scales a screen can be drawn at.
inline constexpr int kMaxDeviceScale = 6;

inline constexpr std::uint32_t kPixelRgbMask = 0x00FFFFFFu;

// COLORREF is 0x00BBGGRR; a pixel is 0x00RRGGBB.
constexpr std::uint32_t PixelFromColor(COLORREF c) {
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ColorFromPixel(std::uint32_t p) {
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

class Surface {
 public:
  Surface() = default;
  // Width and height below 0 count as 0. Pixels start as `fill`. Scale 1.
  Surface(int width, int height, std::uint32_t fill = 0);
  // A surface of width x height screen pixels at device scale `scale`
  // (clamped to 1..kMaxDeviceScale).
  static Surface Scaled(int width, int height, int scale, std::uint32_t fill = 0);

  // Device pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  // Device pixels per screen pixel, each way.
  int scale() const { return scale_; }
  // The size in screen pixels.
  int screenWidth() const { return width_ / scale_; }
  int screenHeight() const { return height_ / scale_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  // Bytes from one row to the next.
  int stride() const { return width_ * 4; }

  std::uint32_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const std::uint32_t* Row(int y) const {
    return pixels_.data() + static_cast<size_t>(y) * width_;
  }
  // Unchecked; callers keep 0 <= x < width, 0 <= y < height.
  std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
  void SetPixel(int x, int y, std::uint32_t p) { Row(y)[x] = p; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  std::uint32_t* data() { return pixels_.data(); }
  const std::uint32_t* data() const { return pixels_.data(); }

  void Fill(std::uint32_t p);
  // Reallocates to the new size in device pixels at scale 1; contents
  // become `fill`.
  void Resize(int width, int height, std::uint32_t fill = 0);
  // Reallocates to width x height screen pixels at device scale `scale`.
  void ResizeScaled(int width, int height, int scale, std::uint32_t fill = 0);
  // The same at scale 1 for a caller that writes every pixel at once (a
  // decoder): the pixels are not cleared first.
  void ResizeForOverwrite(int width, int height);
  // Takes the same pixels as those of a surface of device scale `scale`;
  // false (nothing changed) unless the width and height are multiples of it.
  bool SetScale(int scale);

 private:
  int width_ = 0;
  int height_ = 0;
  int scale_ = 1;
  std::vector<std::uint32_t, PixelAllocator<std::uint32_t>> pixels_;
};

}  // namespace qm
