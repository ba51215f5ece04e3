// A program killed at a random point of a save. The child saves over and
// over, save(first), save(first + 1), ..., and reports each finished save
// through a pipe; the parent waits for `wanted` reports (events, never a
// time), kills the child in the middle of whatever it is doing then, and
// reads the reports that came before the kill.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace qmtest {

// The number of the last save reported (first - 1 when none), or nothing
// when the child did not die by the kill (a save failed on its own).
inline std::optional<int> KillWhileSaving(int first, int wanted,
                                          const std::function<bool(int n)>& save) {
  int reports[2];
  if (pipe(reports) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(reports[0]);
    for (int n = first;; ++n) {
      if (!save(n) || write(reports[1], &n, sizeof n) != sizeof n) _exit(1);
    }
  }
  close(reports[1]);
  int reported = first - 1;
  for (int i = 0; i < wanted; ++i) {
    if (read(reports[0], &reported, sizeof reported) != sizeof reported) break;
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  while (read(reports[0], &reported, sizeof reported) == sizeof reported) {
  }
  close(reports[0]);
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) return std::nullopt;
  return reported;
}

}  // namespace qmtest
