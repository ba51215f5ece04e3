/*
 * Tests file functions that follow a Windows-style API on Linux. They cover the running
 * executable's name cut to fit a caller's buffer, and whether a folder's permissions shut a given
 * user out. They also cover deletion and attributes looked up by case-insensitive names, and the
 * system and user database folders chosen from environment variables and made on demand. Scratch
 * folders and a scoped environment helper keep each test's files and variables to itself.
 */
#include "platform/files/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/system_dir.h"
#include "tests/support/as_other_user.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(GetModuleFileName, GivesTheRunningExecutableAndCutsToTheBuffer) {
  // The expected name is the target of /proc/self/exe, and the returned count is its length
  // without a terminator.
  std::string expected = std::filesystem::read_symlink("/proc/self/exe").string();
  WCHAR buffer[MAX_PATH * 4];
  DWORD n = GetModuleFileName(nullptr, buffer, MAX_PATH * 4);
  ASSERT_EQ(n, expected.size());
  EXPECT_EQ(CString(buffer).ToUtf8(), expected);

  WCHAR small[5];
  // When the name does not fit, the call returns the buffer size, 5, and the buffer holds the
  // first 4 characters followed by a terminator.
  EXPECT_EQ(GetModuleFileName(nullptr, small, 5), 5u);
  EXPECT_EQ(CString(small).ToUtf8(), expected.substr(0, 4));
  // Any module handle other than null gives 0.
  EXPECT_EQ(GetModuleFileName(reinterpret_cast<HMODULE>(buffer), buffer, MAX_PATH), 0u);
}

// Whether a folder's permissions keep a user out, as that user sees it: an
// administrator's folder does, one open to all or the user's own does not,
// and a missing folder is no question of permission.
TEST(FolderDeniesChanges, TellsAnAdministratorsFolderFromOneTheUserMayChange) {
  qmtest::TempDir dir;
  namespace fs = std::filesystem;
  // The scratch folder is opened to all, so the other user can reach the subfolders and make "own"
  // inside it.
  fs::permissions(dir.path(), fs::perms::all);
  fs::create_directory(dir / "admin");
  // "admin" ends up as 0755: others may list and enter it but not write to it.
  fs::permissions(dir / "admin", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  fs::create_directory(dir / "shared");
  fs::permissions(dir / "shared", fs::perms::all);
  struct Case {
    std::string folder;
    bool denies;
  } cases[] = {
      {dir / "admin", true},
      {dir / "shared", false},
      {dir / "own", false},  // made by the user below
      {dir / "missing", false},
  };
  // The checks run as another user: mkdir there makes "own" belong to that user. The lambda
  // returns an empty string when every case agrees, else the wrong folders joined by "; ".
  const std::string answer = qmtest::AsOtherUser([&]() -> std::string {
    if (::mkdir((dir / "own").c_str(), 0755) != 0) return "the user's own folder could not be made";
    std::string wrong;
    for (const Case& c : cases) {
      if (qm::FolderDeniesChanges(c.folder) != c.denies) wrong += c.folder + "; ";
    }
    return wrong;
  });
  EXPECT_EQ(answer, "");
  // Whoever may change every folder is denied none.
  if (::geteuid() == 0) {
    EXPECT_FALSE(qm::FolderDeniesChanges(dir / "admin"));
  }
}

TEST(DeleteFile, DeletesFilesMatchingCaseButNeverFolders) {
  qmtest::TempDir dir;
  dir.Write("web.gbd", "x");
  std::filesystem::create_directory(dir / "folder");
  // The name is matched without regard to case. A second delete of the same file fails because it
  // is gone, and a folder is refused and stays.
  EXPECT_TRUE(DeleteFile(dir.Wide("WEB.gbd")));
  EXPECT_FALSE(std::filesystem::exists(dir / "web.gbd"));
  EXPECT_FALSE(DeleteFile(dir.Wide("web.gbd")));
  EXPECT_FALSE(DeleteFile(dir.Wide("folder")));
  EXPECT_TRUE(std::filesystem::exists(dir / "folder"));
}

TEST(GetFileAttributes, TellsFilesFoldersReadOnlyAndMissing) {
  qmtest::TempDir dir;
  dir.Write("f", "x");
  dir.Write("ro", "x");
  std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_read);
  // "F" finds "f"; a plain file reports only ARCHIVE; owner_read alone adds READONLY; a folder
  // gives only DIRECTORY.
  EXPECT_EQ(GetFileAttributes(dir.Wide("F")), FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(GetFileAttributes(dir.Wide("ro")), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(GetFileAttributes(dir.Wide()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes(dir.Wide("missing")), INVALID_FILE_ATTRIBUTES);
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  // old_ is filled only if the variable existed, so the destructor can tell whether to restore it
  // or unset it.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1); else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1); else ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object, as the string literals used
  // here do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SystemDir, FollowsTheEnvironmentAndIsMadeOnDemand) {
  struct Case {
    const char* system;
    const char* xdg;
    const char* expected;
    const char* user_databases;
  } cases[] = {
      {"/sys-dir/", "/xdg", "/sys-dir", "/xdg/quillmere/databases"},
      {nullptr, "/xdg/data/", "/xdg/data/quillmere", "/xdg/data/quillmere/databases"},
      {nullptr, "relative", "/home/u/.local/share/quillmere", "/home/u/.local/share/quillmere/databases"},
      {nullptr, nullptr, "/home/u/.local/share/quillmere", "/home/u/.local/share/quillmere/databases"},
      {"", "", "/home/u/.local/share/quillmere", "/home/u/.local/share/quillmere/databases"},
  };
  ScopedEnv home("HOME", "/home/u");
  for (const auto& c : cases) {
    // These ScopedEnv objects live in the loop body, so each case starts from the same
    // environment. QUILLMERE_SYSTEM_DIR wins, with its trailing slash dropped. Otherwise an
    // absolute XDG_DATA_HOME plus "/quillmere" is used. A relative, unset or empty one falls back
    // to HOME/.local/share/quillmere. The user database folder never follows QUILLMERE_SYSTEM_DIR:
    // in the first case it stays "/xdg/quillmere/databases".
    ScopedEnv system("QUILLMERE_SYSTEM_DIR", c.system);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(GetSystemDir().ToUtf8(), c.expected);
    EXPECT_EQ(GetUserDatabaseDir().ToUtf8(), c.user_databases);
  }
  qmtest::TempDir dir;
  ScopedEnv system("QUILLMERE_SYSTEM_DIR", (dir / "a/b/c").c_str());
  // CreateSystemDir makes the missing parents, succeeds again when the folder exists, and fails
  // when the path runs through a file.
  EXPECT_TRUE(CreateSystemDir());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
  EXPECT_TRUE(CreateSystemDir());  // already there
  dir.Write("file", "");
  ScopedEnv blocked("QUILLMERE_SYSTEM_DIR", (dir / "file/sub").c_str());
  EXPECT_FALSE(CreateSystemDir());
}

}  // namespace
