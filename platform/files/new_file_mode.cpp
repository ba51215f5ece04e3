#include "platform/files/new_file_mode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace qm {

namespace {

constexpr mode_t kNewFilePermissions = 0666;

// Read while the program is loaded, before main and so before any thread:
// setting the mask and back cannot race then.
const mode_t kUmaskAtLoad = [] {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}();

// The "Umask:" line of /proc/self/status (Linux 4.7 and later), or nothing.
std::optional<mode_t> UmaskFromProc() {
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char text[8192];
  size_t size = 0;
  while (size < sizeof text - 1) {
    const ssize_t n = ::read(fd, text + size, sizeof text - 1 - size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    size += static_cast<size_t>(n);
  }
  ::close(fd);
  text[size] = '\0';
  static constexpr char kField[] = "\nUmask:";
  const char* field = std::strstr(text, kField);
  if (field == nullptr) return std::nullopt;
  char* end = nullptr;
  const unsigned long mask = std::strtoul(field + sizeof kField - 1, &end, 8);
  if (end == field + sizeof kField - 1 || mask > 0777) return std::nullopt;
  return static_cast<mode_t>(mask);
}

}  // namespace

mode_t NewFileMode() { return kNewFilePermissions & ~UmaskFromProc().value_or(kUmaskAtLoad); }

}  // namespace qm
