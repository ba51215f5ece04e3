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
#include <optional>
#include <utility>
#include <map>

#include "platform/files/replace_file.h"
#include "platform/registry/reg_text.h"

namespace qm::reg {
namespace {

constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;

thread_local FileFailure t_lastFailure;

void NoteFailure(const std::string& file, std::string reason) {
  t_lastFailure = FileFailure{file, std::move(reason)};
}

// The file as last read: its bytes, their parse, and whether it was
// understood (a file that was not reads as empty). A later read compares
// the bytes, not the file's inode or times: a file replaced within the
// same clock tick may well have the inode and times of the one before.
struct Cache {
  std::string path;
  std::string text;
  std::shared_ptr<const Hive> hive;
  bool understood = true;
  std::string why;  // what was not understood
};
std::mutex g_mutex;
Cache g_cache;
// The files found not understood, each with the name it will be kept
// under: chosen when it is first found, so that what the program says then
// is where the file goes.
std::map<std::string, std::string> g_keptAs;
std::optional<NotUnderstood> g_untold;  // found, not yet taken by the program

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

std::string TooLarge() { return "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB"; }

// The file's bytes: empty when it does not exist. Unreadable notes the
// failure; NotUnderstood (a file too large, not read) says so in `why`.
Load ReadBytes(const std::string& path, std::string& text, std::string& why) {
  text.clear();
  // Not blocking, so a pipe in the file's place is refused instead of waited on.
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.ok()) {
    if (errno == ENOENT || errno == ENOTDIR) return Load::Ok;
    NoteFailure(path, std::strerror(errno));
    return Load::Unreadable;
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
  if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
    why = TooLarge();
    return Load::NotUnderstood;
  }
  text.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t n = read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      NoteFailure(path, std::strerror(errno));
      return Load::Unreadable;
    }
    if (n == 0) return Load::Ok;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > kMaxFileBytes) {  // it grew while being read
      why = TooLarge();
      return Load::NotUnderstood;
    }
  }
}

// The file at path as it is now, parsed only when its bytes changed.
Load Current(const std::string& path, Cache& current) {
  Cache loaded;
  loaded.path = path;
  std::string why;
  const Load read = ReadBytes(path, loaded.text, why);
  if (read == Load::Unreadable) return read;
  if (read == Load::Ok && g_cache.hive && g_cache.path == path && g_cache.text == loaded.text) {
    current = g_cache;
    return current.understood ? Load::Ok : Load::NotUnderstood;
  }
  std::optional<Hive> parsed;
  if (read == Load::Ok) parsed = loaded.text.empty() ? Hive{} : ParseRegFile(loaded.text, &why);
  loaded.understood = parsed.has_value();
  loaded.why = why;
  loaded.hive = std::make_shared<const Hive>(parsed ? std::move(*parsed) : Hive{});
  if (read == Load::Ok) g_cache = loaded;
  current = std::move(loaded);
  return current.understood ? Load::Ok : Load::NotUnderstood;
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
  const auto reserved = g_keptAs.find(path);
  const bool told = reserved != g_keptAs.end();
  std::string aside = told ? reserved->second : AsideName(path);
  if (access(aside.c_str(), F_OK) == 0) aside = AsideName(path);
  const bool linked = link(path.c_str(), aside.c_str()) == 0;
  if (!linked && rename(path.c_str(), aside.c_str()) != 0) return WriteFailure(path, errno);
  if (const int error = ReplaceFile(path, text, kFileMode); error != 0) {
    if (linked) unlink(aside.c_str());
    return WriteFailure(path, error);
  }
  // Said once: when it was found, or now, for a file found by a change.
  if (!told || aside != reserved->second) {
    std::fprintf(stderr, "quillmere: the registry file %s was not understood (%s); it is kept as %s\n",
                 path.c_str(), why.c_str(), aside.c_str());
  }
  g_keptAs.erase(path);
  return ERROR_SUCCESS;
}

}  // namespace

FileFailure LastFileFailure() { return t_lastFailure; }

std::optional<NotUnderstood> TakeNotUnderstood() {
  std::lock_guard guard(g_mutex);
  return std::exchange(g_untold, std::nullopt);
}

void NoteFileFailure(const std::string& file, const std::string& reason) {
  NoteFailure(FollowLinks(file), reason);
}

LONG ReadHive(const std::string& path, std::shared_ptr<const Hive>& hive) {
  std::lock_guard guard(g_mutex);
  const std::string target = FollowLinks(path);
  Cache current;
  switch (Current(target, current)) {
    case Load::Unreadable: return ERROR_CANTREAD;
    case Load::NotUnderstood:
      if (!g_keptAs.contains(target)) {
        const std::string aside = AsideName(target);
        g_keptAs[target] = aside;
        g_untold = NotUnderstood{target, current.why, aside};
        std::fprintf(stderr,
                     "quillmere: the registry file %s was not understood (%s); the defaults are "
                     "used, and the file will be kept as %s when settings are next stored\n",
                     target.c_str(), current.why.c_str(), aside.c_str());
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
  g_cache = Cache{target, text, std::make_shared<const Hive>(std::move(working)), true, {}};
  return ERROR_SUCCESS;
}

}  // namespace qm::reg
