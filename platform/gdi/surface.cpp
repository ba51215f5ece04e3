#include "platform/gdi/surface.h"

#include <algorithm>

namespace qm {

Surface::Surface(int width, int height, std::uint32_t fill) { Resize(width, height, fill); }

void Surface::Fill(std::uint32_t p) { std::fill(pixels_.begin(), pixels_.end(), p); }

void Surface::Resize(int width, int height, std::uint32_t fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  pixels_.assign(static_cast<size_t>(width_) * height_, fill);
}

}  // namespace qm
