// The sending service: the commands started from an argument vector with
// the file name exactly as it is, nothing left to reap, and the Outbox
// copies that never overwrite.
#include "platform/shell/send_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/shell/stand_in.h"
#include "tests/support/full_disk.h"

namespace {

using shell_test::StandInPath;

// A file name a shell would take apart: spaces, quotes, ";" and "$(...)".
const std::string kOddName = "it's a \"test\" ; $(touch pwned) `date` & x.gbd";

class SendFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("QUILLMERE_SYSTEM_DIR", (dir_ / "system").c_str(), 1);
    dir_.Write(kOddName, "GBD body");
  }
  void TearDown() override { ::unsetenv("QUILLMERE_SYSTEM_DIR"); }

  std::string Odd() const { return dir_ / kOddName; }
  qmtest::TempDir dir_;
};

TEST_F(SendFileTest, CommandsGetTheFileExactlyAndNoChildIsLeft) {
  struct Case {
    qm::SendWay way;
    const char* command;
    std::string arguments;
  };
  const Case cases[] = {
      {qm::SendWay::kEmail, "xdg-email", "--attach\n" + Odd() + "\n"},
      {qm::SendWay::kInfrared, "bluetooth-sendto", Odd() + "\n"},
  };
  for (const Case& c : cases) {
    StandInPath path(dir_);
    path.AddRecorder(c.command);
    std::filesystem::remove(path.Record());
    const qm::SendOutcome outcome = qm::SendFile(Odd(), c.way);
    EXPECT_EQ(outcome.kind, qm::SendOutcome::Kind::kStarted) << c.command;
    EXPECT_EQ(outcome.where, dir_ / ("bin/" + std::string(c.command)));
    // The command is this process's child, left for the caller to reap:
    // its exit status tells whether the file was sent.
    ASSERT_GT(outcome.child, 0);
    int status = 0;
    EXPECT_EQ(::waitpid(outcome.child, &status, 0), outcome.child);
    EXPECT_TRUE(qm::CommandSucceeded(status)) << qm::DescribeEnd(status);
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(path.WaitForRecord(), c.arguments) << c.command;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "bin/pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "system/Outbox"));
}

// Without the command, or with one that cannot start, the file is copied
// into the Outbox; a second copy takes a new name.
TEST_F(SendFileTest, WithoutACommandTheOutboxGetsNumberedCopies) {
  StandInPath path(dir_);
  path.AddBroken("bluetooth-sendto");
  const std::string outbox = dir_ / "system/Outbox";
  const qm::SendOutcome first = qm::SendFile(Odd(), qm::SendWay::kEmail);
  const qm::SendOutcome second = qm::SendFile(Odd(), qm::SendWay::kInfrared);
  EXPECT_EQ(first.kind, qm::SendOutcome::Kind::kCopiedToOutbox);
  EXPECT_EQ(first.where, outbox + "/" + kOddName);
  EXPECT_EQ(second.kind, qm::SendOutcome::Kind::kCopiedToOutbox);
  EXPECT_EQ(second.where, outbox + "/it's a \"test\" ; $(touch pwned) `date` & x (2).gbd");
  for (const std::string& copy : {first.where, second.where}) {
    std::ifstream in(copy, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "GBD body") << copy;
  }
}

TEST_F(SendFileTest, NamesOnPathAndFailures) {
  StandInPath path(dir_);
  path.AddRecorder("xdg-email");
  EXPECT_EQ(qm::FindOnPath("xdg-email"), dir_ / "bin/xdg-email");
  EXPECT_EQ(qm::FindOnPath("bluetooth-sendto"), "");
  EXPECT_EQ(qm::FindOnPath("../bin/xdg-email"), "");
  // A missing file is neither sent nor copied.
  const qm::SendOutcome missing = qm::SendFile(dir_ / "none.gbd", qm::SendWay::kEmail);
  EXPECT_EQ(missing.kind, qm::SendOutcome::Kind::kFailed);
  EXPECT_EQ(missing.why, "No such file or directory");
  EXPECT_EQ(missing.where, "");
  // A command that cannot start leaves no process behind.
  path.AddBroken("broken");
  EXPECT_EQ(qm::StartCommand({"relative/command"}), -1);
  EXPECT_EQ(qm::StartCommand({(dir_ / "none").c_str()}), -1);
  EXPECT_EQ(qm::StartCommand({dir_ / "bin/broken"}), -1);
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// How a command ended, from its real wait status.
TEST(SendCommand, SucceedsOnlyWithExitStatusZero) {
  struct Case {
    const char* script;
    bool succeeded;
    std::string end;
  } cases[] = {
      {"exit 0", true, "exit status 0"},
      {"exit 1", false, "exit status 1"},
      {"exit 4", false, "exit status 4"},
      {"kill -9 $$", false, "ended by signal 9"},
      {"kill -TERM $$", false, "ended by signal 15"},
  };
  for (const Case& c : cases) {
    const pid_t child = qm::StartCommand({"/bin/sh", "-c", c.script});
    ASSERT_GT(child, 0) << c.script;
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(qm::CommandSucceeded(status), c.succeeded) << c.script;
    EXPECT_EQ(qm::DescribeEnd(status), c.end) << c.script;
  }
  EXPECT_FALSE(qm::CommandSucceeded(-1));
  EXPECT_EQ(qm::DescribeEnd(-1), "its end could not be learned");
}

// When the Outbox cannot be made or written, nothing is left and the
// system's reason is given.
TEST_F(SendFileTest, AnOutboxThatCannotBeMadeSaysWhy) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::string why;
  } cases[] = {
      {"the system folder is a file", [this] { dir_.Write("system", "a file"); }, "Not a directory"},
      {"the Outbox is a file",
       [this] {
         std::filesystem::create_directory(dir_ / "system");
         dir_.Write("system/Outbox", "a file");
       },
       "Not a directory"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir_ / "system");
    c.prepare();
    const qm::SendOutcome outcome = qm::CopyToOutbox(Odd());
    EXPECT_EQ(outcome.kind, qm::SendOutcome::Kind::kFailed) << c.what;
    EXPECT_EQ(outcome.where, dir_ / "system/Outbox") << c.what;
    EXPECT_EQ(outcome.why, c.why) << c.what;
  }
  // A full disk: the half-made copy is removed.
  std::filesystem::remove_all(dir_ / "system");
  std::filesystem::create_directories(dir_ / "full");
  dir_.Write("big.gbd", std::string(1 << 20, 'x'));
  const std::string answer = qmtest::WithFullDisk(
      dir_ / "full", [](const std::string&) {},
      [this](const qmtest::FullDisk& disk) -> std::string {
        std::string why;
        const std::string copy = qm::CopyIntoFolder(dir_ / "big.gbd", disk.folder + "/Outbox", &why);
        if (!copy.empty()) return "copied to " + copy;
        if (why != std::strerror(disk.error)) return "the reason given: " + why;
        if (std::filesystem::exists(disk.folder + "/Outbox/big.gbd")) return "a half copy was left";
        return {};
      });
  EXPECT_EQ(answer, "");
}

}  // namespace
