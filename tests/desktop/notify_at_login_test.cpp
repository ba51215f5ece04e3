/*
 * Tests turning the login autostart entry on and off, and building its Exec line. The fixture
 * points HOME, XDG_CONFIG_HOME and PATH into a scratch folder for each test and restores them
 * afterwards, so the entry path, the written file and the fake program all live there. Each switch
 * reports whether it changed anything, and a repeated switch leaves the file alone. Failures carry
 * a reason that DescribeLoginSwitch turns into text, such as a missing HOME or a folder that
 * cannot be made.
 */
#include "desktop/notify_at_login.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/autostart_exec.h"
#include "tests/support/temp_dir.h"

namespace {

// Reads the whole file through rdbuf, so entry contents can be compared byte for byte before and
// after a repeated switch.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The environment the entry's folder comes from, set for one test.
class NotifyAtLogin : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved runs before setenv, so TearDown can restore both each old value and whether the
    // variable existed at all.
    saved_ = {Saved("HOME"), Saved("XDG_CONFIG_HOME"), Saved("PATH")};
    ::setenv("HOME", (dir_.path() + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir_.path() + "/config").c_str(), 1);
    ::setenv("PATH", "/usr/bin:/bin", 1);
  }
  void TearDown() override {
    for (const auto& [name, value, set] : saved_) {
      // A variable that was unset before the test is unset again, not left set to an empty string.
      if (set) ::setenv(name, value.c_str(), 1); else ::unsetenv(name);
    }
  }
  std::string Program() {
    const std::string program = dir_.path() + "/quillmere";
    // The program is a one-line shell script made executable, so it is a runnable file at a known
    // path.
    std::ofstream(program) << "#!/bin/sh\n";
    ::chmod(program.c_str(), 0755);
    return program;
  }

  struct Variable {
    const char* name;
    std::string value;
    bool set;
  };
  static Variable Saved(const char* name) {
    const char* value = std::getenv(name);
    // An empty value with set false tells an unset variable from one set to an empty string.
    return {name, value ? value : "", value != nullptr};
  }
  qmtest::TempDir dir_;
  std::vector<Variable> saved_;
};

TEST_F(NotifyAtLogin, TurnsOnAndOffOnceEach) {
  const std::string entry = dir_.path() + "/config/autostart/quillmere-notify.desktop";
  EXPECT_EQ(qm::NotifyAtLoginEntryPath(), entry);
  EXPECT_FALSE(qm::NotifyAtLoginIsOn());
  const std::string program = Program();

  const qm::LoginSwitch on = qm::SwitchNotifyAtLogin(true, program);
  EXPECT_EQ(on.kind, qm::LoginSwitch::Kind::kTurnedOn) << on.reason;
  EXPECT_TRUE(qm::NotifyAtLoginIsOn());
  const std::string written = Read(entry);
  // The Exec line quotes the full path and stands on a line of its own in the written entry.
  EXPECT_NE(written.find("\nExec=\"" + program + "\" --notify\n"), std::string::npos) << written;
  EXPECT_EQ(qm::SwitchNotifyAtLogin(true, program).kind, qm::LoginSwitch::Kind::kWasOn);
  // Turning on again reports kWasOn and leaves the file byte for byte as it was.
  EXPECT_EQ(Read(entry), written);

  EXPECT_EQ(qm::SwitchNotifyAtLogin(false, program).kind, qm::LoginSwitch::Kind::kTurnedOff);
  EXPECT_FALSE(qm::NotifyAtLoginIsOn());
  EXPECT_EQ(qm::SwitchNotifyAtLogin(false, program).kind, qm::LoginSwitch::Kind::kWasOff);
}

TEST_F(NotifyAtLogin, FolderFollowsTheXdgRules) {
  ::setenv("XDG_CONFIG_HOME", "relative/config", 1);  // not absolute: ignored
  EXPECT_EQ(qm::NotifyAtLoginEntryPath(), dir_.path() + "/home/.config/autostart/quillmere-notify.desktop");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(qm::NotifyAtLoginEntryPath(), dir_.path() + "/home/.config/autostart/quillmere-notify.desktop");
  ::unsetenv("HOME");
  // With HOME unset and XDG_CONFIG_HOME unset, no folder can be found: the path is empty, and
  // switching on fails with a description naming HOME.
  EXPECT_EQ(qm::NotifyAtLoginEntryPath(), "");
  const qm::LoginSwitch result = qm::SwitchNotifyAtLogin(true, Program());
  EXPECT_EQ(result.kind, qm::LoginSwitch::Kind::kFailed);
  EXPECT_NE(qm::DescribeLoginSwitch(result).find("HOME"), std::string::npos);
}

TEST_F(NotifyAtLogin, AFolderThatCannotBeMadeIsSaidAndNothingIsWritten) {
  // A plain file sits where the config folder belongs, so the autostart folder cannot be made
  // under it. The failure reads "cannot write <path>: Not a directory", and the file in the way is
  // not touched.
  std::ofstream(dir_.path() + "/config") << "a file where the folder belongs\n";
  const qm::LoginSwitch result = qm::SwitchNotifyAtLogin(true, Program());
  EXPECT_EQ(result.kind, qm::LoginSwitch::Kind::kFailed);
  EXPECT_EQ(qm::DescribeLoginSwitch(result),
            "cannot write " + dir_.path() + "/config/autostart/quillmere-notify.desktop: Not a directory");
  EXPECT_EQ(Read(dir_.path() + "/config"), "a file where the folder belongs\n");
}

TEST_F(NotifyAtLogin, ExecNamesTheProgramAsThePathFindsIt) {
  const std::string program = Program();
  EXPECT_EQ(qm::ExecLineFor(program, "--notify"), "\"" + program + "\" --notify");
  ::setenv("PATH", ("/usr/bin:" + dir_.path()).c_str(), 1);
  // Once the program's folder is on PATH, the Exec line names the program bare and unquoted.
  EXPECT_EQ(qm::ExecLineFor(program, "--notify"), "quillmere --notify");
}

TEST(AutostartExec, QuotesWhatTheDesktopEntryRulesReserve) {
  struct Case {
    const char* program;
    const char* exec;
  };
  // Expected values in these cases: a " in the path comes out as two backslashes and the quote; $
  // and ` get two backslashes; one backslash becomes four; % doubles. A path with a newline gives
  // an empty Exec line.
  const Case cases[] = {
      {"/opt/my apps/quillmere", "\"/opt/my apps/quillmere\" --notify"},
      {"/opt/a\"b/quillmere", "\"/opt/a\\\\\"b/quillmere\" --notify"},
      {"/opt/$HOME/quillmere", "\"/opt/\\\\$HOME/quillmere\" --notify"},
      {"/opt/a\\b/quillmere", "\"/opt/a\\\\\\\\b/quillmere\" --notify"},
      {"/opt/100%/quillmere", "\"/opt/100%%/quillmere\" --notify"},
      {"/opt/a`b/quillmere", "\"/opt/a\\\\`b/quillmere\" --notify"},
      {"/opt/line\nbreak/quillmere", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(qm::ExecLineFor(c.program, "--notify"), c.exec) << c.program;
}

}  // namespace
