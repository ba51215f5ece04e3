#include "platform/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/new_file_mode.h"
#include "platform/files/replace_file.h"
#include "platform/files/write_all.h"

namespace qm {

namespace {

int WriteInto(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = WriteAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace

// Whether `path` leads (through links the kernel follows, /dev/stdout's
// included) to something other than a regular file: written into then.
bool LeadsToNonRegular(const std::string& path, struct stat& st) {
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

int OutputFileProblem(const std::string& path) {
  struct stat st;
  if (LeadsToNonRegular(path, st)) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
  }
  const std::string target = FollowLinks(path);
  if (::stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) return errno;
    // A new file: its folder must take it.
    return ::access(FolderOf(target).c_str(), W_OK | X_OK) == 0 ? 0 : errno;
  }
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (::access(target.c_str(), W_OK) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return 0;
  // A regular file is replaced beside itself.
  return ::access(FolderOf(target).c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

int WriteOutputFile(const std::string& path, std::string_view bytes) {
  struct stat st;
  if (LeadsToNonRegular(path, st)) return S_ISDIR(st.st_mode) ? EISDIR : WriteInto(path, bytes);
  const std::string target = FollowLinks(path);
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return EISDIR;
  if (exists && !S_ISREG(st.st_mode)) return WriteInto(target, bytes);
  return ReplaceFile(target, bytes, exists ? (st.st_mode & 07777) : NewFileMode());
}

}  // namespace qm
