// PNG reading with libpng's simplified interface, writing row by row.
#include "platform/image/png_io.h"

#include <png.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files/output_file.h"

namespace qm {

namespace {

void AppendBytes(png_structp png, png_bytep data, size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// Encodes the PNG into `bytes`; false on any error libpng reports. No
// object with a destructor lives in this function: an error returns here
// through longjmp.
bool EncodePng(std::string* bytes, const Surface& surface) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, bytes, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width()),
               static_cast<png_uint_32>(surface.height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // A screen is encoded at the fastest level, without filters, with a
  // window of 4 KiB (five rows of the screen) and small tables: a quarter
  // of the time of libpng's defaults for a file a tenth larger, and the
  // compressor's state fits in the cache instead of taking some sixty fresh
  // pages. The pixels are the same either way.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_window_bits(png, 12);
  png_set_compression_mem_level(png, 5);
  png_write_info(png, info);
  // A pixel 0x00RRGGBB lies in memory as B, G, R, 0 on a little-endian
  // machine and as 0, R, G, B on a big-endian one: libpng drops the unused
  // byte and puts the others in order, row by row, with no copy of the
  // picture.
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  } else {
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
  }
  for (int y = 0; y < surface.height(); ++y) {
    png_write_row(png, reinterpret_cast<png_const_bytep>(surface.Row(y)));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const Surface& surface, const std::string& path, int* error) {
  // The whole picture is made first (a screen's PNG is some kilobytes), so
  // that the file is written in one piece or not at all.
  std::string bytes;
  if (surface.empty() || !EncodePng(&bytes, surface)) {
    if (error) *error = EINVAL;
    return false;
  }
  const int failed = WriteOutputFile(path, bytes);
  if (error) *error = failed;
  return failed == 0;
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
