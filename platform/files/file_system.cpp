/*
 * Carries out the device's file calls over POSIX: the executable's path comes from /proc/self/exe,
 * deletion and attributes resolve paths with the same case matching that CFile uses, and folder
 * permissions are checked as the effective user.
 */
#include "platform/files/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/files/native_path.h"

namespace qm {

std::string ExecutablePath() {
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    // readlink neither terminates its result nor reports a cut, so a result that fills the buffer
    // may be cut, and the buffer is doubled and read again.
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
}

bool FolderDeniesChanges(const std::string& folder) {
  // As the effective user, whose permissions an unlink is checked against.
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return false;
  return errno == EACCES || errno == EPERM;
}

}  // namespace qm

DWORD GetModuleFileName(HMODULE module, LPWSTR buffer, DWORD size) {
  if (module != nullptr || buffer == nullptr || size == 0) return 0;
  std::u16string path = qm::NativeToWide(qm::ExecutablePath());
  if (path.empty()) return 0;
  // With size 4 and a 10-unit path, three units and a zero are copied and 4 is returned, so a
  // result equal to size means the path was cut.
  if (path.size() >= size) {
    std::copy_n(path.begin(), size - 1, buffer);
    buffer[size - 1] = 0;
    return size;
  }
  std::copy(path.begin(), path.end(), buffer);
  buffer[path.size()] = 0;
  return static_cast<DWORD>(path.size());
}

BOOL DeleteFile(LPCTSTR path) {
  std::string native = qm::ResolveNativePath(qm::ToNativePath(path));
  struct stat st;
  // lstat rather than stat: a symbolic link is removed itself, even one that points to a folder.
  if (native.empty() || ::lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return FALSE;
  return ::unlink(native.c_str()) == 0 ? TRUE : FALSE;
}

DWORD GetFileAttributes(LPCTSTR path) {
  std::string native = qm::ResolveNativePath(qm::ToNativePath(path));
  struct stat st;
  if (native.empty() || ::stat(native.c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
  DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}
