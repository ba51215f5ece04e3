// The demonstration, headless: its screen written as PNG through the
// program's entry point, and with a cascading menu open.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/ui/demo/demo_dialog.h"
#include "platform/backend/test_driver.h"
#include "platform/image/png_io.h"
#include "platform/ui/framework/run_application.h"
#include "platform/ui/window/theme.h"
#include "tests/ui/test_app.h"

namespace {

// The tests' pictures go into the build folder, never the source tree.
std::string PicturePath(const std::string& name) { return std::string(QM_TEST_PICTURES_DIR) + "/" + name; }

TEST(UiDemo, HeadlessScreenshotThroughRunApplication) {
  const std::string path = PicturePath("ui-demo.png");
  // The old file is removed first, so a PNG left by an earlier run cannot pass ReadPng.
  std::remove(path.c_str());
  bool ran = false;
  // RunApplication calls InitInstance, which runs this hook; ran is set only after DoModal
  // returns, so it proves the modal loop ended inside the run.
  theApp.onInitInstance = [&] {
    demo::CDemoDlg dlg;
    theApp.m_pMainWnd = &dlg;
    dlg.DoModal();
    theApp.m_pMainWnd = nullptr;
    ran = true;
    return FALSE;
  };
  qm::RunOptions options;
  options.kind = qm::RunOptions::Kind::kHeadless;
  options.screenshotPath = path;
  EXPECT_EQ(qm::RunApplication(options), 0);
  // The hook is cleared so later tests using theApp don't run this dialog again.
  theApp.onInitInstance = nullptr;
  EXPECT_TRUE(ran);

  qm::Surface shot;
  ASSERT_TRUE(qm::ReadPng(path, shot));
  ASSERT_EQ(shot.width(), qm::kScreenWidth);
  ASSERT_EQ(shot.height(), qm::kScreenHeight);
  struct Probe {
    int x, y;
    std::uint32_t pixel;
    const char* what;
  };
  const Probe probes[] = {
      {2, 2, qm::PixelFromColor(qm::theme::kNavBar), "navigation bar"},
      {2, 300, qm::PixelFromColor(qm::theme::kMenuBar), "menu bar"},
      {demo::kSwatch.left + 4, 26 + demo::kSwatch.top + 4, 0x008000, "swatch in green"},
      {6, 26 + 250, 0xFFFFFF, "dialog background"},
  };
  // Only the RGB bits are compared, so the pixel's top byte does not matter.
  for (const Probe& p : probes) EXPECT_EQ(shot.Pixel(p.x, p.y) & qm::kPixelRgbMask, p.pixel) << p.what;
  // The sun of the JPEG: a warm, light yellow.
  const std::uint32_t sun = shot.Pixel(170, 26 + 55);
  EXPECT_GT((sun >> 16) & 0xFF, 0xE0u);
  EXPECT_LT(sun & 0xFF, 0xD0u);
}

TEST(UiDemo, ScreenWithCascadingMenuOpen) {
  qm::TestDriver driver;
  demo::CDemoDlg dlg;
  // Button 1 opens View, and tapping Font Color opens its cascade, so the saved picture shows both
  // popups.
  driver.TapMenuBarButton(1).TapMenuItem(u"Font Color").Then([&] {
    EXPECT_TRUE(driver.SaveScreenshot(PicturePath("ui-demo-menu.png")));
  });
  dlg.DoModal();
  EXPECT_EQ(driver.UnresolvedTaps(), 0);
  qm::Surface shot;
  ASSERT_TRUE(qm::ReadPng(PicturePath("ui-demo-menu.png"), shot));
}

}  // namespace

namespace {

TEST(UiDemo, MessageBoxWithAPlainCommandBarButton) {
  qm::TestDriver driver;
  demo::CDemoDlg dlg;
  // Button 0 opens File and About... raises the box; the second tap on button 0 hits the box's own
  // command bar, after which the dialog must be active again.
  driver.TapMenuBarButton(0)
      .TapMenuItem(u"About...")
      .Then([&] {
        CString caption;
        CWnd::GetActiveWindow()->GetWindowText(caption);
        EXPECT_EQ(caption, CString(u"About"));
        EXPECT_TRUE(driver.SaveScreenshot(PicturePath("ui-demo-about.png")));
      })
      .TapMenuBarButton(0)  // "OK" in the box's command bar
      .Then([&] { EXPECT_EQ(CWnd::GetActiveWindow(), &dlg); })
      .Command(IDOK);
  // DoModal returns IDOK from the final Command step, which runs only after the box has closed.
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(driver.UnresolvedTaps(), 0);
}

}  // namespace

