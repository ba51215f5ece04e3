// Messages posted from threads other than the window system's: held under
// a lock until the window system's thread takes them into its queue, which
// only that thread touches. A post wakes the window system's wait.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/ui/window/winuser.h"

namespace qm {

class CrossThreadPosts {
 public:
  // Any thread. The window is not looked at here: the taker drops a
  // message whose window is gone.
  void Push(const MSG& message);
  // The window system's thread: the messages held, oldest first.
  std::vector<MSG> TakeAll();
  // Blocks until a message is held or `timeoutMs` passed; whether one is.
  bool WaitForAny(int timeoutMs);
  // What wakes the window system's wait for input (the back end's Wake),
  // called after each push from the posting thread; empty for nothing.
  void SetWaker(std::function<void()> wake);

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<MSG> held_;
  std::function<void()> wake_;
};

}  // namespace qm
