// Replacing a file whole: what a writer killed midway leaves, and what the
// next write clears away (its own leftovers only).
#include "platform/files/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "tests/support/full_disk.h"
#include "tests/support/killed_saving.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const qmtest::TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) names.insert(entry.path().filename().string());
  return names;
}

TEST(ReplaceFile, TemporaryNamesAreTheTargetsOwn) {
  struct Case {
    const char* name;
    bool temporary;
  } cases[] = {
      {"a.reg.new-Ab3dE9", true},   {"a.reg.new-000000", true},  {"a.reg.new-Ab3dE", false},
      {"a.reg.new-Ab3dE9x", false}, {"a.reg.new-Ab_dE9", false}, {"a.reg.new-Ab.dE9", false},
      {"b.reg.new-Ab3dE9", false},  {"xa.reg.new-Ab3dE9", false}, {"a.reg.old-Ab3dE9", false},
      {"a.reg", false},
  };
  for (const Case& c : cases) EXPECT_EQ(qm::IsTemporaryName(c.name, "a.reg"), c.temporary) << c.name;
}

// The mark a writer puts on its temporary: the name of the file it is to
// replace, in an extended attribute. False where the file system keeps none.
bool MarkAsTemporaryOf(const std::string& path, const std::string& target) {
  return ::lsetxattr(path.c_str(), "user.quillmere.temporary-of", target.data(), target.size(), 0) == 0;
}