namespace {

// Each case parses a fresh argv that starts with a program name; only the first case is valid, and
// its clock and taps are checked below.
TEST(RunArguments, ClockAndTapsForPicturesThatStayTheSame) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    std::string error;
  } cases[] = {
      {{"--clock", "09:41", "--tap", "20,310", "--tap", "0,0"}, true, ""},
      {{"--clock", "24:00"}, false, "--clock takes a time of day HH:MM"},
      {{"--clock", "9:41pm"}, false, "--clock takes a time of day HH:MM"},
      {{"--clock"}, false, "--clock takes a time of day HH:MM"},
      {{"--tap", "240,10"}, false, "--tap takes a point X,Y of the 240x320 screen"},
      {{"--tap", "10"}, false, "--tap takes a point X,Y of the 240x320 screen"},
      {{"--tap", "-1,5"}, false, "--tap takes a point X,Y of the 240x320 screen"},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("quillmere-reader")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    qm::RunOptions options;
    std::string error;
    EXPECT_EQ(qm::ParseRunArguments(static_cast<int>(argv.size()), argv.data(), options, &error), c.ok)
        << c.args[0];
    EXPECT_EQ(error, c.error);
    if (c.ok) {
      // 09:41 is stored as minutes past midnight: 9 * 60 + 41 = 581.
      EXPECT_EQ(options.clockMinutes, 9 * 60 + 41);
      ASSERT_EQ(options.taps.size(), 2u);
      EXPECT_EQ(options.taps[0].x, 20);
      EXPECT_EQ(options.taps[0].y, 310);
    }
  }
}

// The demonstration's screenshot, turned by `rotation`, after taps given as
// points of that turned picture, with the clock at 09:41.
qm::Surface TurnedDemoScreen(qm::Rotation rotation, const std::vector<POINT>& taps, const std::string& path) {
  // The file is removed before and after the run, so each call reads only the picture it produced
  // and leaves no file behind.
  std::remove(path.c_str());
  theApp.onInitInstance = [] {
    demo::CDemoDlg dlg;
    theApp.m_pMainWnd = &dlg;
    dlg.DoModal();
    theApp.m_pMainWnd = nullptr;
    return FALSE;
  };
  qm::RunOptions options;
  options.kind = qm::RunOptions::Kind::kHeadless;
  options.screenshotPath = path;
  // A fixed clock keeps the time the run sees the same, so two runs can be compared pixel for
  // pixel.
  options.clockMinutes = 9 * 60 + 41;
  options.rotation = rotation;
  options.taps = taps;
  EXPECT_EQ(qm::RunApplication(options), 0);
  theApp.onInitInstance = nullptr;
  qm::Surface shot;
  // If the read fails, the test fails here and the returned surface stays empty.
  EXPECT_TRUE(qm::ReadPng(path, shot));
  std::remove(path.c_str());
  return shot;
}

// The upright screen of the demonstration after `taps`.
qm::Surface DemoScreen(const std::vector<POINT>& taps, const std::string& path) {
  return TurnedDemoScreen(qm::Rotation::k0, taps, path);
}

