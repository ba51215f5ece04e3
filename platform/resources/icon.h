// The icon object behind an HICON: one image per size, ARGB pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/wintypes.h"

namespace qm {

// One image of an icon: width x height pixels, rows top to bottom, each pixel
// 0xAARRGGBB with straight (not premultiplied) alpha.
struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

class Icon : public HICON__ {
 public:
  explicit Icon(std::vector<IconImage> images) : images_(std::move(images)) {}
  const std::vector<IconImage>& images() const { return images_; }

 private:
  std::vector<IconImage> images_;
};

// The images of an icon file (.ico layout) whose entries hold PNG data;
// entries that are not readable PNG images are left out.
std::vector<IconImage> DecodeIconFile(const void* data, std::size_t size);

// The image of the icon that best fits a size: the smallest at least that
// wide, else the largest. Null when icon is null or not an icon of ours.
const IconImage* IconImageFor(HICON icon, int size);

}  // namespace qm
