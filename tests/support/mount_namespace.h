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

#include "tests/support/child_answer.h"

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
  return AnswerFromChild([&]() -> std::string {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return kNoMountNamespace;
    }
    if (!mount()) return "mount failed";
    return check();
  });
}

}  // namespace qmtest
