// Drives the window system in-process for tests, as a person would: taps,
// keys, text and commands are queued as a script; the loop (a modal loop
// or RunUntilIdle) takes one step each time it is idle, after the paint
// pass, so every step sees a painted screen. When the script is used up,
// every open modal loop ends with IDCANCEL.
//
//   qm::TestDriver driver;                       // headless screen, clock 09:41
//   driver.Key(VK_RIGHT)
//         .TapClient(120, 200)                   // client point of the active window
//         .Then([&] { EXPECT_EQ(dlg.m_nVerseIndex, 2); })
//         .Command(32779)                        // "About..." opens a nested dialog
//         .Then([&] { driver.SaveScreenshot("/tmp/about.png"); })
//         .Command(IDOK);                        // ends the About box
//   dlg.DoModal();                               // runs the script, returns IDCANCEL
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/wintypes.h"
#include "platform/gdi/surface.h"

namespace qm {

class HeadlessBackend;

class TestDriver {
 public:
  // Installs a headless back end for its lifetime. The clock reads the
  // given local time (default 2026-12-17 09:41) and advances only by Wait.
  // The screen drawn at `deviceScale` (see HeadlessBackend).
  explicit TestDriver(int deviceScale = 1);
  ~TestDriver();
  TestDriver(const TestDriver&) = delete;
  TestDriver& operator=(const TestDriver&) = delete;

  // A tap (down and up) at a screen point.
  TestDriver& Tap(int x, int y);
  // A tap at a client point of the window active when the step runs.
  TestDriver& TapClient(int x, int y);
  // A tap at a screen point worked out when the step runs.
  TestDriver& TapWhere(std::function<POINT()> where);
  // A tap on button `index` of the active window's command bar.
  TestDriver& TapMenuBarButton(int index);
  // A tap on the item with this text in the open menus (the newest popup
  // holding it). A tap that finds nothing counts in UnresolvedTaps().
  TestDriver& TapMenuItem(std::u16string text);
  // A tap on a key of the input panel's soft keyboard: a character key by
  // its character, or "Shift", "Caps", "Layer", "Space", "Back", "Enter",
  // "Left", "Right" (platform/ui/window/soft_keyboard.h).
  TestDriver& TapSoftKey(std::u16string key);
  int UnresolvedTaps() const { return unresolvedTaps_; }
  // The icon the window system gave the desktop (null before any).
  HICON WindowIcon() const;
  // Whether the pointer shows as busy now.
  bool WaitCursorShown() const;
  TestDriver& PointerDown(int x, int y);
  TestDriver& PointerMove(int x, int y);
  TestDriver& PointerUp(int x, int y);
  // The wheel turned at a screen point by `notches` (positive: away from
  // the user, which scrolls up).
  TestDriver& Wheel(int x, int y, int notches);
  // A key press (down and up) by virtual-key code.
  TestDriver& Key(UINT vk);
  TestDriver& KeyDown(UINT vk);
  TestDriver& KeyUp(UINT vk);
  // Text typed: one WM_CHAR per UTF-16 unit.
  TestDriver& Text(std::u16string_view text);
  // WM_COMMAND `id` posted to the active window.
  TestDriver& Command(UINT id);
  // WM_CLOSE to the active window, as the window's close button.
  TestDriver& Close();
  // The keyboard goes to another program (as Alt+Tab on a desktop).
  TestDriver& FocusLost();
  // Runs `step` when the loop reaches it (checks, or changes).
  TestDriver& Then(std::function<void()> step);
  // Moves the clock on (timers fire, the navigation bar's time changes).
  TestDriver& Wait(int milliseconds);
  // Holds the script until `done` holds, checked now and after each
  // message another thread posts has been handled (and painted). It gives
  // up when no such message came for `quietLimitMs`, and the script goes
  // on (the test's checks then fail).
  TestDriver& WaitUntil(std::function<bool()> done, int quietLimitMs = 60000);

  // Sets the clock to a local date and time.
  void SetLocalTime(int year, int month, int day, int hour, int minute);
  // Runs the script and pending messages outside any modal loop until
  // nothing is left, painting as the loop would.
  void RunUntilIdle();
  // Steps still queued.
  size_t PendingSteps() const;

  // The screen as last presented (after the latest paint pass).
  const Surface& Screen() const;
  std::uint32_t Pixel(int x, int y) const;  // 0x00RRGGBB
  bool SaveScreenshot(const std::string& path) const;

 private:
  static std::function<void()> WaitStep(HeadlessBackend* backend, std::function<bool()> done, int quietLimitMs);

  std::unique_ptr<HeadlessBackend> backend_;
  int unresolvedTaps_ = 0;
};

}  // namespace qm