// There are four runs, two plain and two with the same tap, each written to its own file so no run
// reads another's picture.
TEST(RunArguments, AStillClockAndATapGiveTheSamePictureEveryTime) {
  const qm::Surface plain = DemoScreen({}, PicturePath("ui-demo-clock-1.png"));
  const qm::Surface again = DemoScreen({}, PicturePath("ui-demo-clock-2.png"));
  const qm::Surface tapped = DemoScreen({POINT{20, 310}}, PicturePath("ui-demo-clock-3.png"));
  const qm::Surface tappedAgain = DemoScreen({POINT{20, 310}}, PicturePath("ui-demo-clock-4.png"));
  // Raw pixels are compared, top byte included, over the whole 240 x 320 screen.
  auto same = [](const qm::Surface& a, const qm::Surface& b) {
    for (int y = 0; y < qm::kScreenHeight; ++y) {
      for (int x = 0; x < qm::kScreenWidth; ++x) {
        if (a.Row(y)[x] != b.Row(y)[x]) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(same(plain, again));
  EXPECT_TRUE(same(tapped, tappedAgain));
  EXPECT_FALSE(same(plain, tapped));  // the tap opened the first menu
}

// Rotation and fullscreen parse in either order, and a tap is checked against the turned screen's
// size wherever --rotate appears; for example, 319,239 passes at 90 and at 270, but 20,300 fails
// at 90 because y 300 exceeds 239.
TEST(RunArguments, RotateAndFullscreenAndTapsOfTheTurnedScreen) {
  using qm::Rotation;
  struct Case {
    std::vector<const char*> args;
    bool ok;
    std::string error;
    Rotation rotation;
    bool fullscreen;
  } cases[] = {
      {{"--rotate", "90"}, true, "", Rotation::k90, false},
      {{"--fullscreen", "--rotate", "270"}, true, "", Rotation::k270, true},
      {{"--rotate", "180", "--fullscreen"}, true, "", Rotation::k180, true},
      {{"--rotate", "0"}, true, "", Rotation::k0, false},
      // A turned screen is 320 wide and 240 high, whichever comes first.
      {{"--rotate", "90", "--tap", "319,239"}, true, "", Rotation::k90, false},
      {{"--tap", "319,239", "--rotate", "270"}, true, "", Rotation::k270, false},
      {{"--rotate", "90", "--tap", "20,300"}, false, "--tap takes a point X,Y of the turned 320x240 screen",
       Rotation::k90, false},
      {{"--rotate", "180", "--tap", "300,20"}, false, "--tap takes a point X,Y of the turned 240x320 screen",
       Rotation::k180, false},
      {{"--rotate", "45"}, false, qm::kRotateUsage, Rotation::k0, false},
      {{"--rotate", "-90"}, false, qm::kRotateUsage, Rotation::k0, false},
      {{"--rotate"}, false, qm::kRotateUsage, Rotation::k0, false},
      {{"--rotate", "--fullscreen"}, false, qm::kRotateUsage, Rotation::k0, false},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("quillmere-reader")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    qm::RunOptions options;
    std::string error;
    // The failure label is the first one or two arguments, for example "--rotate 90".
    const std::string line = c.args[0] + std::string(c.args.size() > 1 ? " " : "") + (c.args.size() > 1 ? c.args[1] : "");
    EXPECT_EQ(qm::ParseRunArguments(static_cast<int>(argv.size()), argv.data(), options, &error), c.ok) << line;
    EXPECT_EQ(error, c.error) << line;
    if (c.ok) {
      EXPECT_EQ(options.rotation, c.rotation) << line;
      EXPECT_EQ(options.fullscreen, c.fullscreen) << line;
    }
  }
}

TEST(RunArguments, ATurnedScreenshotIsTheScreenTurnedAndItsTapsTurnBack) {
  // The upright screen after a tap on the first menu-bar button; then the
  // same tap where each turned picture shows that button. Written out here
  // rather than computed, each turn clockwise: (x, y) of the upright screen
  // lies at (319 - y, x) turned 90, (239 - x, 319 - y) turned 180 and
  // (y, 239 - x) turned 270.
  const POINT tap{20, 310};
  // The upright run is the reference against which every turned picture is compared.
  const qm::Surface upright = TurnedDemoScreen(qm::Rotation::k0, {tap}, PicturePath("ui-demo-turned-0.png"));
  ASSERT_EQ(upright.width(), 240);
  struct Case {
    qm::Rotation rotation;
    int width, height;
    POINT tap;
  } cases[] = {
      {qm::Rotation::k90, 320, 240, {319 - 310, 20}},
      {qm::Rotation::k180, 240, 320, {239 - 20, 319 - 310}},
      {qm::Rotation::k270, 320, 240, {310, 239 - 20}},
  };
  for (const Case& c : cases) {
    // Rotation's value is its number of degrees; the file name and the mapping below both rely on
    // this.
    const int degrees = static_cast<int>(c.rotation);
    const qm::Surface turned =
        TurnedDemoScreen(c.rotation, {c.tap}, PicturePath("ui-demo-turned-" + std::to_string(degrees) + ".png"));
    ASSERT_EQ(turned.width(), c.width) << degrees;
    ASSERT_EQ(turned.height(), c.height) << degrees;
    int differing = 0;
    // The loop walks every upright pixel and looks it up where the turned picture should hold it;
    // for example, at 90 degrees the upright (20, 310) is read at (9, 20), the point that case
    // taps.
    for (int y = 0; y < 320; ++y) {
      for (int x = 0; x < 240; ++x) {
        const int tx = degrees == 90 ? 319 - y : degrees == 180 ? 239 - x : y;
        const int ty = degrees == 90 ? x : degrees == 180 ? 319 - y : 239 - x;
        if (turned.Pixel(tx, ty) != upright.Pixel(x, y)) ++differing;
      }
    }
    // Any differing pixel fails the case, so each turned run, tap included, must match the upright
    // run exactly.
    EXPECT_EQ(differing, 0) << "pixels of the screen turned " << degrees << " degrees that differ";
  }
}

}  // namespace
