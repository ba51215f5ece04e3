// The permissions of the files the program makes, found without disturbing
// the files other threads make meanwhile.
#include "platform/files/new_file_mode.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/files/output_file.h"
#include "tests/support/mount_namespace.h"
#include "tests/support/temp_dir.h"

namespace {

// The umask set for one test, and the old one put back after it.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t old_;
};

// Makes `path` as a program would (asking for 0666) and removes it again:
// the permissions it got.
mode_t PermissionsOfAFileMadeAt(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return static_cast<mode_t>(-1);
  struct stat st {};
  ::fstat(fd, &st);
  ::close(fd);
  ::unlink(path.c_str());
  return st.st_mode & 07777;
}

TEST(NewFileMode, Is0666LessTheUmaskInForce) {
  for (const mode_t mask : {00, 022, 027, 077, 0777}) {
    ScopedUmask scoped(mask);
    EXPECT_EQ(qm::NewFileMode(), 0666 & ~mask) << "umask " << std::oct << mask;
    EXPECT_EQ(::umask(mask), mask) << "the umask is left as it was";
  }
}

// How many files made beside `writes` output files being written on another
// thread got other permissions than the umask (022) gives: "" when none did.
std::string FilesMadeBesideWritesWithOtherPermissions(const std::string& folder, int writes) {
  ScopedUmask scoped(022);
  std::atomic<bool> writing{true};
  std::thread writer([&] {
    for (int i = 0; i < writes; ++i) {
      // A new file each time: a file replaced keeps its own permissions.
      const std::string shot = folder + "/shot-" + std::to_string(i) + ".png";
      qm::WriteOutputFile(shot, "png");
      ::unlink(shot.c_str());
    }
    writing = false;
  });
  int made = 0;
  int wrong = 0;
  while (writing) {
    ++made;
    if (PermissionsOfAFileMadeAt(folder + "/notes.txt") != 0644) ++wrong;
  }
  writer.join();
  if (wrong == 0) return "";
  return std::to_string(wrong) + " of " + std::to_string(made) + " files made beside the writer";
}

// The screenshot (or any output file) is written on one thread while
// another makes files of its own: those get the umask's permissions every
// time, never 0666 from a moment when the mask was cleared to be read.
// On a tmpfs, where a sync costs nothing, the writes come thick enough to
// meet such a moment; elsewhere on the scratch folder's own disk.
TEST(NewFileMode, FilesOtherThreadsMakeMeanwhileGetTheUmasksPermissions) {
  qmtest::TempDir dir;
  constexpr int kWrites = 5000;
  std::string answer = qmtest::InMountNamespace(
      [&] { return ::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=4m,mode=0755") == 0; },
      [&] { return FilesMadeBesideWritesWithOtherPermissions(dir.path(), kWrites); });
  if (answer == qmtest::kNoMountNamespace) answer = FilesMadeBesideWritesWithOtherPermissions(dir.path(), 300);
  EXPECT_EQ(answer, "");
}

}  // namespace
