// A second process holding an exclusive advisory lock (flock LOCK_EX) on a
// file, as another user's program can on any file it may read. When the
// tests run as root the process becomes the unprivileged user 65534 before
// it takes the lock. The lock is held from the constructor's return until
// the destructor, which ends the process.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace qmtest {

class OtherUserLock {
 public:
  explicit OtherUserLock(const std::string& path) {
    int ready[2], done[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    if (::pipe2(done, O_CLOEXEC) != 0) {
      ::close(ready[0]);
      ::close(ready[1]);
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only system calls from here: the child of a threaded test program.
      ::close(ready[0]);
      ::close(done[1]);
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      bool held = fd >= 0;
      if (held && ::geteuid() == 0) held = ::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0;
      held = held && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
      const char answer = held ? 'y' : 'n';
      if (::write(ready[1], &answer, 1) != 1) ::_exit(1);
      char ignored;
      while (::read(done[0], &ignored, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    done_ = done[1];
    char answer = 'n';
    if (pid_ > 0) held_ = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
  }
  ~OtherUserLock() {
    if (done_ >= 0) ::close(done_);
    if (pid_ > 0) {
      int status;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  OtherUserLock(const OtherUserLock&) = delete;
  OtherUserLock& operator=(const OtherUserLock&) = delete;

  // The other process holds the lock.
  bool Held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int done_ = -1;
  bool held_ = false;
};

}  // namespace qmtest
