#include "platform/registry/reg_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>

#include "platform/files/replace_file.h"
#include "platform/registry/reg_text.h"

namespace qm::reg {
namespace {

constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;

// What identifies one version of the file: a rewrite gives a new inode and
// new times.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const struct stat& st) {
  return FileStamp{true,
                   st.st_dev,
                   st.st_ino,
                   st.st_size,
                   st.st_mtim.tv_sec,
                   st.st_mtim.tv_nsec,
                   st.st_ctim.tv_sec,
                   st.st_ctim.tv_nsec};
}

thread_local FileFailure t_lastFailure;

void NoteFailure(const std::string& file, std::string reason) {
  t_lastFailure = FileFailure{file, std::move(reason)};
}

// stat of path; false (the failure noted) when it exists but cannot be
// looked at.
bool StatPath(const std::string& path, FileStamp& stamp) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    stamp = StampOf(st);
    return true;
  }
  stamp = FileStamp{};
  if (errno == ENOENT || errno == ENOTDIR) return true;
  NoteFailure(path, std::strerror(errno));
  return false;
}

// The file as last read: its version, its contents, and whether it was
// understood (a file that was not reads as empty).
struct Cache {
  std::string path;
  FileStamp stamp;
  std::shared_ptr<const Hive> hive;
  bool understood = true;
  std::string why;  // what was not understood
};
std::mutex g_mutex;
Cache g_cache;
std::set<std::string> g_toldNotUnderstood;  // files already reported on stderr

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

enum class Load { Ok, Unreadable, NotUnderstood };

// Reads and parses the file. Unreadable notes the failure; NotUnderstood
// says what in `why`.
Load LoadFile(const std::string& path, Cache& loaded, std::string& why) {
  loaded.path = path;
  // Not blocking, so a pipe in the file's place is refused instead of waited on.
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.ok()) {
    if (errno != ENOENT) {
      NoteFailure(path, std::strerror(errno));
      return Load::Unreadable;
    }
    loaded.stamp = FileStamp{};
    loaded.hive = std::make_shared<const Hive>();
    return Load::Ok;
  }
  struct stat st;
  if (fstat(fd.get(), &st) != 0) {
    NoteFailure(path, std::strerror(errno));
    return Load::Unreadable;
  }
  if (!S_ISREG(st.st_mode)) {
    NoteFailure(path, S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    return Load::Unreadable;
  }
  loaded.stamp = StampOf(st);
  loaded.hive = std::make_shared<const Hive>();
  const std::string tooLarge = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
  if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
    why = tooLarge;
    return Load::NotUnderstood;
  }
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t n = read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      NoteFailure(path, std::strerror(errno));
      return Load::Unreadable;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > kMaxFileBytes) {  // it grew while being read
      why = tooLarge;
      return Load::NotUnderstood;
    }
  }
  auto parsed = ParseRegFile(text, &why);
  if (!parsed) return Load::NotUnderstood;
  loaded.hive = std::make_shared<const Hive>(std::move(*parsed));
  return Load::Ok;
}

// The file at path as it is now: from the cache when unchanged.
Load Current(const std::string& path, Cache& current) {
  FileStamp stamp;
  if (!StatPath(path, stamp)) return Load::Unreadable;
  if (g_cache.hive && g_cache.path == path && g_cache.stamp == stamp) {
    current = g_cache;
    return current.understood ? Load::Ok : Load::NotUnderstood;
  }
  Cache loaded;
  std::string why;
  const Load result = LoadFile(path, loaded, why);
  if (result == Load::Unreadable) return result;
  loaded.understood = result == Load::Ok;
  loaded.why = why;
  g_cache = loaded;
  current = std::move(loaded);
  return result;
}

// An exclusive flock on "<file>.lock", held for the object's life.
class FileLock {
 public:
  explicit FileLock(const std::string& path)
      : fd_(open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kFileMode)) {
    if (!fd_.ok()) {
      error_ = errno;
      return;
    }
    int rc;
    do {
      rc = flock(fd_.get(), LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    error_ = rc == 0 ? 0 : errno;
  }
  // 0 when held, else why not.
  int error() const { return error_; }

 private:
  Fd fd_;
  int error_ = 0;
};

LONG ErrorFor(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    default: return ERROR_CANTWRITE;
  }
}

