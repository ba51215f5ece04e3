#include "platform/registry/reg_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <mutex>

#include "platform/registry/reg_text.h"

namespace qm::reg {
namespace {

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

// stat of path; false when it exists but cannot be looked at.
bool StatPath(const std::string& path, FileStamp& stamp) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    stamp = StampOf(st);
    return true;
  }
  stamp = FileStamp{};
  return errno == ENOENT || errno == ENOTDIR;
}

struct Cache {
  std::string path;
  FileStamp stamp;
  std::shared_ptr<const Hive> hive;
};
std::mutex g_mutex;
Cache g_cache;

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

enum class Load { Ok, Unreadable, Broken };

Load LoadFile(const std::string& path, FileStamp& stamp, std::shared_ptr<const Hive>& hive) {
  // Not blocking, so a pipe in the file's place is refused instead of waited on.
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.ok()) {
    if (errno != ENOENT) return Load::Unreadable;
    stamp = FileStamp{};
    hive = std::make_shared<const Hive>();
    return Load::Ok;
  }
  struct stat st;
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Load::Unreadable;
  std::string text;
  char buffer[16384];
  while (true) {
    const ssize_t n = read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Load::Unreadable;
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  auto parsed = ParseRegFile(text);
  if (!parsed) return Load::Broken;
  stamp = StampOf(st);
  hive = std::make_shared<const Hive>(std::move(*parsed));
  return Load::Ok;
}

// An exclusive flock on "<file>.lock", held for the object's life.
class FileLock {
 public:
  explicit FileLock(const std::string& path)
      : fd_(open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (!fd_.ok()) return;
    int rc;
    do {
      rc = flock(fd_.get(), LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    locked_ = rc == 0;
  }
  bool locked() const { return locked_; }

 private:
  Fd fd_;
  bool locked_ = false;
};

LONG WriteError() {
  return errno == EACCES || errno == EPERM || errno == EROFS ? ERROR_ACCESS_DENIED
                                                             : ERROR_CANTWRITE;
}

std::string ParentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool EnsureDirectory(const std::string& dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::string parent = ParentOf(dir);
  if (parent != dir && !EnsureDirectory(parent)) return false;
  return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// Moves an unparsable file out of the way under a dated name.
bool SetAside(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string target = path + ".broken-" + stamp;
  for (int n = 2; access(target.c_str(), F_OK) == 0; ++n) {
    target = path + ".broken-" + stamp + "-" + std::to_string(n);
  }
  return rename(path.c_str(), target.c_str()) == 0;
}

LONG WriteAtomically(const std::string& path, const std::string& text) {
  const std::string temp = path + ".tmp";
  {
    Fd fd(open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!fd.ok()) return WriteError();
    size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = write(fd.get(), text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const LONG error = WriteError();
        unlink(temp.c_str());
        return error;
      }
      done += static_cast<size_t>(n);
    }
    if (fsync(fd.get()) != 0) {
      const LONG error = WriteError();
      unlink(temp.c_str());
      return error;
    }
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    const LONG error = WriteError();
    unlink(temp.c_str());
    return error;
  }
  // The rename itself is durable only once the folder is synced.
  Fd dir(open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.ok()) fsync(dir.get());
  return ERROR_SUCCESS;
}

}  // namespace

LONG ReadHive(const std::string& path, std::shared_ptr<const Hive>& hive) {
  std::lock_guard guard(g_mutex);
  FileStamp stamp;
  if (!StatPath(path, stamp)) return ERROR_CANTREAD;
  if (g_cache.hive && g_cache.path == path && g_cache.stamp == stamp) {
    hive = g_cache.hive;
    return ERROR_SUCCESS;
  }
  Load result = LoadFile(path, stamp, hive);
  if (result == Load::Broken) {
    // Look again under the lock: a broken file is set aside only once, and
    // only when it is still broken.
    FileLock lock(path);
    result = LoadFile(path, stamp, hive);
    if (result == Load::Broken) {
      hive = std::make_shared<const Hive>();
      if (!lock.locked() || !SetAside(path)) return ERROR_SUCCESS;  // stays empty, uncached
      stamp = FileStamp{};
      result = Load::Ok;
    }
  }
  if (result == Load::Unreadable) return ERROR_CANTREAD;
  g_cache = Cache{path, stamp, hive};
  return ERROR_SUCCESS;
}

LONG ModifyHive(const std::string& path, const HiveChange& change) {
  std::lock_guard guard(g_mutex);
  if (!EnsureDirectory(ParentOf(path))) return WriteError();
  FileLock lock(path);
  if (!lock.locked()) return WriteError();

  FileStamp stamp;
  if (!StatPath(path, stamp)) return ERROR_CANTREAD;
  std::shared_ptr<const Hive> current;
  if (g_cache.hive && g_cache.path == path && g_cache.stamp == stamp) {
    current = g_cache.hive;
  } else {
    switch (LoadFile(path, stamp, current)) {
      case Load::Ok: break;
      case Load::Unreadable: return ERROR_CANTREAD;
      case Load::Broken:
        if (!SetAside(path)) return WriteError();
        current = std::make_shared<const Hive>();
        break;
    }
  }

  Hive working = *current;
  bool changed = false;
  const LONG result = change(working, changed);
  if (result != ERROR_SUCCESS || !changed) return result;

  const LONG written = WriteAtomically(path, FormatRegFile(working));
  if (written != ERROR_SUCCESS) return written;
  if (!StatPath(path, stamp)) stamp = FileStamp{};  // never matches: read anew next time
  g_cache = Cache{path, stamp, std::make_shared<const Hive>(std::move(working))};
  return ERROR_SUCCESS;
}

}  // namespace qm::reg
