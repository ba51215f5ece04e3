// The Trash: a file moved there as the desktop's file manager expects it
// (its ".trashinfo" beside it, a free name when its own is taken); a file
// on a read-only folder refused with the system's reason; a file where no
// Trash can take it left in place, for the caller to ask about; a module
// that does not load told as it is; the XDG rules kept.
#include "platform/shell/trash.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/inherited_state.h"
#include "tests/support/mount_namespace.h"
#include "tests/support/run_command.h"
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

// GLib reads its folders once per process, and the module is loaded once:
// these cases run in a process of their own, this test program started
// again for one test with QM_TRASH_FILE naming the file to move and
// QM_TRASH_OUTCOME the file where it writes what MoveToTrash gave ("kind
// reason").
constexpr const char* kFileVariable = "QM_TRASH_FILE";
constexpr const char* kOutcomeVariable = "QM_TRASH_OUTCOME";

bool InTheProcessOfItsOwn() {
  const char* file = std::getenv(kFileVariable);
  const char* outcomeFile = std::getenv(kOutcomeVariable);
  if (file == nullptr || outcomeFile == nullptr) return false;
  // As the programs do first thing in main.
  qm::ResetInheritedState();
  const qm::TrashOutcome outcome = qm::MoveToTrash(file);
  std::ofstream(outcomeFile) << static_cast<int>(outcome.kind) << " " << outcome.reason;
  return true;
}

// Starts `program` (this test program or a copy of it) for the one test
// named, in `folder`, with the environment given, to move `file`; what
// MoveToTrash gave.
std::string RunInAProcessOfItsOwn(const qmtest::TempDir& scratch, const std::string& program, const std::string& test,
                                  const std::string& folder, const std::string& environment, const std::string& file) {
  const std::string outcome = scratch / "outcome";
  const qmtest::CommandResult r = qmtest::RunCommand(
      scratch, "/bin/sh",
      "-c " + qmtest::ShellQuote("cd " + qmtest::ShellQuote(folder) + " && exec env " + kOutcomeVariable + "=" +
                                 qmtest::ShellQuote(outcome) + " " + kFileVariable + "=" + qmtest::ShellQuote(file) +
                                 " " + environment + " " + qmtest::ShellQuote(program) + " --gtest_filter=" + test));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  return scratch.Read("outcome");
}

std::string ThisProgram() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// A module that is there but does not load is told with the loader's own
// reason, and never taken for a file system without a Trash.
TEST(TrashModule, OneThatDoesNotLoadIsToldWithTheLoadersReason) {
  if (InTheProcessOfItsOwn()) return;
  qmtest::TempDir scratch;
  std::filesystem::create_directories(scratch / "home");
  scratch.Write("home/kjv.gbd", "verses");
  // A copy of this program with a damaged module beside it.
  std::filesystem::create_directories(scratch / "bin/modules");
  std::filesystem::copy_file(ThisProgram(), scratch / "bin/trash_tests");
  scratch.Write(std::string("bin/modules/") + qm::kTrashModuleFile, "not a shared object, only some text in its place");
  const std::string outcome =
      RunInAProcessOfItsOwn(scratch, scratch / "bin/trash_tests", "TrashModule.OneThatDoesNotLoad*", scratch.path(),
                            "HOME=" + qmtest::ShellQuote(scratch / "home") + " XDG_DATA_HOME=" +
                                qmtest::ShellQuote(scratch / "home/data"),
                            scratch / "home/kjv.gbd");
  // The loader's reason for that very file.
  ASSERT_EQ(::dlopen((scratch / "bin/modules/quillmere-trash.so").c_str(), RTLD_NOW | RTLD_LOCAL), nullptr);
  const std::string loaders = ::dlerror();
  const std::string failed = std::to_string(static_cast<int>(qm::TrashOutcome::Kind::kFailed));
  EXPECT_EQ(outcome, failed + " the module quillmere-trash.so cannot be loaded: " + loaders);
  EXPECT_EQ(scratch.Read("home/kjv.gbd"), "verses");
}

// A relative XDG_DATA_HOME is not a folder by the XDG rules: the file goes
// to the Trash of the home folder's ~/.local/share, as the program's own
// folders would, and no Trash is made under the working folder.
TEST(TrashModule, ARelativeDataHomeIsIgnoredAsTheProgramIgnoresIt) {
  if (InTheProcessOfItsOwn()) return;
  qmtest::TempDir scratch;
  std::filesystem::create_directories(scratch / "home");
  std::filesystem::create_directories(scratch / "work");
  scratch.Write("home/kjv.gbd", "verses");
  const std::string outcome =
      RunInAProcessOfItsOwn(scratch, ThisProgram(), "TrashModule.ARelativeDataHome*", scratch / "work",
                            "HOME=" + qmtest::ShellQuote(scratch / "home") + " XDG_DATA_HOME=data",
                            scratch / "home/kjv.gbd");
  EXPECT_EQ(outcome, std::to_string(static_cast<int>(qm::TrashOutcome::Kind::kTrashed)) + " ");
  EXPECT_EQ(scratch.Read("home/.local/share/Trash/files/kjv.gbd"), "verses");
  EXPECT_TRUE(std::filesystem::exists(scratch / "home/.local/share/Trash/info/kjv.gbd.trashinfo"));
  EXPECT_FALSE(std::filesystem::exists(scratch / "work/data"));
}

}  // namespace
