// A check run in a child process with a mount namespace of its own, where
// it may mount over folders (a read-only bind mount, a tmpfs) without the
// rest of the machine seeing it. Needs root, as the tests run; elsewhere
// the check is not run and the answer says so (kNoMountNamespace).
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace qmtest {

inline constexpr const char* kNoMountNamespace = "no mount namespace here";

// Mounts `folder` over itself, read-only: writes there fail with EROFS,
// for root too.
inline bool MountReadOnly(const std::string& folder) {
  return ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
         ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// Mounts a small empty tmpfs over `folder`: a file system of its own.
inline bool MountTmpfs(const std::string& folder) {
  return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m,mode=0755") == 0;
}

// Runs mount() and then check() in the child, and gives what check
// returned: empty when all was as expected, else what was not. "mount
// failed" when mount() returned false.
inline std::string InMountNamespace(const std::function<bool()>& mount,
                                    const std::function<std::string()>& check) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no child process";
  if (child == 0) {
    ::close(fds[0]);
    std::string answer;
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      answer = kNoMountNamespace;
    } else if (!mount()) {
      answer = "mount failed";
    } else {
      answer = check();
    }
    size_t done = 0;
    while (done < answer.size()) {
      const ssize_t n = ::write(fds[1], answer.data() + done, answer.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string answer;
  char buffer[512];
  ssize_t n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) answer.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the check's process ended abnormally";
  return answer;
}

}  // namespace qmtest
