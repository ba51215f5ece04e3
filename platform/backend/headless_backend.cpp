#include "platform/backend/headless_backend.h"

#include <chrono>
#include <ctime>

#include "platform/image/png_io.h"

namespace qm {

HeadlessBackend::HeadlessBackend(Clock clock) : clock_(clock), screen_(kScreenWidth, kScreenHeight) {}

void HeadlessBackend::Present(const Surface& screen, const RECT& damage) {
  for (int y = damage.top; y < damage.bottom; ++y) {
    const std::uint32_t* src = screen.Row(y) + damage.left;
    std::copy(src, src + (damage.right - damage.left), screen_.Row(y) + damage.left);
  }
}

Backend::WaitResult HeadlessBackend::Wait(int, std::vector<InputEvent>& events) {
  if (script_.empty()) {
    if (!screenshotPath_.empty() && !screenshotWritten_) {
      screenshotWritten_ = WriteScreenshot(screenshotPath_, &screenshotError_);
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
  Surface turned(size.cx, size.cy);
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      const POINT from = ScreenPointOfTurned(rotation_, POINT{x, y});
      turned.SetPixel(x, y, screen_.Pixel(from.x, from.y));
    }
  }
  return WritePng(turned, path, error);
}

}  // namespace qm
