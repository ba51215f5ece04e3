/*
 * Encodes a picture as JPEG bytes in memory. libjpeg compresses into a buffer that jpeg_mem_dest
 * allocates, and the callback supplies every pixel one scanline at a time. The options choose the
 * colour space, quality, progressive scans and JFIF density. The finished bytes are copied into a
 * vector before libjpeg's buffer is freed.
 */
#include "tests/image/jpeg_maker.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace qm::test {

std::vector<std::uint8_t> MakeJpeg(int width, int height,
                                   const std::function<std::uint32_t(int, int)>& pixel,
                                   JpegOptions options) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  // Grayscale takes precedence over CMYK: with both set, the picture gets 1 component and
  // JCS_GRAYSCALE.
  cinfo.input_components = options.grayscale ? 1 : options.cmyk ? 4 : 3;
  cinfo.in_color_space = options.grayscale ? JCS_GRAYSCALE : options.cmyk ? JCS_CMYK : JCS_RGB;
  // The defaults are chosen from in_color_space, so the colour space must be set first, and the
  // quality and density must come after.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  if (options.progressive) jpeg_simple_progression(&cinfo);
  if (options.dotsPerInch > 0) {
    cinfo.density_unit = 1;
    cinfo.X_density = cinfo.Y_density = static_cast<UINT16>(options.dotsPerInch);
  }
  jpeg_start_compress(&cinfo, TRUE);
  // One row is reused for every scanline: width 48 in RGB gives 144 samples.
  std::vector<JSAMPLE> row(static_cast<size_t>(width) * cinfo.input_components);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixel(x, y);
      if (options.grayscale) {
        // Only the low (blue) byte is kept, so 0x808080 becomes 128.
        row[x] = static_cast<JSAMPLE>(p & 0xFF);
      } else if (options.cmyk) {
        row[x * 4] = static_cast<JSAMPLE>(p >> 16);
        row[x * 4 + 1] = static_cast<JSAMPLE>(p >> 8);
        row[x * 4 + 2] = static_cast<JSAMPLE>(p);
        row[x * 4 + 3] = 255;
      } else {
        row[x * 3] = static_cast<JSAMPLE>(p >> 16);
        row[x * 3 + 1] = static_cast<JSAMPLE>(p >> 8);
        row[x * 3 + 2] = static_cast<JSAMPLE>(p);
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The copy must be made before free, because out belongs to libjpeg's memory destination.
  std::vector<std::uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&cinfo);
  std::free(out);
  return bytes;
}

}  // namespace qm::test
