// Filled polygons: which device pixels they take at scale 1 and above, and
// that shapes sharing an edge neither overlap nor leave a gap.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/gdi/canvas.h"

namespace qm::test {
namespace {

class AtScale {
 public:
  explicit AtScale(int scale) : before_(DeviceScale()) { SetDeviceScale(scale); }
  ~AtScale() { SetDeviceScale(before_); }

 private:
  int before_;
};

// Device pixels inked by filling `shape` on a white 12 x 10 canvas at `scale`.
int Inked(int scale, const std::vector<PointF>& shape, std::string* picture = nullptr) {
  AtScale at(scale);
  Canvas c(12, 10);
  EXPECT_TRUE(FillPolygon(c.dc(), shape, RGB(0, 0, 0)));
  if (picture) *picture = c.Ascii();
  return c.CountInk(RECT{0, 0, c.surface().width(), c.surface().height()});
}

TEST(FillPolygon, TakesThePixelsWhoseCentresItHolds) {
  std::string picture;
  // A rectangle on pixel edges: its pixels exactly, at every scale.
  for (int scale : {1, 2, 3, 5}) {
    EXPECT_EQ(Inked(scale, {{1, 1}, {5, 1}, {5, 4}, {1, 4}}), 12 * scale * scale) << scale;
  }
  Inked(1, {{1, 1}, {5, 1}, {5, 4}, {1, 4}}, &picture);
  EXPECT_EQ(picture.substr(0, 13 * 5),
            "............\n"
            ".####.......\n"
            ".####.......\n"
            ".####.......\n"
            "............\n");
  // A triangle with its tip on a pixel's top edge centre: rows of 1, 3, 5.
  Inked(1, {{3.5, 1}, {6.5, 4}, {0.5, 4}}, &picture);
  EXPECT_EQ(picture.substr(0, 13 * 5),
            "............\n"
            "...#........\n"
            "..###.......\n"
            ".#####......\n"
            "............\n");
  // Corners are counted once, whichever way the outline runs, and nothing
  // is drawn for fewer than three points.
  std::string reversed;
  Inked(1, {{0.5, 4}, {6.5, 4}, {3.5, 1}}, &reversed);
  EXPECT_EQ(reversed, picture);
  AtScale one(1);
  Canvas c(4, 4);
  const std::vector<PointF> two = {{0, 0}, {4, 4}};
  EXPECT_FALSE(FillPolygon(c.dc(), two, RGB(0, 0, 0)));
  EXPECT_FALSE(FillPolygon(nullptr, std::vector<PointF>{{0, 0}, {4, 0}, {4, 4}}, RGB(0, 0, 0)));
}

// A square cut along a diagonal, or in two at any fraction: the halves
// take every device pixel of the square once between them.
TEST(FillPolygon, HalvesOfOneShapeShareItsPixelsExactly) {
  struct Cut {
    std::vector<PointF> first, second;
  };
  const std::vector<Cut> cuts = {
      {{{1, 1}, {9, 1}, {9, 9}}, {{1, 1}, {9, 9}, {1, 9}}},
      {{{1, 1}, {9, 1}, {1, 9}}, {{9, 1}, {9, 9}, {1, 9}}},
      {{{1, 1}, {4.3, 1}, {6.7, 9}, {1, 9}}, {{4.3, 1}, {9, 1}, {9, 9}, {6.7, 9}}},
      {{{1, 1}, {9, 1}, {9, 5.5}, {1, 3.25}}, {{1, 3.25}, {9, 5.5}, {9, 9}, {1, 9}}},
  };
  for (int scale : {1, 3, 5}) {
    for (size_t i = 0; i < cuts.size(); ++i) {
      EXPECT_EQ(Inked(scale, cuts[i].first) + Inked(scale, cuts[i].second), 64 * scale * scale)
          << "cut " << i << " at scale " << scale;
    }
  }
}

// Drawn at the device's resolution: at scale 3 a triangle's rows grow a
// device pixel at a time each side, not three rows at once.
TEST(FillPolygon, TracesItsEdgesInDevicePixels) {
  AtScale three(3);
  Canvas c(12, 10);
  FillPolygon(c.dc(), std::vector<PointF>{{4.5, 1}, {8.5, 5}, {0.5, 5}}, RGB(0, 0, 0));
  int previous = -1;
  for (int y = 3; y < 15; ++y) {
    const int width = c.CountInk(RECT{0, y, c.surface().width(), y + 1});
    EXPECT_EQ(width, previous + 2) << "device row " << y;
    previous = width;
  }
  // Clipped like every drawing call, also where the clip cuts a shape.
  IntersectClipRect(c.dc(), 0, 0, 4, 10);
  c.surface().Fill(kWhite);
  FillPolygon(c.dc(), std::vector<PointF>{{0, 0}, {12, 0}, {12, 10}, {0, 10}}, RGB(0, 0, 0));
  EXPECT_EQ(c.CountInk(RECT{0, 0, c.surface().width(), c.surface().height()}), 4 * 10 * 9);
}

}  // namespace
}  // namespace qm::test
