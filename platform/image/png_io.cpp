// PNG reading and writing with libpng's simplified interface.
#include "platform/image/png_io.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace qm {

bool WritePng(const Surface& surface, const std::string& path) {
  if (surface.empty()) return false;
  std::vector<std::uint8_t> rgb(static_cast<size_t>(surface.width()) * surface.height() * 3);
  std::uint8_t* out = rgb.data();
  for (int y = 0; y < surface.height(); ++y) {
    const std::uint32_t* row = surface.Row(y);
    for (int x = 0; x < surface.width(); ++x) {
      *out++ = static_cast<std::uint8_t>(row[x] >> 16);
      *out++ = static_cast<std::uint8_t>(row[x] >> 8);
      *out++ = static_cast<std::uint8_t>(row[x]);
    }
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.width());
  image.height = static_cast<png_uint_32>(surface.height());
  image.format = PNG_FORMAT_RGB;
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
  png_image_free(&image);
  return ok != 0;
}

bool ReadPng(const std::string& path, Surface& surface) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Refuse pictures far larger than any screen before allocating them.
  constexpr png_uint_32 kMaxSide = 16384;
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGRA;  // little-endian: 0xAARRGGBB per uint32
  Surface result(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, result.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  std::uint32_t* p = result.data();
  for (size_t i = 0, n = static_cast<size_t>(result.width()) * result.height(); i < n; ++i) {
    p[i] &= kPixelRgbMask;
  }
  surface = std::move(result);
  return true;
}

}  // namespace qm
