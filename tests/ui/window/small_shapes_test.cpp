// The small solid shapes of the platform's windows (arrow heads, check
// marks): at scale 1 exactly the pixels named, each way they point.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/ui/window/paint_util.h"

namespace {

// `draw` on a white 9 x 9 bitmap at scale 1, as rows of '.' and '#'.
template <typename Draw>
std::string Picture(Draw draw) {
  // The device scale is set to 1 so that the expected pictures name pixels one for one. The old
  // value is put back at the end so later tests keep their own scale.
  const int before = qm::DeviceScale();
  qm::SetDeviceScale(1);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 9, 9);
  // The previous object is kept so it can be selected back into the DC before the bitmap is
  // deleted.
  HGDIOBJ old = SelectObject(dc, bitmap);
  // The bitmap is filled white, so any pixel that is not white afterwards was drawn by the shape.
  qm::Surface& s = *qm::SurfaceOfBitmap(bitmap);
  s.Fill(0xFFFFFF);
  draw(dc);
  std::string out;
  for (int y = 0; y < 9; ++y) {
    // Only the bits kept by kPixelRgbMask are compared with white, so any other bits of a pixel do
    // not change its character.
    for (int x = 0; x < 9; ++x) out += (s.Pixel(x, y) & qm::kPixelRgbMask) == 0xFFFFFF ? '.' : '#';
    out += '\n';
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  qm::SetDeviceScale(before);
  return out;
}

TEST(SmallShapes, ArrowHeadsArePixelRowsFromTheTipEachWay) {
  auto arrow = [](POINT tip, qm::Pointing way) {
    // Every arrow has size 4. Pointing up from tip (4, 2), row 2 + k covers x from 4 - k to 4 + k
    // for k from 0 to 3, which gives widths 1, 3, 5 and 7.
    return Picture([&](HDC dc) { qm::FillArrowHead(dc, tip, way, 4, RGB(0, 0, 0)); });
  };
  EXPECT_EQ(arrow(POINT{4, 2}, qm::Pointing::kUp),
            ".........\n"
            ".........\n"
            "....#....\n"
            "...###...\n"
            "..#####..\n"
            ".#######.\n"
            ".........\n"
            ".........\n"
            ".........\n");
  EXPECT_EQ(arrow(POINT{4, 5}, qm::Pointing::kDown),
            ".........\n"
            ".........\n"
            ".#######.\n"
            "..#####..\n"
            "...###...\n"
            "....#....\n"
            ".........\n"
            ".........\n"
            ".........\n");
  EXPECT_EQ(arrow(POINT{2, 4}, qm::Pointing::kLeft),
            ".........\n"
            ".....#...\n"
            "....##...\n"
            "...###...\n"
            "..####...\n"
            "...###...\n"
            "....##...\n"
            ".....#...\n"
            ".........\n");
  EXPECT_EQ(arrow(POINT{5, 4}, qm::Pointing::kRight),
            ".........\n"
            "..#......\n"
            "..##.....\n"
            "..###....\n"
            "..####...\n"
            "..###....\n"
            "..##.....\n"
            "..#......\n"
            ".........\n");
}

TEST(SmallShapes, ShapesArePlacedAtTheirOrigin) {
  const std::string at = Picture([](HDC dc) {
    // The corners are offsets from the origin (3, 2). The fill covers x 3 to 4 and y 2 to 4, a 2
    // by 3 block, so the right edge at x + 2 and the bottom edge at y + 3 are not filled.
    qm::FillShape(dc, POINT{3, 2}, {{0, 0}, {2, 0}, {2, 3}, {0, 3}}, RGB(0, 0, 0));
  });
  EXPECT_EQ(at,
            ".........\n"
            ".........\n"
            "...##....\n"
            "...##....\n"
            "...##....\n"
            ".........\n"
            ".........\n"
            ".........\n"
            ".........\n");
}

}  // namespace
