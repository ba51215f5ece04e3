// A check run in a forked child whose answer comes back through a pipe: the
// child writes it and exits, the parent reads it whole and reaps the child.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace qmtest {

// In the child: writes the answer whole (as far as the pipe takes it).
inline void WriteAnswer(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// In the parent, with the write end closed: the child's answer, once the
// child has exited; what went wrong when it did not exit normally.
inline std::string ReadAnswer(int fd, pid_t child) {
  std::string answer;
  char buffer[512];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) answer.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the check's process ended abnormally";
  return answer;
}

// Runs `body` in a forked child and gives what it returned: the whole
// round trip of the two above.
inline std::string AnswerFromChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return "no child process";
  }
  if (child == 0) {
    ::close(fds[0]);
    WriteAnswer(fds[1], body());
    ::_exit(0);
  }
  ::close(fds[1]);
  return ReadAnswer(fds[0], child);
}

}  // namespace qmtest
