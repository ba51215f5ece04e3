// qm-png-probe FILE X Y: prints the pixel at (X, Y) of a PNG as RRGGBB.
#include <cstdio>
#include <cstdlib>

#include "platform/image/png_io.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: qm-png-probe FILE X Y\n");
    return 2;
  }
  qm::Surface surface;
  if (!qm::ReadPng(argv[1], surface)) {
    std::fprintf(stderr, "qm-png-probe: cannot read %s\n", argv[1]);
    return 1;
  }
  const int x = std::atoi(argv[2]);
  const int y = std::atoi(argv[3]);
  if (!surface.Contains(x, y)) {
    std::fprintf(stderr, "qm-png-probe: (%d, %d) is outside the picture\n", x, y);
    return 1;
  }
  std::printf("%06X\n", surface.Pixel(x, y) & qm::kPixelRgbMask);
  return 0;
}
