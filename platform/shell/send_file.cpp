/*
 * SendFile finds the file on disk, checks that it is a regular file, looks up the way's command on
 * PATH and starts it with the file as its argument. When there is no such command, or it cannot be
 * started, the file is copied into the Outbox under the first free numbered name. StartCommand
 * forks and execs without a shell. A close-on-exec pipe tells it at once whether the exec failed,
 * so that failure never has to be read from an exit status. The caller owns a started child and
 * must reap it; CommandSucceeded and DescribeEnd read the wait status it learns later.
 */
#include "platform/shell/send_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/files/native_path.h"
#include "platform/files/system_dir.h"
#include "platform/files/write_all.h"

namespace qm {

namespace {

// The file must be regular as well as executable: a folder with the execute bit passes the X_OK
// test but is not a command.
bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// 0 or the errno of the failure.
int CopyContents(int from, int to) {
  // Copies in 64 KiB chunks and retries reads interrupted by a signal. At end of input the target
  // is flushed with fsync, and a failing fsync counts as a copy error.
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ::fsync(to) == 0 ? 0 : errno;
    if (const int error = WriteAll(to, std::string_view(buffer, static_cast<size_t>(n))); error != 0) return error;
  }
}

// "niv.gbd" as "niv (2).gbd" for n = 2.
std::string NumberedName(const std::string& name, int n) {
  // The first attempt keeps the name unchanged.
  if (n == 1) return name;
  const size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  // With no dot, or only a leading dot, there is no extension: ".profile" becomes ".profile (2)".
  // With several dots the split is at the last one: "a.tar.gz" becomes "a.tar (2).gz".
  const std::string extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
  return stem + " (" + std::to_string(n) + ")" + extension;
}

// 0, or why the folder is not there to copy into.
int MakeFolder(const std::string& path) {
  // An existing entry is accepted here and checked below, so a file of that name gives ENOTDIR.
  // Only the last level is made: a missing parent fails with mkdir's errno.
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return errno;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// Bounds the numbered names that are tried, so a folder full of copies ends in a failure instead
// of looping on.
constexpr int kMostCopies = 10000;

}  // namespace

const char* SendCommandName(SendWay way) { return way == SendWay::kEmail ? "xdg-email" : "bluetooth-sendto"; }

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  // Without PATH, with an empty name, or with a name that holds a slash, nothing is looked up.
  if (!path || name.empty() || name.find('/') != std::string::npos) return std::string();
  const std::string folders(path);
  size_t start = 0;
  // Using <= lets the loop see the entry after a trailing colon. "/usr/bin:" gives "/usr/bin",
  // then "", which is skipped, and the loop stops at start = 10.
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

pid_t StartCommand(const std::vector<std::string>& argv) {
  // execv does no PATH search, so only a full path is accepted.
  if (argv.empty() || argv[0].empty() || argv[0][0] != '/') return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The command's start is reported through a pipe closed by its exec: an
  // errno written there means it did not start.
  int report[2];
  // O_CLOEXEC closes the write end when exec succeeds, and the parent then reads end of file.
  if (::pipe2(report, O_CLOEXEC) != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return -1;
  }
  if (child == 0) {
    // Only calls safe between fork and exec are made here.
    ::close(report[0]);
    ::setsid();
    ::execv(args[0], args.data());
    // errno is saved before write can change it. The write's result is ignored because the child
    // exits either way.
    const int error = errno;
    ssize_t ignored = ::write(report[1], &error, sizeof error);
    static_cast<void>(ignored);
    ::_exit(127);
  }
  ::close(report[1]);
  // The parent closed its own write end just above; without that, the read below would never see
  // end of file.
  int error = 0;
  ssize_t n = 0;
  do {
    n = ::read(report[0], &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  // End of file with nothing read means the exec closed the pipe, so the command is running.
  if (n == 0) return child;
  // It did not start: its process ends at once and is reaped here.
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  return -1;
}

// -1 marks a status that could not be learned. A death by signal, or any nonzero exit, is a
// failure.
bool CommandSucceeded(int status) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

std::string DescribeEnd(int status) {
  if (status == -1) return "its end could not be learned";
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  // The status shows neither an exit nor a signal.
  return "ended abnormally";
}

// The source is opened once and checked with fstat on that same descriptor, so the file checked is
// the file copied.
std::string CopyIntoFolder(const std::string& path, const std::string& folder, std::string* why) {
  std::string reason;
  std::string copy;
  const int from = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (from < 0) {
    reason = std::strerror(errno);
  } else if (::fstat(from, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = "not a regular file";
  } else if (const int made = MakeFolder(folder); made != 0) {
    reason = std::strerror(made);
  } else {
    std::string folderName;
    std::string name;
    SplitNativePath(path, folderName, name);
    // The loop ends at the first copy made, at the first error other than a taken name, or after
    // kMostCopies names.
    for (int n = 1; n <= kMostCopies && copy.empty() && reason.empty(); ++n) {
      const std::string target = folder + "/" + NumberedName(name, n);
      // O_EXCL: a name taken, even at this moment by another copy, is skipped.
      const int to = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (to < 0) {
        // A taken name moves on to the next number; any other failure to open stops the search
        // with its reason.
        if (errno != EEXIST) reason = std::strerror(errno);
        continue;
      }
      // Only one target is ever copied into, because success ends the loop and failure breaks out
      // of it. The source's read offset is therefore used once.
      const int copyError = CopyContents(from, to);
      const int closeError = ::close(to) == 0 ? 0 : errno;
      if (copyError != 0 || closeError != 0) {
        ::unlink(target.c_str());
        // The copy error is reported ahead of the close error. The partial target was unlinked
        // first, so nothing is left behind.
        reason = std::strerror(copyError != 0 ? copyError : closeError);
        break;
      }
      copy = target;
    }
    if (copy.empty() && reason.empty()) reason = "every name for a copy is taken";
  }
  if (from >= 0) ::close(from);
  if (why) *why = reason;
  return copy;
}

// Makes sure the system folder exists; CopyIntoFolder makes the Outbox itself when it is missing.
std::string OutboxFolder() {
  CreateSystemDir();
  return GetSystemDir().ToUtf8() + "/Outbox";
}

SendOutcome CopyToOutbox(const std::string& file) {
  SendOutcome outcome;
  outcome.file = file;
  const std::string outbox = OutboxFolder();
  outcome.where = CopyIntoFolder(file, outbox, &outcome.why);
  // On failure `where` still names the intended Outbox, and kind stays kFailed with the reason in
  // `why`.
  if (outcome.where.empty()) {
    outcome.where = outbox;
  } else {
    outcome.kind = SendOutcome::Kind::kCopiedToOutbox;
  }
  return outcome;
}

SendOutcome SendFile(const std::string& path, SendWay way) {
  SendOutcome outcome;
  // The install folder matches names without regard to case: the file on
  // disk may be "NIV.GBD" for "niv.gbd".
  outcome.file = ResolveNativePath(path);
  struct stat st;
  // A missing or inaccessible file fails here, before any command or copy is tried.
  if (::stat(outcome.file.c_str(), &st) != 0) {
    outcome.why = std::strerror(errno);
    return outcome;
  }
  if (!S_ISREG(st.st_mode)) {
    outcome.why = "not a regular file";
    return outcome;
  }
  const std::string command = FindOnPath(SendCommandName(way));
  if (!command.empty()) {
    // xdg-email takes the file through --attach, while bluetooth-sendto takes it as its only
    // argument.
    const std::vector<std::string> argv = way == SendWay::kEmail
                                              ? std::vector<std::string>{command, "--attach", outcome.file}
                                              : std::vector<std::string>{command, outcome.file};
    outcome.child = StartCommand(argv);
    // A command that cannot be started falls through to the Outbox copy, as does a way whose
    // command is not on PATH.
    if (outcome.child > 0) {
      outcome.kind = SendOutcome::Kind::kStarted;
      outcome.where = command;
      return outcome;
    }
  }
  return CopyToOutbox(outcome.file);
}

}  // namespace qm
