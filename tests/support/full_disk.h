// A folder on a full disk, for the tests of what a failed write leaves.
//
// The check runs in a child process. Where the child may mount (root, in a
// mount namespace of its own) the folder is a small tmpfs, filled up after
// `prepare` has written what the check starts from, and writes fail with
// ENOSPC. Elsewhere the child's file size limit drops to one byte after
// `prepare`, and writes fail with EFBIG. Either way the kernel refuses the
// write; nothing in the program is told it is being tested.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/child_answer.h"

namespace qmtest {

// A file's bytes; empty when it cannot be read.
inline std::string ReadWhole(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  char buffer[4096];
  ssize_t n;
  while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
  if (fd >= 0) ::close(fd);
  return bytes;
}

struct FullDisk {
  std::string folder;
  int error = 0;  // what a write there fails with: ENOSPC or EFBIG
};

namespace full_disk_detail {

inline bool MountSmallTmpfs(const std::string& folder) {
  return ::unshare(CLONE_NEWNS) == 0 &&
         ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0700") == 0;
}

inline void FillUp(const std::string& folder) {
  const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  const std::vector<char> block(4096, 'x');
  while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
  }
  if (fd >= 0) ::close(fd);
}

}  // namespace full_disk_detail

// Runs prepare(folder), fills the disk, and gives what check returned: empty
// when all was as expected, else what was not. `folder` must exist.
inline std::string WithFullDisk(const std::string& folder,
                                const std::function<void(const std::string&)>& prepare,
                                const std::function<std::string(const FullDisk&)>& check) {
  return AnswerFromChild([&]() -> std::string {
    FullDisk disk{folder, 0};
    const bool mounted = full_disk_detail::MountSmallTmpfs(folder);
    prepare(folder);
    if (mounted) {
      full_disk_detail::FillUp(folder);
      disk.error = ENOSPC;
    } else {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit oneByte{1, 1};
      ::setrlimit(RLIMIT_FSIZE, &oneByte);
      disk.error = EFBIG;
    }
    return check(disk);
  });
}

}  // namespace qmtest
