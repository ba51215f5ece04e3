// The headless back end: the screen in memory, input from a script, a
// clock that is either the real one or a fixed one moved by the script.
#pragma once

#include <deque>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/screen_placement.h"

namespace qm {

class HeadlessBackend final : public Backend {
 public:
  enum class Clock { kReal, kFixed };
  // The screen is drawn at `deviceScale` (clamped to 1..kMaxDeviceScale),
  // and so is the screenshot.
  explicit HeadlessBackend(Clock clock, int deviceScale = 1);

  int DeviceScale() const override { return screen_.scale(); }
  void Present(const Surface& screen, const RECT& damage) override;
  // Hands out one scripted event per call, so the loop paints between
  // steps. With the script used up: writes the screenshot (once, if a path
  // is set) and answers kNoMoreInput.
  WaitResult Wait(int timeoutMs, std::vector<InputEvent>& events) override;
  std::int64_t NowMs() override;
  int UtcOffsetSeconds(std::int64_t nowMs) override;

  void Push(InputEvent event) { script_.push_back(std::move(event)); }
  void PushFront(InputEvent event) { script_.push_front(std::move(event)); }
  size_t Pending() const { return script_.size(); }
  // Fixed clock: local time in milliseconds since 1970.
  void SetFixedTime(std::int64_t localMs) { fixedMs_ = localMs; }
  void Advance(int milliseconds) { fixedMs_ += milliseconds; }

  void SetScreenshotPath(std::string path) { screenshotPath_ = std::move(path); }
  // The screenshot shows the screen turned as a panel mounted sideways
  // would show it.
  void SetRotation(Rotation rotation) { rotation_ = rotation; }
  // Whether the screenshot was asked for and written.
  bool ScreenshotWritten() const { return screenshotWritten_; }
  // The errno of a screenshot that could not be written, else 0: it is not
  // tried again (a second try would show a screen already taken down).
  int ScreenshotError() const { return screenshotError_; }
  bool WriteScreenshot(const std::string& path, int* error = nullptr) const;
  const Surface& screen() const { return screen_; }
  // The program's icon as a desktop would show it.
  void SetIcon(HICON icon) override { icon_ = icon; }
  HICON icon() const { return icon_; }
  void SetWaitCursor(bool busy) override { waitCursor_ = busy; }
  bool waitCursor() const { return waitCursor_; }

 private:
  HICON icon_ = nullptr;
  bool waitCursor_ = false;
  Clock clock_;
  std::int64_t fixedMs_ = 0;
  std::deque<InputEvent> script_;
  Surface screen_;
  std::string screenshotPath_;
  Rotation rotation_ = Rotation::k0;
  bool screenshotWritten_ = false;
  int screenshotError_ = 0;
};

}  // namespace qm
