// The desktop window: its size (the asked-for factor, made smaller until
// the whole screen, turned or not, menu bar included, fits on the desktop)
// and its keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend/sdl_backend.h"

namespace {

TEST(SdlWindow, ScaleShrinksUntilTheScreenFitsTheDesktop) {
  using qm::Rotation;
  struct Case {
    int requested, usableWidth, usableHeight;
    Rotation rotation;
    int expected;
  };
  const Case cases[] = {
      {2, 1920, 1040, Rotation::k0, 2},  // fits as asked
      {3, 1920, 1040, Rotation::k0, 3},
      {3, 800, 800, Rotation::k0, 2},    // 960 high does not fit; 640 does
      {4, 1280, 690, Rotation::k0, 2},   // a small laptop, under its panel
      {2, 640, 480, Rotation::k0, 1},    // a landscape handheld: 480 by 640 overflows
      {2, 640, 480, Rotation::k90, 2},   // ... unless the screen is turned
      {2, 640, 480, Rotation::k270, 2},
      {2, 640, 480, Rotation::k180, 1},  // upside down it is as tall as upright
      {3, 960, 700, Rotation::k90, 2},   // 720 high does not fit
      {2, 200, 300, Rotation::k0, 1},    // nothing fits: the smallest all the same
      {2, 480, 640, Rotation::k0, 2},    // exactly the size
      {0, 1920, 1080, Rotation::k0, 1},  // nonsense asks for the smallest
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qm::FittingScale(c.requested, c.usableWidth, c.usableHeight, c.rotation), c.expected)
        << c.requested << " in " << c.usableWidth << "x" << c.usableHeight << " turned "
        << static_cast<int>(c.rotation);
  }
}

TEST(SdlWindow, KeysMapToVirtualKeysAndTheKeypadFollowsNumLock) {
  struct Case {
    int sdlKey;
    bool numLock;
    UINT expected;
  };
  const Case cases[] = {
      {SDLK_UP, true, VK_UP},          {SDLK_a, false, 'A'},
      {SDLK_F10, true, VK_F10},        {SDLK_KP_ENTER, false, VK_RETURN},
      {SDLK_KP_8, false, VK_UP},       {SDLK_KP_2, false, VK_DOWN},
      {SDLK_KP_4, false, VK_LEFT},     {SDLK_KP_6, false, VK_RIGHT},
      {SDLK_KP_9, false, VK_PRIOR},    {SDLK_KP_3, false, VK_NEXT},
      {SDLK_KP_7, false, VK_HOME},     {SDLK_KP_1, false, VK_END},
      {SDLK_KP_PERIOD, false, VK_DELETE},
      {SDLK_KP_8, true, 0},            // a digit: it arrives as typed text
      {SDLK_CAPSLOCK, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qm::VirtualKeyFromSdl(c.sdlKey, c.numLock), c.expected)
        << SDL_GetKeyName(c.sdlKey) << (c.numLock ? " with" : " without") << " Num Lock";
  }
}

}  // namespace
