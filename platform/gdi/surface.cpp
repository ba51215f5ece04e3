/*
 * Implements how a Surface is sized. Each sizing path sets the scale, treats a negative side as 0,
 * turns a surface with one zero side into 0x0, and rebuilds the pixel vector at width times height
 * device pixels.
 */
#include "platform/gdi/surface.h"

#include <algorithm>

namespace qm {

Surface::Surface(int width, int height, std::uint32_t fill) { Resize(width, height, fill); }

Surface Surface::Scaled(int width, int height, int scale, std::uint32_t fill) {
  Surface s;
  s.ResizeScaled(width, height, scale, fill);
  return s;
}

void Surface::ResizeForOverwrite(int width, int height) {
  scale_ = 1;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // One zero side empties both, so empty(), the pixel count and the sizes stay in step: a 5x0
  // request gives 0x0.
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  pixels_.clear();
  pixels_.resize(static_cast<size_t>(width_) * height_);  // the allocator leaves them as they are
}

bool Surface::SetScale(int scale) {
  // Only the scale changes and the pixels stay as they are. For example, 480x640 at scale 2
  // reports a screen size of 240x320, while a width of 481 is refused.
  if (scale < 1 || scale > kMaxDeviceScale || width_ % scale != 0 || height_ % scale != 0) return false;
  scale_ = scale;
  return true;
}

void Surface::Fill(std::uint32_t p) { std::fill(pixels_.begin(), pixels_.end(), p); }

void Surface::Resize(int width, int height, std::uint32_t fill) { ResizeScaled(width, height, 1, fill); }

void Surface::ResizeScaled(int width, int height, int scale, std::uint32_t fill) {
  scale_ = std::clamp(scale, 1, kMaxDeviceScale);
  // The sizes given are in screen pixels and are multiplied by the clamped scale: (240, 320, 2)
  // allocates 480x640 device pixels.
  width_ = std::max(width, 0) * scale_;
  height_ = std::max(height, 0) * scale_;
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  pixels_.assign(static_cast<size_t>(width_) * height_, fill);
}

}  // namespace qm
