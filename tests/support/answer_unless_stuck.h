// Runs a check that might block forever on a pipe (an open of a FIFO, a
// read from one) in a child process, so that a test fails instead of
// hanging. The child is judged stuck when the kernel shows it asleep waiting
// on a pipe, not when some time has passed: a slow machine only makes the
// answer come later.
#pragma once

#include <signal.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

namespace qmtest {

// True when the process sleeps waiting for the other end of a pipe or FIFO
// to open, or for data or room in it.
inline bool WaitsOnAPipe(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/wchan");
  std::string where;
  in >> where;
  // The kernel's names for it vary with its version: wait_for_partner,
  // pipe_read, anon_pipe_read, pipe_wait...
  return where == "wait_for_partner" || where.find("pipe") != std::string::npos ||
         where.find("fifo") != std::string::npos;
}

// The child's answer to `attempt`: "yes", "no", "crashed", or "stuck" when
// it waits on a pipe (the child is then killed).
inline std::string AnswerUnlessStuck(const std::function<bool()>& attempt) {
  const pid_t child = fork();
  if (child == 0) _exit(attempt() ? 1 : 0);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (WaitsOnAPipe(child)) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return "stuck";
    }
    sched_yield();
  }
  if (!WIFEXITED(status)) return "crashed";
  return WEXITSTATUS(status) == 1 ? "yes" : "no";
}

}  // namespace qmtest
