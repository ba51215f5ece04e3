#include "platform/ui/window/cross_thread_posts.h"

#include <chrono>

namespace qm {

void CrossThreadPosts::Push(const MSG& message) {
  std::lock_guard lock(mutex_);
  held_.push_back(message);
  arrived_.notify_all();
  // Under the lock, so that the back end cannot go away while it is woken.
  if (wake_) wake_();
}

std::vector<MSG> CrossThreadPosts::TakeAll() {
  std::lock_guard lock(mutex_);
  std::vector<MSG> taken(held_.begin(), held_.end());
  held_.clear();
  return taken;
}

bool CrossThreadPosts::WaitForAny(int timeoutMs) {
  std::unique_lock lock(mutex_);
  return arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !held_.empty(); });
}

void CrossThreadPosts::SetWaker(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

}  // namespace qm
