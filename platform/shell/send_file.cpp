#include "platform/shell/send_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files/native_path.h"
#include "platform/files/system_dir.h"

namespace qm {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Writes all of `size` bytes; false on an error.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool CopyContents(int from, int to) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return ::fsync(to) == 0;
    if (!WriteAll(to, buffer, static_cast<size_t>(n))) return false;
  }
}

// "niv.gbd" as "niv (2).gbd" for n = 2.
std::string NumberedName(const std::string& name, int n) {
  if (n == 1) return name;
  const size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
  return stem + " (" + std::to_string(n) + ")" + extension;
}

bool MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

constexpr int kMostCopies = 10000;

}  // namespace

const char* SendCommandName(SendWay way) { return way == SendWay::kEmail ? "xdg-email" : "bluetooth-sendto"; }

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path || name.empty() || name.find('/') != std::string::npos) return std::string();
  const std::string folders(path);
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    // An empty entry is the current folder; a command is looked for only
    // in folders named in full.
    if (!folder.empty() && folder[0] == '/') {
      const std::string candidate = folder + "/" + name;
      if (IsExecutableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return std::string();
}

bool StartDetached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty() || argv[0][0] != '/') return false;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The command's start is reported through a pipe closed by its exec: an
  // errno written there means it did not start.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (child == 0) {
    // The child starts the command in a grandchild and leaves at once: the
    // command then belongs to the system's first process, which reaps it,
    // and this program waits only for the child's quick exit. Only calls
    // safe between fork and exec are made here.
    ::close(report[0]);
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::setsid();
      ::execv(args[0], args.data());
      const int error = errno;
      ssize_t ignored = ::write(report[1], &error, sizeof error);
      static_cast<void>(ignored);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t n = 0;
  do {
    n = ::read(report[0], &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

std::string CopyIntoFolder(const std::string& path, const std::string& folder) {
  const int from = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return std::string();
  struct stat st;
  if (::fstat(from, &st) != 0 || !S_ISREG(st.st_mode) || !MakeFolder(folder)) {
    ::close(from);
    return std::string();
  }
  std::string folderName;
  std::string name;
  SplitNativePath(path, folderName, name);
  std::string copy;
  for (int n = 1; n <= kMostCopies && copy.empty(); ++n) {
    const std::string target = folder + "/" + NumberedName(name, n);
    // O_EXCL: a name taken, even at this moment by another copy, is skipped.
    const int to = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (to < 0) {
      if (errno == EEXIST) continue;
      break;
    }
    const bool copied = CopyContents(from, to);
    if (::close(to) != 0 || !copied) {
      ::unlink(target.c_str());
      break;
    }
    copy = target;
  }
  ::close(from);
  return copy;
}

std::string OutboxFolder() {
  CreateSystemDir();
  return GetSystemDir().ToUtf8() + "/Outbox";
}

SendOutcome SendFile(const std::string& path, SendWay way) {
  SendOutcome outcome;
  // The install folder matches names without regard to case: the file on
  // disk may be "NIV.GBD" for "niv.gbd".
  const std::string file = ResolveNativePath(path);
  struct stat st;
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return outcome;
  const std::string command = FindOnPath(SendCommandName(way));
  if (!command.empty()) {
    const std::vector<std::string> argv = way == SendWay::kEmail
                                              ? std::vector<std::string>{command, "--attach", file}
                                              : std::vector<std::string>{command, file};
    if (StartDetached(argv)) {
      outcome.kind = SendOutcome::Kind::kHandedOver;
      outcome.where = command;
      return outcome;
    }
  }
  outcome.where = CopyIntoFolder(file, OutboxFolder());
  outcome.kind = outcome.where.empty() ? SendOutcome::Kind::kFailed : SendOutcome::Kind::kCopiedToOutbox;
  return outcome;
}

}  // namespace qm
