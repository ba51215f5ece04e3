// Where the screen lies on a display, turned for a panel mounted sideways:
// its scale and place, and the screen point under each tap.
#include "platform/backend/screen_placement.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/gdi/surface.h"

namespace {

using qm::Rotation;
constexpr Rotation kRotations[] = {Rotation::k0, Rotation::k90, Rotation::k180, Rotation::k270};

TEST(ScreenPlacement, TheLargestWholeFactorThatFitsCentredAndTapsMappedBack) {
  struct Tap {
    int x, y;           // display point
    bool onScreen;      // false: the border around the screen
    int screenX, screenY;
  };
  struct Case {
    Rotation rotation;
    int width, height;  // the display
    int scale, left, top;
    std::vector<Tap> taps;
  };
  const Case cases[] = {
      // Upright at twice the size, filling 480x640 exactly.
      {Rotation::k0, 480, 640, 2, 0, 0, {{0, 0, true, 0, 0}, {5, 3, true, 2, 1}, {479, 639, true, 239, 319}}},
      // A 320x240 panel: the screen at its own size, turned a quarter
      // clockwise; the screen's top runs down the panel's right edge.
      {Rotation::k90, 320, 240, 1, 0, 0,
       {{319, 0, true, 0, 0}, {319, 239, true, 239, 0}, {0, 0, true, 0, 319}, {0, 239, true, 239, 319},
        {12, 70, true, 70, 307}}},
      // Upside down on 800x600: only 1x fits the height, centred.
      {Rotation::k180, 800, 600, 1, 280, 140,
       {{280, 140, true, 239, 319}, {519, 459, true, 0, 0}, {279, 140, false, 0, 0}, {520, 300, false, 0, 0},
        {400, 139, false, 0, 0}, {400, 460, false, 0, 0}}},
      // A quarter anticlockwise on 800x600: turned it is 320x240, so 2x fits.
      {Rotation::k270, 800, 600, 2, 80, 60,
       {{80, 60, true, 239, 0}, {281, 161, true, 189, 100}, {719, 539, true, 0, 319}, {79, 60, false, 0, 0},
        {720, 60, false, 0, 0}, {400, 59, false, 0, 0}, {400, 540, false, 0, 0}}},
      {Rotation::k90, 800, 600, 2, 80, 60, {{105, 201, true, 70, 307}, {0, 0, false, 0, 0}}},
      // A wide monitor: 3x, with black bars left and right.
      {Rotation::k0, 1920, 1080, 3, 600, 60,
       {{600, 60, true, 0, 0}, {1319, 1019, true, 239, 319}, {599, 500, false, 0, 0}, {1320, 500, false, 0, 0}}},
      // A display smaller than the screen shows its top left part at 1x.
      {Rotation::k0, 200, 300, 1, 0, 0, {{199, 299, true, 199, 299}}},
  };
  for (const Case& c : cases) {
    const qm::ScreenPlacement p = qm::ScreenPlacement::Fitting(c.width, c.height, c.rotation);
    const std::string where = std::to_string(static_cast<int>(c.rotation)) + " degrees on " +
                              std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(p.scale, c.scale) << where;
    EXPECT_EQ(p.left, c.left) << where;
    EXPECT_EQ(p.top, c.top) << where;
    for (const Tap& t : c.taps) {
      const std::string tap = where + ", tap at " + std::to_string(t.x) + "," + std::to_string(t.y);
      EXPECT_EQ(p.ShowsScreenAt(t.x, t.y), t.onScreen) << tap;
      if (!t.onScreen) continue;
      const POINT s = p.ScreenPointAt(t.x, t.y);
      EXPECT_EQ(s.x, t.screenX) << tap;
      EXPECT_EQ(s.y, t.screenY) << tap;
    }
  }
}

TEST(ScreenPlacement, EveryScreenPixelHasOneTurnedPixelAndBack) {
  for (Rotation r : kRotations) {
    const SIZE turned = qm::TurnedSize(r);
    EXPECT_EQ(turned.cx * turned.cy, qm::kScreenWidth * qm::kScreenHeight);
    std::set<std::pair<LONG, LONG>> seen;
    for (LONG y = 0; y < qm::kScreenHeight; ++y) {
      for (LONG x = 0; x < qm::kScreenWidth; ++x) {
        const POINT t = qm::TurnedPointOfScreen(r, POINT{x, y});
        ASSERT_TRUE(t.x >= 0 && t.y >= 0 && t.x < turned.cx && t.y < turned.cy)
            << static_cast<int>(r) << ": " << x << "," << y;
        seen.insert({t.x, t.y});
        const POINT back = qm::ScreenPointOfTurned(r, t);
        ASSERT_EQ(back.x, x);
        ASSERT_EQ(back.y, y);
      }
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(qm::kScreenWidth * qm::kScreenHeight));
  }
}

TEST(ScreenPlacement, ATurnedDamagedRectangleHoldsExactlyTheTurnedPixels) {
  const RECT rects[] = {{0, 0, 240, 320}, {10, 20, 11, 21}, {0, 0, 240, 26}, {200, 294, 240, 320}, {5, 7, 90, 300}};
  for (Rotation r : kRotations) {
    for (const RECT& rect : rects) {
      const RECT t = qm::TurnedRect(r, rect);
      EXPECT_EQ((t.right - t.left) * (t.bottom - t.top), (rect.right - rect.left) * (rect.bottom - rect.top));
      for (LONG y = rect.top; y < rect.bottom; ++y) {
        for (LONG x = rect.left; x < rect.right; ++x) {
          const POINT p = qm::TurnedPointOfScreen(r, POINT{x, y});
          ASSERT_TRUE(p.x >= t.left && p.x < t.right && p.y >= t.top && p.y < t.bottom)
              << static_cast<int>(r) << ": " << x << "," << y;
        }
      }
    }
    const RECT empty = qm::TurnedRect(r, RECT{5, 5, 5, 9});
    EXPECT_TRUE(empty.right <= empty.left || empty.bottom <= empty.top);
  }
}

TEST(ScreenPlacement, OnlyTheFourQuarterTurnsAreRotations) {
  const std::pair<const char*, std::optional<Rotation>> cases[] = {
      {"0", Rotation::k0},     {"90", Rotation::k90},   {"180", Rotation::k180}, {"270", Rotation::k270},
      {"45", std::nullopt},    {"360", std::nullopt},   {"-90", std::nullopt},   {"90x", std::nullopt},
      {" 90", std::nullopt},   {"", std::nullopt},      {"ninety", std::nullopt}, {nullptr, std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(qm::ParseRotation(text), expected) << (text ? text : "(none)");
  }
}

}  // namespace
