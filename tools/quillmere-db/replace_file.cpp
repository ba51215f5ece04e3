#include "tools/quillmere-db/replace_file.h"

#include <sys/stat.h>

#include <cstring>
#include <string_view>

#include "platform/files/new_file_mode.h"
#include "platform/files/replace_file.h"
#include "tools/quillmere-db/output_checks.h"

bool IsSameFile(const std::string& path, dev_t device, ino_t inode) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode;
}

bool ReplaceFile(const std::string& path, const void* data, size_t size, std::string& error) {
  // A link stays: its target is what gets replaced.
  const std::string target = qm::FollowLinks(path);
  // Checked again at the last moment: a device or a FIFO put there since
  // the start is not replaced either.
  error = WhyNotAnOutput(target);
  if (!error.empty()) return false;
  struct stat existing;
  const bool replacing = ::stat(target.c_str(), &existing) == 0;
  const mode_t mode = replacing ? (existing.st_mode & 07777) : qm::NewFileMode();
  const int failed = qm::ReplaceFile(target, std::string_view(static_cast<const char*>(data), size), mode);
  if (failed != 0) {
    error = std::string("cannot be written: ") + std::strerror(failed);
    return false;
  }
  return true;
}
