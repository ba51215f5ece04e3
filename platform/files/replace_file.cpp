#include "platform/files/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/files/descriptor.h"
#include "platform/files/write_all.h"

namespace qm {
namespace {

// Links followed before giving up, as the kernel does (ELOOP).
constexpr int kMaxLinkHops = 40;

// A temporary file is named "NAME.new-" and six letters or digits.
constexpr char kTemporaryMark[] = ".new-";
constexpr size_t kTemporarySuffix = 6;
// The name alone could be a person's ("shot.png.new-backup"): a temporary
// also carries this extended attribute, whose value is the name of the
// file it is to replace.
constexpr char kTemporaryAttribute[] = "user.quillmere.temporary-of";

// The permissions, the bytes, and both on the disk.
int Fill(int fd, std::string_view bytes, mode_t mode) {
  int error = ::fchmod(fd, mode) == 0 ? 0 : errno;
  if (error == 0) error = WriteAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  return error;
}

std::string RandomSuffix() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[kTemporarySuffix];
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    // Without the kernel's randomness, a link taken by another only costs
    // another try.
    for (unsigned char& r : random) r = static_cast<unsigned char>(std::rand());
  }
  std::string suffix;
  for (unsigned char r : random) suffix += kLetters[r % (sizeof kLetters - 1)];
  return suffix;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Marks the open file as a temporary of `path`. Where the file system keeps
// no such attributes the file goes unmarked, and a leftover of it is then
// never taken away: better a stray file than a person's lost one.
void MarkAsTemporary(int fd, const std::string& path) {
  const std::string target = BaseName(path);
  ::fsetxattr(fd, kTemporaryAttribute, target.data(), target.size(), 0);
}

// Whether the open file carries the mark of a temporary of the file named
// `target`.
bool MarkedAsTemporaryOf(int fd, const std::string& target) {
  std::string value(target.size() + 1, '\0');
  const ssize_t n = ::fgetxattr(fd, kTemporaryAttribute, value.data(), value.size());
  return n >= 0 && std::string_view(value.data(), static_cast<size_t>(n)) == target;
}

// Gives the unnamed file `fd` a temporary name beside `path`, set in `temp`.
int LinkUnnamed(int fd, const std::string& path, std::string& temp) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    temp = path + kTemporaryMark + RandomSuffix();
    error = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    // Without /proc, the descriptor itself (a privilege most users lack).
    if (error == ENOENT && ::linkat(fd, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH) == 0) error = 0;
  }
  return error;
}

// A new file named `path`.new-XXXXXX, locked, its name in `temp`; -1 with
// errno on failure. A clean-up by another writer may take the file between
// its making and its locking: then another is made.
int MakeLockedTemporary(const std::string& path, std::string& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + kTemporaryMark + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // Where the file system has no locks the file goes unlocked: only a
    // clean-up by another writer at this very moment could then take it.
    ::flock(fd, LOCK_EX);
    MarkAsTemporary(fd, path);
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

}  // namespace

bool FileHoldsExactly(const std::string& path, std::string_view bytes, mode_t mode) {
  // O_NOFOLLOW: a link is never "the file"; O_NONBLOCK: a FIFO planted there
  // does not hold the start up (fstat then refuses it).
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      (st.st_mode & 07777) != mode || static_cast<size_t>(st.st_size) != bytes.size()) {
    return false;
  }
  // One byte more than expected is asked for, so a file that grew since the
  // fstat does not pass.
  std::string held(bytes.size() + 1, '\0');
  size_t got = 0;
  while (got < held.size()) {
    const ssize_t n = ::read(fd.get(), held.data() + got, held.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got == bytes.size() && std::string_view(held.data(), got) == bytes;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> target(PATH_MAX);
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return path;
    std::string next(target.data(), static_cast<size_t>(n));
    path = next.front() == '/' ? next : FolderOf(path) + "/" + next;
  }
  return path;  // a loop of links: opening it gives ELOOP
}

int ReplaceFile(const std::string& path, std::string_view bytes, mode_t mode) {
  RemoveStaleTemporaries(path);
  // The bytes go first to a file with no name at all, where the file system
  // allows: a writer killed before it is complete leaves nothing behind.
  std::string temp;
  Descriptor fd(::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  int error = 0;
  if (fd.get() >= 0) {
    // Locked before it has a name, so that no other writer's clean-up
    // takes it for a leftover between the link and the rename.
    ::flock(fd.get(), LOCK_EX);
    MarkAsTemporary(fd.get(), path);
    error = Fill(fd.get(), bytes, mode);
    if (error != 0) return error;
    error = LinkUnnamed(fd.get(), path, temp);
  }
  if (fd.get() < 0 || error != 0) {
    // No unnamed files here (an older or a network file system, or no
    // /proc to link one from): a named temporary, as before.
    Descriptor named(MakeLockedTemporary(path, temp));
    if (named.get() < 0) return errno;
    error = Fill(named.get(), bytes, mode);
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temp.c_str());
    // The lock goes with the descriptor, only now that the name is gone.
  } else if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = errno;
    ::unlink(temp.c_str());
  }
  if (error != 0) return error;
  // The rename itself is durable only once the folder is synced.
  Descriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) ::fsync(folder.get());
  return 0;
}

bool IsTemporaryName(const std::string& name, const std::string& target) {
  if (name.size() != target.size() + sizeof kTemporaryMark - 1 + kTemporarySuffix ||
      name.compare(0, target.size(), target) != 0 ||
      name.compare(target.size(), sizeof kTemporaryMark - 1, kTemporaryMark) != 0) {
    return false;
  }
  return std::all_of(name.end() - kTemporarySuffix, name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::string folderPath = FolderOf(path);
  const std::string target = BaseName(path);
  std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(folderPath.c_str()), ::closedir);
  if (!folder) return;
  const int folderFd = ::dirfd(folder.get());
  while (const dirent* entry = ::readdir(folder.get())) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name, target)) continue;
    // Only a regular file of this user's, marked as a temporary of this
    // target, that no writer holds locked: a writer that is alive holds its
    // temporary locked until the rename.
    Descriptor fd(::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat held, named;
    if (fd.get() < 0 || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode) ||
        held.st_uid != ::geteuid() || !MarkedAsTemporaryOf(fd.get(), target) ||
        ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      continue;
    }
    // Still the file opened under that name: then it is removed.
    if (::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino) {
      ::unlinkat(folderFd, name.c_str(), 0);
    }
  }
}

}  // namespace qm
