/*
 * Calls write() until the buffer is empty, retrying on EINTR; a write that takes nothing ends the
 * loop with EIO.
 */
#include "platform/files/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace qm {

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

}  // namespace qm
