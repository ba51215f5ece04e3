// Runs a check that might block forever (an open on a pipe, a lock) in a
// child process, so a test fails instead of hanging.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace qmtest {

// The child's answer to `attempt`: "yes", "no", "crashed", or "hung" when
// none came within a few seconds (the child is then killed).
inline std::string AnswerWithin(const std::function<bool()>& attempt) {
  const pid_t child = fork();
  if (child == 0) _exit(attempt() ? 1 : 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return "hung";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!WIFEXITED(status)) return "crashed";
  return WEXITSTATUS(status) == 1 ? "yes" : "no";
}

}  // namespace qmtest
