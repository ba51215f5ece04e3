// The desktop window: its size (the asked-for factor, made smaller until
// the whole screen, turned or not, menu bar included, fits on the desktop)
// and its keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// Without --scale: the largest whole factor, up to 6, whose window takes at
// most 85% of the usable height (and fits its width).
TEST(SdlWindow, AWindowWithoutAScaleFitsEightyFivePerCentOfTheDesktop) {
  using qm::Rotation;
  struct Case {
    int usableWidth, usableHeight;
    Rotation rotation;
    int expected;
  };
  const Case cases[] = {
      {1920, 1040, Rotation::k0, 2},   // 884 rows: 640 fit, 960 do not
      {2560, 1400, Rotation::k0, 3},   // 1190 rows: 960
      {3840, 2100, Rotation::k0, 5},   // 1785 rows: 1600
      {7680, 4280, Rotation::k0, 6},   // room for 11: at most 6
      {1366, 740, Rotation::k0, 1},    // 629 rows: only 320
      {1920, 1040, Rotation::k90, 3},  // turned, 240 rows a time: 720
      {800, 1900, Rotation::k0, 3},    // tall enough for 5, but 960 wide is not
      {320, 240, Rotation::k0, 1},     // nothing fits: the smallest all the same
      {1600, 2000, Rotation::k0, 5},   // the window test's display: 1700 rows
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qm::AutomaticScale(c.usableWidth, c.usableHeight, c.rotation), c.expected)
        << c.usableWidth << "x" << c.usableHeight << " turned " << static_cast<int>(c.rotation);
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

// The window itself, on SDL's dummy driver: it shows nothing, but takes the
// events a test puts into SDL's queue, as a real display would deliver them.
// Full screen on the dummy's 1024x768 display and turned 90 degrees, the
// screen is 3 times its size at (32, 24); "View" of the menu bar, screen
// point (70, 307), lies at window point (69, 235).
class SdlWindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    qm::WindowOptions options;
    options.fullscreen = true;
    options.rotation = qm::Rotation::k90;
    std::string error;
    window_ = qm::SdlBackend::Open(options, &error);
    ASSERT_NE(window_, nullptr) << error;
    SDL_Rect bounds;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    ASSERT_EQ(bounds.w, 1024);
    ASSERT_EQ(bounds.h, 768);
  }

  // The pointer events the window makes of `events`.
  std::vector<std::string> Deliver(std::vector<SDL_Event> events) {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own showing
    for (SDL_Event& e : events) SDL_PushEvent(&e);
    std::vector<qm::InputEvent> input;
    window_->Wait(0, input);
    std::vector<std::string> seen;
    for (const qm::InputEvent& e : input) {
      const char* kind = e.kind == qm::InputEvent::Kind::kPointerDown ? "down"
                         : e.kind == qm::InputEvent::Kind::kPointerUp ? "up"
                         : e.kind == qm::InputEvent::Kind::kPointerMove ? "move"
                                                                         : nullptr;
      if (kind) seen.push_back(std::string(kind) + " " + std::to_string(e.point.x) + "," + std::to_string(e.point.y));
    }
    return seen;
  }
  static SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // A finger at window point (x, y) of the 1024x768 panel; `windowId` 0 as
  // SDL reports a touch screen it reads from the kernel.
  static SDL_Event Finger(Uint32 type, SDL_FingerID finger, int x, int y, Uint32 windowId = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = (static_cast<float>(x) + 0.5f) / 1024.0f;
    e.tfinger.y = (static_cast<float>(y) + 0.5f) / 768.0f;
    e.tfinger.windowID = windowId;
    return e;
  }

  std::unique_ptr<qm::SdlBackend> window_;
};

TEST_F(SdlWindowInput, TapsAndFingersReachTheTurnedScreenAndTheBorderTakesNone) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a click on View",
       {Mouse(SDL_MOUSEBUTTONDOWN, 69, 235), Mouse(SDL_MOUSEBUTTONUP, 69, 235)},
       {"down 70,307", "up 70,307"}},
      {"a press on the border, moved onto the screen and let go there",
       {Mouse(SDL_MOUSEBUTTONDOWN, 5, 5), Mouse(SDL_MOUSEMOTION, 69, 235), Mouse(SDL_MOUSEBUTTONUP, 69, 235)},
       {}},
      {"the border right and below the screen",
       {Mouse(SDL_MOUSEBUTTONDOWN, 1000, 300), Mouse(SDL_MOUSEBUTTONUP, 1000, 300),
        Mouse(SDL_MOUSEBUTTONDOWN, 500, 760), Mouse(SDL_MOUSEBUTTONUP, 500, 760)},
       {}},
      {"a drag from View out onto the border",
       {Mouse(SDL_MOUSEBUTTONDOWN, 69, 235), Mouse(SDL_MOUSEMOTION, 5, 5), Mouse(SDL_MOUSEBUTTONUP, 5, 5)},
       {"down 70,307", "move -7,328", "up -7,328"}},
      {"a finger on View, from a touch screen that names no window",
       {Finger(SDL_FINGERDOWN, 7, 69, 235), Finger(SDL_FINGERMOTION, 7, 72, 235), Finger(SDL_FINGERUP, 7, 72, 235)},
       {"down 70,307", "move 70,306", "up 70,306"}},
      {"a second finger while the first is down",
       {Finger(SDL_FINGERDOWN, 1, 69, 235), Finger(SDL_FINGERDOWN, 2, 500, 300), Finger(SDL_FINGERUP, 2, 500, 300),
        Finger(SDL_FINGERUP, 1, 69, 235)},
       {"down 70,307", "up 70,307"}},
      {"a finger on the border",
       {Finger(SDL_FINGERDOWN, 3, 2, 700), Finger(SDL_FINGERUP, 3, 2, 700)},
       {}},
      {"a finger SDL has already made mouse events of",
       {Finger(SDL_FINGERDOWN, 4, 69, 235, 1), Finger(SDL_FINGERUP, 4, 69, 235, 1)},
       {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Deliver(c.events), c.expected) << c.what;
  }
}

}  // namespace
