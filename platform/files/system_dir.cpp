/*
 * Builds the program's folders from environment variables with fallbacks as UTF-8 strings and
 * hands them out as wide CStrings; the Create functions make each missing parent too.
 */
#include "platform/files/system_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/base/codepage.h"

namespace {

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string HomeDir() {
  std::string home = EnvOrEmpty("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    return pw->pw_dir;
  }
  // Reached only when neither HOME nor the password entry gives a home folder.
  return "/tmp";
}

std::string TrimmedFolder(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string UserDataDirNative() {
  std::string data = EnvOrEmpty("XDG_DATA_HOME");
  // Relative values are to be ignored, as the XDG rules say.
  if (data.empty() || data[0] != '/') data = HomeDir() + "/.local/share";
  return TrimmedFolder(data) + "/quillmere";
}

std::string SystemDirNative() {
  std::string dir = EnvOrEmpty("QUILLMERE_SYSTEM_DIR");
  // Used as given, a relative value included; only trailing slashes are trimmed.
  return dir.empty() ? UserDataDirNative() : TrimmedFolder(dir);
}

std::string UserDatabaseDirNative() { return UserDataDirNative() + "/databases"; }

bool MakeFolders(const std::string& path) {
  // Starting at index 1 skips the leading '/': "/a/b" makes "/a" and then "/a/b". The last round
  // has slash == npos, so substr takes the whole path.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    // EEXIST is expected for parents already there, but a plain file also gives it, hence the stat
    // check after the loop.
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

CString GetSystemDir() { return CString(qm::NativeToWide(SystemDirNative())); }

BOOL CreateSystemDir() { return MakeFolders(SystemDirNative()) ? TRUE : FALSE; }

CString GetUserDataDir() { return CString(qm::NativeToWide(UserDataDirNative())); }

CString GetUserDatabaseDir() { return CString(qm::NativeToWide(UserDatabaseDirNative())); }

BOOL CreateUserDatabaseDir() { return MakeFolders(UserDatabaseDirNative()) ? TRUE : FALSE; }
