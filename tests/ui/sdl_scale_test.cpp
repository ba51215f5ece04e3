// The desktop window's size: the asked-for factor, made smaller until the
// whole screen (menu bar included) fits on the desktop.
#include <gtest/gtest.h>

#include "platform/backend/sdl_backend.h"

namespace {

TEST(SdlWindow, ScaleShrinksUntilTheScreenFitsTheDesktop) {
  struct Case {
    int requested, usableWidth, usableHeight, expected;
  };
  const Case cases[] = {
      {2, 1920, 1040, 2},  // fits as asked
      {3, 1920, 1040, 3},
      {3, 800, 800, 2},    // 960 high does not fit; 640 does
      {4, 1280, 690, 2},   // a small laptop, under its panel
      {2, 640, 480, 1},    // a landscape handheld: 480 by 640 overflows
      {2, 200, 300, 1},    // nothing fits: the smallest all the same
      {2, 480, 640, 2},    // exactly the size
      {0, 1920, 1080, 1},  // nonsense asks for the smallest
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qm::FittingScale(c.requested, c.usableWidth, c.usableHeight), c.expected)
        << c.requested << " in " << c.usableWidth << "x" << c.usableHeight;
  }
}

}  // namespace
