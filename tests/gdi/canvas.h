// A small memory device context with its own bitmap, for pixel tests.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"

namespace qm::test {

inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kRed = 0xFF0000;
inline constexpr std::uint32_t kGreen = 0x00FF00;
inline constexpr std::uint32_t kBlue = 0x0000FF;

class Canvas {
 public:
  Canvas(int width, int height, std::uint32_t fill = kWhite)
      : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateCompatibleBitmap(dc_, width, height)) {
    old_ = SelectObject(dc_, bitmap_);
    surface().Fill(fill);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  Surface& surface() { return *SurfaceOfBitmap(bitmap_); }
  std::uint32_t at(int x, int y) { return surface().Pixel(x, y) & kPixelRgbMask; }

  // The picture as rows of characters: '.' for `background`, '#' otherwise.
  std::string Ascii(std::uint32_t background = kWhite) {
    std::string out;
    for (int y = 0; y < surface().height(); ++y) {
      for (int x = 0; x < surface().width(); ++x) out += at(x, y) == background ? '.' : '#';
      out += '\n';
    }
    return out;
  }
  // Pixels in the rectangle that differ from `background`.
  int CountInk(const RECT& r, std::uint32_t background = kWhite) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += at(x, y) != background;
    return n;
  }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

}  // namespace qm::test
