/*
 * Runs a program as a child with its standard output and error on pipes, and reads both until they
 * close, passing output lines to a callback. A nonblocking pipe carries the stop: Stop writes a
 * byte into it, and Stopped and Run poll its read end, Run then killing the child's whole process
 * group. A third pipe, closed on exec, tells the parent whether execv failed: end-of-file means
 * the program started, an errno read from it means it did not. A stop is never taken back: its
 * byte is never read, so every later Run on the object returns -1 with ECANCELED.
 */
#include "platform/shell/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qm {

namespace {

// Setting fd to -1 makes a second call a no-op instead of closing a descriptor number since
// reused.
void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// A pipe whose ends the parent keeps out of other children.
bool MakePipe(int ends[2]) { return ::pipe2(ends, O_CLOEXEC) == 0; }

// Retries when a signal interrupts the wait; any other failure gives -1, which DescribeWaitStatus
// reports as an unknown end.
int ReapChild(pid_t child) {
  int status = -1;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace

// If the stop pipe cannot be made both ends stay -1 and every Run fails with EINVAL. O_NONBLOCK
// keeps Stop from blocking once the pipe is full.
ChildProcess::ChildProcess() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
    stopRead_ = ends[0];
    stopWrite_ = ends[1];
  }
}

ChildProcess::~ChildProcess() {
  CloseIfOpen(stopRead_);
  CloseIfOpen(stopWrite_);
}

void ChildProcess::Stop() {
  const char byte = 1;
  ssize_t ignored = ::write(stopWrite_, &byte, 1);  // a full pipe is a stop already asked
  static_cast<void>(ignored);
}

// Zero timeout: tells without waiting whether a stop byte is there.
bool ChildProcess::Stopped() const {
  pollfd p{stopRead_, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1;
}

int ChildProcess::Run(const std::vector<std::string>& argv, const std::function<void(const std::string&)>& line,
                      std::string& errorOutput, std::string& error) {
  if (argv.empty() || stopRead_ < 0) {
    error = std::strerror(EINVAL);
    return -1;
  }
  if (Stopped()) {
    error = std::strerror(ECANCELED);
    return -1;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int out[2], err[2], report[2];
  // Every pipe is close-on-exec, so the child's copies of the read ends and of the report pipe
  // vanish at exec; only the copies dup2 makes on 1 and 2 survive, as dup2 clears the flag on
  // them.
  if (!MakePipe(out)) return error = std::strerror(errno), -1;
  if (!MakePipe(err)) {
    error = std::strerror(errno);
    ::close(out[0]), ::close(out[1]);
    return -1;
  }
  if (!MakePipe(report)) {
    error = std::strerror(errno);
    ::close(out[0]), ::close(out[1]), ::close(err[0]), ::close(err[1]);
    return -1;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    // Only calls safe between fork and exec: a group of its own, so that a
    // stop reaches whatever it starts; the outputs onto the pipes.
    ::setpgid(0, 0);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::execv(args[0], args.data());
    // Reached only when execv failed; its errno goes to the parent through the report pipe, and
    // _exit skips the exit handlers and buffered streams copied from the parent.
    const int why = errno;
    ssize_t ignored = ::write(report[1], &why, sizeof why);
    static_cast<void>(ignored);
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  ::close(report[1]);
  // The write ends are closed first in both branches, so the parent's reads see end-of-file once
  // the child's copies close.
  if (child < 0) {
    error = std::strerror(errno);
    ::close(out[0]), ::close(err[0]), ::close(report[0]);
    return -1;
  }
  ::setpgid(child, child);  // also here, so that a stop right now finds the group
  // Blocks until execv succeeds (the report end closes on exec and read gives 0) or fails (read
  // gets the errno).
  int why = 0;
  ssize_t n = 0;
  do {
    n = ::read(report[0], &why, sizeof why);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  // The child has already called _exit(127), so reaping it here does not wait long.
  if (n > 0) {
    ::close(out[0]), ::close(err[0]);
    ReapChild(child);
    error = std::strerror(why);
    return -1;
  }

  std::string pending;
  char buffer[4096];
  // The third entry watches the stop pipe, so a Stop during the run wakes poll.
  pollfd polled[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {stopRead_, POLLIN, 0}};
  bool killed = false;
  while (polled[0].fd >= 0 || polled[1].fd >= 0) {
    // Any poll error other than an interruption leaves the loop; open outputs are closed after it
    // and the child is still reaped, which waits for its end.
    if (::poll(polled, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // The negative pid reaches the group made by setpgid, with anything the child started.
    // Dropping the stop pipe from the poll set keeps its byte, which stays readable, from waking
    // poll again.
    if (!killed && polled[2].revents != 0) {
      ::kill(-child, SIGKILL);
      killed = true;
      polled[2].fd = -1;  // the outputs close as the child dies
    }
    // Standard error is gathered whole into errorOutput; standard output is split at each newline,
    // so one callback line may be assembled over several reads.
    for (int i = 0; i < 2; ++i) {
      if (polled[i].fd < 0 || polled[i].revents == 0) continue;
      const ssize_t got = ::read(polled[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      // A read of 0 (end of output) or an error ends that output; the loop runs until both are
      // closed.
      if (got <= 0) {
        ::close(polled[i].fd);
        polled[i].fd = -1;
        continue;
      }
      if (i == 1) {
        errorOutput.append(buffer, static_cast<size_t>(got));
        continue;
      }
      pending.append(buffer, static_cast<size_t>(got));
      for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
        line(pending.substr(0, end));
        pending.erase(0, end + 1);
      }
    }
  }
  // A last line with no newline after it is still passed on.
  if (!pending.empty()) line(pending);
  if (polled[0].fd >= 0) ::close(polled[0].fd);
  if (polled[1].fd >= 0) ::close(polled[1].fd);
  return ReapChild(child);
}

// Reads the status from Run: a child that called exit(2) gives "exit status 2", and -1 from a
// failed wait the unknown-end text.
std::string DescribeWaitStatus(int status) {
  if (status == -1) return "its end could not be learned";
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  return "ended abnormally";
}

}  // namespace qm
