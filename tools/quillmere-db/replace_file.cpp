#include "tools/quillmere-db/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The file a write to `path` should replace: a link's final target.
std::string TargetOf(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  const std::filesystem::path target = std::filesystem::canonical(path, error);
  return error ? path : target.string();
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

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

}  // namespace

bool IsSameFile(const std::string& path, dev_t device, ino_t inode) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode;
}

bool ReplaceFile(const std::string& path, const void* data, size_t size, std::string& error) {
  const std::string target = TargetOf(path);
  struct stat existing;
  const bool replacing = ::stat(target.c_str(), &existing) == 0;
  if (replacing && S_ISDIR(existing.st_mode)) {
    error = "is a folder";
    return false;
  }
  const std::filesystem::path where(target);
  std::string folder = where.parent_path().string();
  if (folder.empty()) folder = ".";
  // Hidden, and not named *.gbd, so no reader lists it while it is written.
  std::string temporary = folder + "/." + where.filename().string() + ".XXXXXX";
  Descriptor file{::mkostemp(temporary.data(), O_CLOEXEC)};
  if (file.fd < 0) {
    error = Reason("cannot be written");
    return false;
  }
  const mode_t mode = replacing ? (existing.st_mode & 07777) : NewFileMode();
  const bool written = ::fchmod(file.fd, mode) == 0 &&
                       WriteAll(file.fd, static_cast<const char*>(data), size) &&
                       ::fsync(file.fd) == 0;
  const int writeError = errno;
  const bool closed = ::close(file.fd) == 0;
  file.fd = -1;
  if (!written || !closed) {
    if (!written) errno = writeError;
    error = Reason("cannot be written");
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    error = Reason("cannot be written");
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) ::fsync(dir.fd);
  return true;
}
