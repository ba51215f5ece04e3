/*
 * Works out how coarse a change stamp's clock may have been, and whether the clock now lies a full
 * step past that stamp.
 */
#include "platform/files/file_identity.h"

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr std::int64_t kWholeSecondStep = 2 * kNanosecondsPerSecond;

}  // namespace

std::int64_t StampStepNanoseconds(FileTime stamp) {
  if (stamp.nanoseconds == 0) return kWholeSecondStep;
  std::int64_t step = 1;
  // Counts the trailing decimal zeros: 120,000,000 ns has seven, giving a step of 10,000,000.
  for (std::int32_t rest = stamp.nanoseconds; rest % 10 == 0; rest /= 10) step *= 10;
  return step;
}

bool IsSettled(FileTime changed, FileTime now) {
  const std::int64_t step = StampStepNanoseconds(changed);
  FileTime next{changed.seconds + step / kNanosecondsPerSecond,
                changed.nanoseconds + static_cast<std::int32_t>(step % kNanosecondsPerSecond)};
  // Carry: 999,000,000 ns plus its step of 1,000,000 reaches 1,000,000,000, which becomes the next
  // second.
  if (next.nanoseconds >= kNanosecondsPerSecond) {
    next.seconds += 1;
    next.nanoseconds -= kNanosecondsPerSecond;
  }
  return now >= next;
}
