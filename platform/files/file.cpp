#include "platform/files/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string_view>
#include <utility>

#include "platform/files/native_path.h"
#include "platform/files/write_all.h"

namespace {

constexpr UINT kAccessMask = 0x0003;
constexpr UINT kShareMask = 0x0070;

int OpenFlagsFor(UINT flags) {
  int access = O_RDONLY;
  if ((flags & kAccessMask) == CFile::modeWrite) access = O_WRONLY;
  if ((flags & kAccessMask) == CFile::modeReadWrite) access = O_RDWR;
  // Not blocking: a pipe in place of a file would wait for a writer or a
  // reader forever; a file is checked to be regular once it is open.
  int native = access | O_CLOEXEC | O_NONBLOCK;
  if (flags & CFile::modeCreate) native |= O_CREAT;
  return native;
}

// Asking for the file alone takes the lock exclusively; sharing takes it
// shared; denying nothing takes none, so that no other holder of the file,
// another user's process included, can keep such an opener out.
int LockFor(UINT flags) {
  UINT share = flags & kShareMask;
  if (share == CFile::shareDenyNone) return 0;
  bool alone = share == CFile::shareCompat || share == CFile::shareExclusive ||
               share == CFile::shareDenyRead;
  return (alone ? LOCK_EX : LOCK_SH) | LOCK_NB;
}

}  // namespace

CFile::CFile(CFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

CFile& CFile::operator=(CFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

BOOL CFile::Open(LPCTSTR path, UINT flags) {
  Close();
  std::string native = qm::ResolveNativePath(qm::ToNativePath(path));
  if (native.empty()) return FALSE;
  int fd;
  do {
    fd = ::open(native.c_str(), OpenFlagsFor(flags), 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return FALSE;
  struct stat st;
  const int lock = LockFor(flags);
  bool usable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (lock == 0 || ::flock(fd, lock) == 0);
  if (usable && (flags & modeCreate) && !(flags & modeNoTruncate)) {
    usable = ::ftruncate(fd, 0) == 0;
  }
  if (usable) {
    const int status = ::fcntl(fd, F_GETFL);
    usable = status >= 0 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0;
  }
  if (!usable) {
    ::close(fd);
    return FALSE;
  }
  fd_ = fd;
  path_ = CString(path);
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (fd_ < 0 || buffer == nullptr) return 0;
  auto* out = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count) {
    ssize_t n = ::read(fd_, out + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

BOOL CFile::Write(const void* buffer, UINT count) {
  if (fd_ < 0 || (buffer == nullptr && count > 0)) return FALSE;
  return qm::WriteAll(fd_, std::string_view(static_cast<const char*>(buffer), count)) == 0 ? TRUE : FALSE;
}

LONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (fd_ < 0) return -1;
  int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
  return ::lseek(fd_, offset, whence);
}

ULONGLONG CFile::GetPosition() const {
  if (fd_ < 0) return 0;
  off_t pos = ::lseek(fd_, 0, SEEK_CUR);
  return pos < 0 ? 0 : static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<ULONGLONG>(st.st_size);
}

BOOL CFile::GetIdentity(FileIdentity& identity) const {
  identity = FileIdentity{};
  if (fd_ < 0) return FALSE;
  // The clock is read first, and the coarse one, which file systems stamp
  // with: a change after it cannot carry an earlier time.
  struct timespec now;
  struct stat st;
  if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0 || ::fstat(fd_, &st) != 0) return FALSE;
  identity.device = static_cast<std::uint64_t>(st.st_dev);
  identity.inode = static_cast<std::uint64_t>(st.st_ino);
  identity.size = static_cast<std::uint64_t>(st.st_size);
  identity.modified = FileTime{st.st_mtim.tv_sec, static_cast<std::int32_t>(st.st_mtim.tv_nsec)};
  identity.changed = FileTime{st.st_ctim.tv_sec, static_cast<std::int32_t>(st.st_ctim.tv_nsec)};
  identity.settled = IsSettled(identity.changed, FileTime{now.tv_sec, static_cast<std::int32_t>(now.tv_nsec)});
  return TRUE;
}

BOOL CFile::SetLength(ULONGLONG length) {
  return fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(length)) == 0 ? TRUE : FALSE;
}

BOOL CFile::Flush() { return fd_ >= 0 && ::fsync(fd_) == 0 ? TRUE : FALSE; }

void CFile::Close() {
  if (fd_ >= 0) {
    ::close(fd_);  // also drops the lock
    fd_ = -1;
  }
  path_.Empty();
}
