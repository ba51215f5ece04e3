// The sending service: the commands started from an argument vector with
// the file name exactly as it is, nothing left to reap, and the Outbox
// copies that never overwrite.
#include "platform/shell/send_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "tests/shell/stand_in.h"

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
    EXPECT_EQ(outcome.kind, qm::SendOutcome::Kind::kHandedOver) << c.command;
    EXPECT_EQ(outcome.where, dir_ / ("bin/" + std::string(c.command)));
    // The child that started the command has been reaped; the command is
    // not a child of this process.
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
  EXPECT_FALSE(qm::StartDetached({"relative/command"}));
  EXPECT_FALSE(qm::StartDetached({(dir_ / "none").c_str()}));
}

}  // namespace
