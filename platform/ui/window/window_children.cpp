// The window system: child processes waited for without blocking the loop.
#include <sys/wait.h>

#include <cerrno>

#include "platform/ui/window/window_system.h"

namespace qm {

void WindowSystem::WatchChild(int pid, std::function<void(int status)> ended) {
  if (pid > 0) children_.push_back(Child{pid, std::move(ended)});
}

void WindowSystem::ReapChildren() {
  // Taken out first: a callback may start and watch another child.
  std::vector<std::pair<std::function<void(int)>, int>> finished;
  for (auto it = children_.begin(); it != children_.end();) {
    int status = 0;
    const pid_t got = ::waitpid(it->pid, &status, WNOHANG);
    if (got == 0 || (got < 0 && errno == EINTR)) {
      ++it;
      continue;
    }
    // Ended, or no longer a child of ours (reaped elsewhere): told as a
    // failure then, since nobody can say it succeeded.
    finished.emplace_back(std::move(it->ended), got == it->pid ? status : -1);
    it = children_.erase(it);
  }
  for (auto& [ended, status] : finished) {
    if (ended) ended(status);
  }
}

}  // namespace qm