// Leftovers of writers killed midway go at the next write; whatever is
// not plainly one of them stays: a person's file with a temporary's name,
// a temporary of another file, one a live writer holds locked, a link, a
// folder, a FIFO, another user's file, other names.
TEST(ReplaceFile, TheNextWriteRemovesOnlyItsOwnStaleTemporaries) {
  qmtest::TempDir dir;
  for (const char* stale : {"settings.reg.new-Ab3dE9", "settings.reg.new-zzzzzz", "settings.reg.new-000000"}) {
    dir.Write(stale, "half a sav");
    if (!MarkAsTemporaryOf(dir / stale, "settings.reg")) GTEST_SKIP() << "this file system keeps no user attributes";
  }
  const std::set<std::string> kept = {"settings.reg.new-backup", "settings.reg.new-COPY01", "settings.reg.new-HELD01",
                                      "settings.reg.new-LINK01", "settings.reg.new-DIR001", "settings.reg.new-FIFO01",
                                      "settings.reg.new-OTHER1", "settings.reg.new-abc",    "settings.reg.new-Ab3dE9x",
                                      "other.reg.new-Ab3dE9",    "xsettings.reg.new-Ab3dE9", "linked-to"};
  dir.Write("settings.reg.new-backup", "a person's notes");
  dir.Write("settings.reg.new-COPY01", "a temporary of another file, copied here");
  ASSERT_TRUE(MarkAsTemporaryOf(dir / "settings.reg.new-COPY01", "other.reg"));
  dir.Write("settings.reg.new-HELD01", "a writer at work");
  ASSERT_TRUE(MarkAsTemporaryOf(dir / "settings.reg.new-HELD01", "settings.reg"));
  dir.Write("linked-to", "kept");
  ASSERT_TRUE(MarkAsTemporaryOf(dir / "linked-to", "settings.reg"));
  fs::create_symlink("linked-to", dir / "settings.reg.new-LINK01");
  fs::create_directory(dir / "settings.reg.new-DIR001");
  ASSERT_EQ(::mkfifo((dir / "settings.reg.new-FIFO01").c_str(), 0600), 0);
  dir.Write("settings.reg.new-OTHER1", "another user's");
  ASSERT_TRUE(MarkAsTemporaryOf(dir / "settings.reg.new-OTHER1", "settings.reg"));
  ASSERT_EQ(::chown((dir / "settings.reg.new-OTHER1").c_str(), ::geteuid() + 1000, ::getegid()), 0);
  for (const char* other : {"settings.reg.new-abc", "settings.reg.new-Ab3dE9x", "other.reg.new-Ab3dE9",
                            "xsettings.reg.new-Ab3dE9"}) {
    dir.Write(other, "not ours");
    ASSERT_TRUE(MarkAsTemporaryOf(dir / other, "settings.reg"));
  }
  // A live writer holds its temporary locked (a lock of another open file
  // description, as another process's would be).
  const int held = ::open((dir / "settings.reg.new-HELD01").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ASSERT_EQ(qm::ReplaceFile(dir / "settings.reg", "saved", 0600), 0);
  std::set<std::string> expected = kept;
  expected.insert("settings.reg");
  EXPECT_EQ(Names(dir), expected);
  EXPECT_EQ(dir.Read("settings.reg"), "saved");
  EXPECT_EQ(dir.Read("linked-to"), "kept");
  EXPECT_EQ(dir.Read("settings.reg.new-HELD01"), "a writer at work");
  EXPECT_EQ(dir.Read("settings.reg.new-backup"), "a person's notes");

  // Once its writer is gone, the held one is a leftover too.
  ::close(held);
  ASSERT_EQ(qm::ReplaceFile(dir / "settings.reg", "saved again", 0600), 0);
  expected.erase("settings.reg.new-HELD01");
  EXPECT_EQ(Names(dir), expected);
}

// Writers killed at random points of large writes: the file is always one
// whole write, and after the next write nothing else is left.
TEST(ReplaceFile, KilledWritersLeaveAWholeFileAndNoPileOfTemporaries) {
  qmtest::TempDir dir;
  const std::string target = dir / "bible.gbd";
  auto contents = [](int n) { return std::string(size_t{256} << 10, static_cast<char>('a' + n % 26)); };
  std::mt19937 random(1717);
  int reported = 0;
  for (int round = 0; round < 20; ++round) {
    const auto last = qmtest::KillWhileSaving(reported + 1, std::uniform_int_distribution<>(1, 3)(random),
                                              [&](int n) { return qm::ReplaceFile(target, contents(n), 0644) == 0; });
    ASSERT_TRUE(last.has_value()) << "the writer failed on its own";
    reported = *last;
    const std::string held = dir.Read("bible.gbd");
    EXPECT_TRUE(held == contents(reported) || held == contents(reported + 1)) << "after write " << reported;
  }
  ASSERT_EQ(qm::ReplaceFile(target, "last", 0644), 0);
  EXPECT_EQ(Names(dir), std::set<std::string>{"bible.gbd"});
}

// Where the file system has unnamed files, the temporary is written
// without a name: the folder sees no write to a file of a temporary's
// name, only the finished file's link and rename.
TEST(ReplaceFile, TheBytesAreWrittenToAFileWithoutAName) {
  qmtest::TempDir dir;
  const int probe = ::open(dir.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (probe < 0) GTEST_SKIP() << "this file system has no unnamed files";
  ::close(probe);
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO), 0);
  ASSERT_EQ(qm::ReplaceFile(dir / "settings.reg", std::string(200000, 'x'), 0600), 0);
  // The events are queued by the time the rename returned.
  alignas(inotify_event) char buffer[64 * 1024];
  std::vector<std::string> seen;
  for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* p = buffer; p < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      const std::string name = event->len ? event->name : "";
      // The unnamed file may show as "#inode" while it is written.
      if (qm::IsTemporaryName(name, "settings.reg") || name == "settings.reg") seen.push_back(std::string(event->mask & IN_CREATE ? "create " : event->mask & IN_MODIFY ? "modify " : "move ") +
                     (qm::IsTemporaryName(name, "settings.reg") ? "temporary" : name));
      p += sizeof(inotify_event) + event->len;
    }
  }
  ::close(watch);
  EXPECT_EQ(seen, (std::vector<std::string>{"create temporary", "move settings.reg"}));
  EXPECT_EQ(dir.Read("settings.reg"), std::string(200000, 'x'));
}

// A write that fails (a full disk) leaves the old file and no temporary.
TEST(ReplaceFile, AFailedWriteLeavesTheOldFileAndNothingElse) {
  qmtest::TempDir dir;
  const std::string answer = qmtest::WithFullDisk(
      dir.path(), [](const std::string& folder) { qm::ReplaceFile(folder + "/settings.reg", "old", 0600); },
      [](const qmtest::FullDisk& disk) -> std::string {
        const std::string file = disk.folder + "/settings.reg";
        const int error = qm::ReplaceFile(file, std::string(1 << 20, 'n'), 0600);
        if (error != disk.error) return "the write gave " + std::to_string(error);
        if (qmtest::ReadWhole(file) != "old") return "the old file changed";
        for (const auto& entry : fs::directory_iterator(disk.folder)) {
          const std::string name = entry.path().filename().string();
          if (name != "settings.reg" && name != "filler") return "left: " + name;
        }
        return {};
      });
  EXPECT_EQ(answer, "");
}

}  // namespace
