// The progress bar: its range, position and step as the messages set them,
// and the bar drawn in proportion, crisp at every device scale.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/ui/controls/commctrl.h"
#include "platform/ui/window/theme.h"
#include "tests/ui/controls/controls_dialog.h"

using namespace controls_test;

namespace {

constexpr RECT kBarClient{10, 240, 230, 254};  // 216 pixels inside its frame

struct Step {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result;  // what the message returns
  int position;    // PBM_GETPOS after it
};

// Each table runs on a new bar (0 to 100, step 10, at 0).
struct Case {
  const char* what;
  std::vector<Step> steps;
};

const Case kCases[] = {
    {"positions are kept inside the range",
     {{PBM_SETPOS, 40, 0, 0, 40},
      {PBM_SETPOS, 250, 0, 40, 100},
      {PBM_SETPOS, static_cast<WPARAM>(-5), 0, 100, 0},
      {PBM_DELTAPOS, 30, 0, 0, 30},
      {PBM_DELTAPOS, static_cast<WPARAM>(-50), 0, 30, 0}}},
    {"a step past the high end starts over from the low end",
     {{PBM_SETSTEP, 30, 0, 10, 0},
      {PBM_STEPIT, 0, 0, 0, 30},
      {PBM_STEPIT, 0, 0, 30, 60},
      {PBM_STEPIT, 0, 0, 60, 90},
      {PBM_STEPIT, 0, 0, 90, 20}}},
    {"a 16-bit range returns the old one and clamps the position",
     {{PBM_SETPOS, 80, 0, 0, 80},
      {PBM_SETRANGE, 0, MAKELPARAM(10, 50), MAKELPARAM(0, 100), 50},
      {PBM_GETRANGE, TRUE, 0, 10, 50},
      {PBM_GETRANGE, FALSE, 0, 50, 50},
      {PBM_SETRANGE, 0, MAKELPARAM(60000, 65000), MAKELPARAM(10, 50), 60000}}},
    {"a 32-bit range takes ends beyond 16 bits",
     {{PBM_SETRANGE32, 0, 31102, MAKELPARAM(0, 100), 0},
      {PBM_SETPOS, 31000, 0, 0, 31000},
      {PBM_GETRANGE, FALSE, 0, 31102, 31000},
      {PBM_SETRANGE32, static_cast<WPARAM>(-200), 200000, MAKELPARAM(0, 31102), 31000},
      {PBM_GETRANGE, TRUE, 0, -200, 31000},
      {PBM_DELTAPOS, 500000, 0, 31000, 200000}}},
};

HWND MakeBar(CDialog& dlg, DWORD style) {
  return CreateWindowEx(0, PROGRESS_CLASS, nullptr, WS_CHILD | WS_VISIBLE | style, kBarClient.left, kBarClient.top,
                        kBarClient.right - kBarClient.left, kBarClient.bottom - kBarClient.top, dlg.m_hWnd,
                        nullptr, nullptr, nullptr);
}

TEST(UiProgressBar, MessagesMoveTheRangePositionAndStep) {
  for (const Case& c : kCases) {
    qm::TestDriver driver;
    CControlsDlg dlg;
    driver.Then([&] {
      HWND bar = MakeBar(dlg, PBS_SMOOTH);
      ASSERT_NE(bar, nullptr);
      int n = 0;
      for (const Step& s : c.steps) {
        EXPECT_EQ(SendMessage(bar, s.message, s.wParam, s.lParam), s.result) << c.what << ", step " << n;
        EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), s.position) << c.what << ", step " << n;
        ++n;
      }
      PBRANGE range{1, 1};
      SendMessage(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
      EXPECT_EQ(range.iLow, static_cast<int>(SendMessage(bar, PBM_GETRANGE, TRUE, 0))) << c.what;
      EXPECT_EQ(range.iHigh, static_cast<int>(SendMessage(bar, PBM_GETRANGE, FALSE, 0))) << c.what;
    });
    dlg.DoModal();
  }
}

// The filled part, read on one row through the bar's middle in device
// pixels: every pixel is the bar's colour or the background, never a blend,
// and the colour ends where the position says.
TEST(UiProgressBar, FillsInProportionCrispAtEveryScale) {
  for (int scale : {1, 2, 3}) {
    qm::TestDriver driver(scale);
    CControlsDlg dlg;
    HWND bar = nullptr;
    std::vector<int> filled;
    auto measure = [&] {
      const qm::Surface& screen = driver.Screen();
      const int y = (kWorkAreaTop + (kBarClient.top + kBarClient.bottom) / 2) * scale;
      int count = 0;
      for (int x = (kBarClient.left + 2) * scale; x < (kBarClient.right - 2) * scale; ++x) {
        const std::uint32_t p = screen.Pixel(x, y) & 0xFFFFFF;
        const COLORREF highlight = qm::theme::kHighlight;
        const std::uint32_t bar = (GetRValue(highlight) << 16) | (GetGValue(highlight) << 8) | GetBValue(highlight);
        EXPECT_TRUE(p == bar || p == 0xFFFFFF) << "scale " << scale << " x " << x << " " << std::hex << p;
        if (p == bar) ++count;
      }
      filled.push_back(count);
    };
    driver
        .Then([&] {
          bar = MakeBar(dlg, PBS_SMOOTH);
          SendMessage(bar, PBM_SETRANGE32, 0, 31102);
        })
        .Then(measure)
        .Then([&] { SendMessage(bar, PBM_SETPOS, 7776, 0); })  // a quarter, rounded up
        .Then(measure)
        .Then([&] { SendMessage(bar, PBM_SETPOS, 31102, 0); })
        .Then(measure);
    dlg.DoModal();
    EXPECT_EQ(filled, (std::vector<int>{0, 54 * scale, 216 * scale})) << "scale " << scale;
  }
}

// Without PBS_SMOOTH the bar is blocks with gaps between them; the same
// position covers less of the row than the smooth bar, but reaches as far.
TEST(UiProgressBar, BlocksWithGapsWithoutTheSmoothStyle) {
  qm::TestDriver driver;
  CControlsDlg dlg;
  int runs = 0;
  int lastFilled = -1;
  driver
      .Then([&] {
        HWND bar = MakeBar(dlg, 0);
        SendMessage(bar, PBM_SETPOS, 50, 0);
      })
      .Then([&] {
        const int y = kWorkAreaTop + (kBarClient.top + kBarClient.bottom) / 2;
        bool inside = false;
        for (int x = kBarClient.left + 2; x < kBarClient.right - 2; ++x) {
          const bool on = driver.Pixel(x, y) != 0xFFFFFF;
          if (on && !inside) ++runs;
          if (on) lastFilled = x;
          inside = on;
        }
      });
  dlg.DoModal();
  EXPECT_GT(runs, 5);
  EXPECT_EQ(lastFilled, kBarClient.left + 2 + 108 - 1);
}

}  // namespace
