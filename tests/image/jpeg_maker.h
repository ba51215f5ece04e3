// Makes JPEG files in memory with libjpeg, for the decoder's tests, the
// benchmark and the fuzzer's seeds.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace qm::test {

struct JpegOptions {
  int quality = 95;
  bool grayscale = false;
  bool progressive = false;
  // Four inks with Adobe's marker; stored as the inverted inks R, G, B, 255.
  bool cmyk = false;
  // The JFIF density in dots per inch; 0: none (an aspect ratio of 1:1).
  int dotsPerInch = 0;
};

// `pixel` gives 0x00RRGGBB for (x, y).
std::vector<std::uint8_t> MakeJpeg(int width, int height,
                                   const std::function<std::uint32_t(int, int)>& pixel,
                                   JpegOptions options = {});

}  // namespace qm::test
