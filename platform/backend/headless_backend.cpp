/*
 * Keeps the screen in memory, hands out scripted events one per Wait, and reads either the system
 * clock or a fixed time that the script moves. Present copies only the damaged rectangle, widened
 * by the device scale, into screen_. Once the script is used up, Wait writes the screenshot from
 * that copy a single time and reports that no more input will come. WriteScreenshot turns the copy
 * through ScreenPointOfTurned when a rotation is set.
 */
#include "platform/backend/headless_backend.h"

#include <chrono>
#include <ctime>

#include "platform/image/png_io.h"

namespace qm {

HeadlessBackend::HeadlessBackend(Clock clock, int deviceScale)
    : clock_(clock), screen_(Surface::Scaled(kScreenWidth, kScreenHeight, deviceScale)) {}

void HeadlessBackend::Present(const Surface& screen, const RECT& damage) {
  // A screen of another scale (the back end installed after it was drawn)
  // is shown once it is drawn again at this one.
  if (screen.scale() != screen_.scale()) return;
  const int n = screen_.scale();
  // Damage is in screen pixels. For example, {10, 20, 30, 40} at scale 2 copies rows 40 to 79,
  // columns 20 to 59.
  for (int y = damage.top * n; y < damage.bottom * n; ++y) {
    const std::uint32_t* src = screen.Row(y) + damage.left * n;
    std::copy(src, src + (damage.right - damage.left) * n, screen_.Row(y) + damage.left * n);
  }
}

Backend::WaitResult HeadlessBackend::Wait(int, std::vector<InputEvent>& events) {
  if (script_.empty()) {
    if (!screenshotPath_.empty() && !screenshotWritten_) {
      screenshotWritten_ = WriteScreenshot(screenshotPath_, &screenshotError_);
      // Clearing the path means a failed write is not retried; its errno stays in
      // screenshotError_.
      screenshotPath_.clear();
    }
    return WaitResult::kNoMoreInput;
  }
  events.push_back(std::move(script_.front()));
  script_.pop_front();
  return WaitResult::kEvents;
}

std::int64_t HeadlessBackend::NowMs() {
  if (clock_ == Clock::kFixed) return fixedMs_;
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int HeadlessBackend::UtcOffsetSeconds(std::int64_t nowMs) {
  // The fixed clock reads local time already.
  return clock_ == Clock::kFixed ? 0 : Backend::UtcOffsetSeconds(nowMs);
}

bool HeadlessBackend::WriteScreenshot(const std::string& path, int* error) const {
  if (rotation_ == Rotation::k0) return WritePng(screen_, path, error);
  const SIZE size = TurnedSize(rotation_);
  const int n = screen_.scale();
  Surface turned(size.cx * n, size.cy * n);
  for (int y = 0; y < turned.height(); ++y) {
    for (int x = 0; x < turned.width(); ++x) {
      // Each output pixel looks up its source pixel, so every pixel of the turned picture is
      // filled exactly once.
      const POINT from = ScreenPointOfTurned(rotation_, POINT{x, y}, n);
      turned.SetPixel(x, y, screen_.Pixel(from.x, from.y));
    }
  }
  return WritePng(turned, path, error);
}

}  // namespace qm