// Notes why the file could not be written and gives the registry's result.
LONG WriteFailure(const std::string& path, int error) {
  NoteFailure(path, std::strerror(error));
  return ErrorFor(error);
}

// Makes the folder and its missing parents; 0 or the errno.
int EnsureDirectory(const std::string& dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  const std::string parent = FolderOf(dir);
  if (parent != dir) {
    if (const int error = EnsureDirectory(parent); error != 0) return error;
  }
  return mkdir(dir.c_str(), kFolderMode) == 0 || errno == EEXIST ? 0 : errno;
}

// A name beside path, not yet taken, for a file that is kept aside.
std::string AsideName(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string target = path + ".broken-" + stamp;
  for (int n = 2; access(target.c_str(), F_OK) == 0; ++n) {
    target = path + ".broken-" + stamp + "-" + std::to_string(n);
  }
  return target;
}

// Writes text in place of a file that was not understood, keeping that file
// under another name: linked there first, so that it stays where it was
// when the new file cannot be written.
LONG ReplaceKeepingAside(const std::string& path, const std::string& text, const std::string& why) {
  const std::string aside = AsideName(path);
  const bool linked = link(path.c_str(), aside.c_str()) == 0;
  if (!linked && rename(path.c_str(), aside.c_str()) != 0) return WriteFailure(path, errno);
  if (const int error = ReplaceFile(path, text, kFileMode); error != 0) {
    if (linked) unlink(aside.c_str());
    return WriteFailure(path, error);
  }
  std::fprintf(stderr, "quillmere: the registry file %s was not understood (%s); it is kept as %s\n",
               path.c_str(), why.c_str(), aside.c_str());
  return ERROR_SUCCESS;
}

}  // namespace

FileFailure LastFileFailure() { return t_lastFailure; }

LONG ReadHive(const std::string& path, std::shared_ptr<const Hive>& hive) {
  std::lock_guard guard(g_mutex);
  const std::string target = FollowLinks(path);
  Cache current;
  switch (Current(target, current)) {
    case Load::Unreadable: return ERROR_CANTREAD;
    case Load::NotUnderstood:
      if (g_toldNotUnderstood.insert(target).second) {
        std::fprintf(stderr,
                     "quillmere: the registry file %s was not understood (%s); the defaults are "
                     "used\n",
                     target.c_str(), current.why.c_str());
      }
      break;
    case Load::Ok: break;
  }
  hive = current.hive;
  return ERROR_SUCCESS;
}

LONG ModifyHive(const std::string& path, const HiveChange& change) {
  std::lock_guard guard(g_mutex);
  const std::string target = FollowLinks(path);
  if (const int error = EnsureDirectory(FolderOf(target)); error != 0) {
    return WriteFailure(target, error);
  }
  FileLock lock(target);
  if (lock.error() != 0) return WriteFailure(target, lock.error());

  Cache current;
  const Load loaded = Current(target, current);
  if (loaded == Load::Unreadable) return ERROR_CANTREAD;

  Hive working = *current.hive;
  bool changed = false;
  const LONG result = change(working, changed);
  if (result != ERROR_SUCCESS || !changed) return result;

  const std::string text = FormatRegFile(working);
  if (text.size() > kMaxFileBytes) {
    NoteFailure(target, "the registry would be larger than " +
                            std::to_string(kMaxFileBytes >> 20) + " MB");
    return ERROR_CANTWRITE;
  }
  if (loaded == Load::NotUnderstood) {
    if (const LONG rc = ReplaceKeepingAside(target, text, current.why); rc != ERROR_SUCCESS) {
      return rc;
    }
  } else if (const int error = ReplaceFile(target, text, kFileMode); error != 0) {
    return WriteFailure(target, error);
  }
  // When the new file cannot be looked at, it is read anew next time.
  struct stat st;
  if (stat(target.c_str(), &st) == 0) {
    g_cache = Cache{target, StampOf(st), std::make_shared<const Hive>(std::move(working)), true, {}};
  } else {
    g_cache = Cache{};
  }
  return ERROR_SUCCESS;
}

}  // namespace qm::reg
