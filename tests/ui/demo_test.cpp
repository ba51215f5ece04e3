// The demonstration, headless: its screen written as PNG through the
// program's entry point, and with a cascading menu open.
#include <gtest/gtest.h>

#include <cstdio>

#include "demo/demo_dialog.h"
#include "platform/backend/run.h"
#include "platform/backend/test_driver.h"
#include "platform/image/png_io.h"
#include "platform/ui/theme.h"
#include "test_app.h"

namespace {

TEST(UiDemo, HeadlessScreenshotThroughRunApplication) {
  const std::string path = "ui-demo.png";
  std::remove(path.c_str());
  bool ran = false;
  // InitInstance of the shared test app runs this hook, so the dialog goes through RunApplication
  // as qm-demo's does; ran is set only after DoModal returns.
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
  // The hook is cleared so later tests using theApp don't run this dialog.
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
  for (const Probe& p : probes) EXPECT_EQ(shot.Pixel(p.x, p.y) & qm::kPixelRgbMask, p.pixel) << p.what;
  // The sun of the JPEG: a warm, light yellow.
  const std::uint32_t sun = shot.Pixel(170, 26 + 55);
  EXPECT_GT((sun >> 16) & 0xFF, 0xE0u);
  EXPECT_LT(sun & 0xFF, 0xD0u);
}

TEST(UiDemo, ScreenWithCascadingMenuOpen) {
  qm::TestDriver driver;
  demo::CDemoDlg dlg;
  // Button 1 opens View, and tapping Font Color opens its cascade, so the screenshot shows both
  // popups.
  driver.TapMenuBarButton(1).TapMenuItem(u"Font Color").Then([&] {
    EXPECT_TRUE(driver.SaveScreenshot("ui-demo-menu.png"));
  });
  dlg.DoModal();
  // Zero unresolved taps means every tapped button and item was found on the screen.
  EXPECT_EQ(driver.UnresolvedTaps(), 0);
  qm::Surface shot;
  ASSERT_TRUE(qm::ReadPng("ui-demo-menu.png", shot));
}

}  // namespace

namespace {

TEST(UiDemo, MessageBoxWithAPlainCommandBarButton) {
  qm::TestDriver driver;
  demo::CDemoDlg dlg;
  driver.TapMenuBarButton(0)
      .TapMenuItem(u"About...")
      .Then([&] {
        CString caption;
        CWnd::GetActiveWindow()->GetWindowText(caption);
        EXPECT_EQ(caption, CString(u"About"));
        EXPECT_TRUE(driver.SaveScreenshot("ui-demo-about.png"));
      })
      .TapMenuBarButton(0)  // "OK" in the box's command bar
      .Then([&] { EXPECT_EQ(CWnd::GetActiveWindow(), &dlg); })
      .Command(IDOK);
  // DoModal returns IDOK from the final Command step, which runs only after the box has closed.
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(driver.UnresolvedTaps(), 0);
}

}  // namespace
