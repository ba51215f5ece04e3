/*
 * Opens the path and refuses a folder. A regular file whose stat size exceeds the limit is refused
 * without being read. Otherwise the bytes are read into source.bytes in growing blocks, and the
 * device and inode are recorded so the source can be told apart from the output. Every failure
 * after opening clears the bytes, and tooLarge marks only the two size refusals.
 */
#include "tools/quillmere-db/source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <algorithm>

namespace {

// Closes the descriptor on every return path.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Rounds down to whole MiB: the default 64 << 20 prints "64 MiB", and a limit of 1.5 MiB would
// print "1 MiB".
std::string SizeText(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

bool ReadSourceFile(const std::string& path, SourceFile& source, std::string& error, size_t limit) {
  source = SourceFile{};
  Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) {
    error = Reason("cannot be read");
    return false;
  }
  struct stat st;
  if (::fstat(file.fd, &st) != 0) {
    error = Reason("cannot be read");
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = "is a folder; the source is a text file with one verse a line";
    return false;
  }
  if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > limit) {
    error = "is larger than " + SizeText(limit) + ", the most a source may be";
    source.tooLarge = true;
    return false;
  }
  source.device = st.st_dev;
  source.inode = st.st_ino;
  // Read straight into the text, a growing block at a time.
  size_t size = 0;
  // A 5 MB regular file starts with one block of its size plus one byte, while a pipe or device
  // starts at 64 KiB.
  size_t block = S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) + 1 : size_t{1} << 16;
  for (;;) {
    if (source.bytes.size() < size + block) source.bytes.resize(size + block);
    const ssize_t n = ::read(file.fd, source.bytes.data() + size, block);
    // A read cut short by a signal is simply retried.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Reason("cannot be read");
      source.bytes.clear();
      return false;
    }
    if (n == 0) break;
    size += static_cast<size_t>(n);
    // A device or a pipe has no size to look at first: its reading stops
    // just past the limit.
    if (size > limit) {
      error = "holds more than " + SizeText(limit) + ", the most a source may be";
      source.bytes.clear();
      source.tooLarge = true;
      return false;
    }
    // The block grows to the size read so far, roughly doubling the total each round. The cap
    // limit + 1 - size lets a read take at most one byte past the limit, which is enough to detect
    // an oversized source.
    block = std::min(std::max(block, size), limit + 1 - size);
  }
  // Trims the spare room left by the last block.
  source.bytes.resize(size);
  return true;
}
