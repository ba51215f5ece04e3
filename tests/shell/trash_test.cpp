// The Trash: a file moved there as the desktop's file manager expects it
// (its ".trashinfo" beside it, a free name when its own is taken); a file
// on a read-only folder refused with the system's reason; a file where no
// Trash can take it left in place, for the caller to ask about.
#include "platform/shell/trash.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/mount_namespace.h"
#include "tests/support/scratch_trash.h"
#include "tests/support/temp_dir.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class TrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The files deleted lie in the scratch home's folder: one file system.
    static qmtest::TempDir scratch;
    trash_ = &qmtest::ScratchTrash::Near(scratch.path());
    trash_->Empty();
    folder_ = scratch / "databases";
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  qmtest::ScratchTrash* trash_ = nullptr;
  std::string folder_;
};

// Two files of one name, one after the other, both in the Trash: the second
// under a free name, each with a ".trashinfo" that says where it was (the
// path escaped as a URL) and when.
TEST_F(TrashTest, AFileGoesToTheTrashWithItsInfoAndAFreeName) {
  for (const char* name : {"kjv.gbd", "ελληνικά one.gbd"}) {
    SCOPED_TRACE(name);
    trash_->Empty();
    const std::string path = folder_ + "/" + name;
    for (const char* text : {"first", "second"}) {
      WriteAll(path, text);
      const qm::TrashOutcome outcome = qm::MoveToTrash(path);
      EXPECT_EQ(outcome.kind, qm::TrashOutcome::Kind::kTrashed) << outcome.reason;
      EXPECT_FALSE(std::filesystem::exists(path));
    }
    const auto files = qmtest::ScratchTrash::Names(trash_->Files());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(files[0], files[1]);
    std::string contents;
    for (const std::string& file : files) contents += ReadAll(trash_->Files() + "/" + file) + ";";
    EXPECT_TRUE(contents == "first;second;" || contents == "second;first;") << contents;
    EXPECT_EQ(qmtest::ScratchTrash::Names(trash_->Info()),
              (std::vector<std::string>{files[0] + ".trashinfo", files[1] + ".trashinfo"}));
    const std::string info = ReadAll(trash_->Info() + "/" + files[0] + ".trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\n", 0), 0u) << info;
    EXPECT_NE(info.find("\nDeletionDate="), std::string::npos) << info;
    const std::string escaped = std::string(name) == "kjv.gbd" ? "/kjv.gbd" : "/%CE%B5%CE%BB%CE%BB%CE%B7%CE%BD%CE%B9%CE%BA%CE%AC%20one.gbd";
    EXPECT_NE(info.find("\nPath=" + folder_ + escaped + "\n"), std::string::npos) << info;
  }
}

// The cases where the file stays: it is not there, its folder is
// read-only (for root too), or no Trash can take it (a file system of its
// own without one), when it can still be removed for good.
TEST_F(TrashTest, WhereTheFileStays) {
  const std::string missing = folder_ + "/missing.gbd";
  qm::TrashOutcome outcome = qm::MoveToTrash(missing);
  EXPECT_EQ(outcome.kind, qm::TrashOutcome::Kind::kFailed);
  EXPECT_EQ(outcome.reason, "No such file or directory");
  EXPECT_EQ(qm::RemoveForGood(missing), "No such file or directory");

  const std::string stuck = folder_ + "/stuck.gbd";
  WriteAll(stuck, "verses");
  const std::string readOnly = qmtest::InMountNamespace(
      [&] { return qmtest::MountReadOnly(folder_); },
      [&]() -> std::string {
        const qm::TrashOutcome o = qm::MoveToTrash(stuck);
        if (o.kind != qm::TrashOutcome::Kind::kFailed) return "read-only: not refused";
        if (o.reason != "Read-only file system") return "read-only: " + o.reason;
        if (qm::RemoveForGood(stuck) != "Read-only file system") return "read-only: removed for good";
        if (!qmtest::ScratchTrash::Names(trash_->Info()).empty()) return "read-only: a .trashinfo was left";
        return {};
      });
  if (readOnly == qmtest::kNoMountNamespace) GTEST_SKIP() << readOnly;
  EXPECT_EQ(readOnly, "");
  EXPECT_TRUE(std::filesystem::exists(stuck));

  const std::string elsewhere = folder_ + "/elsewhere";
  std::filesystem::create_directory(elsewhere);
  const std::string noTrash = qmtest::InMountNamespace(
      [&] { return qmtest::MountTmpfs(elsewhere); },
      [&]() -> std::string {
        const std::string file = elsewhere + "/kept.gbd";
        WriteAll(file, "verses");
        const qm::TrashOutcome o = qm::MoveToTrash(file);
        if (o.kind != qm::TrashOutcome::Kind::kNoTrash) return "no Trash: kind " + std::to_string(int(o.kind)) + " " + o.reason;
        if (!std::filesystem::exists(file)) return "no Trash: the file went";
        if (!qm::RemoveForGood(file).empty()) return "no Trash: not removed for good";
        if (std::filesystem::exists(file)) return "no Trash: still there after removing";
        return {};
      });
  EXPECT_EQ(noTrash, "");
}

}  // namespace
