// The quillmere executable, copied into a folder of its own: that folder is
// its install folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "tests/db/gbd_fixtures.h"
#include "tests/support/run_command.h"

namespace {

TEST(QuillmereCommandLine, TodayReadsTheExecutablesOwnFolder) {
  // Without a display, starting with no option prints the day's verse too.
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("SDL_VIDEODRIVER");
  qmtest::TempDir dir;
  const std::string program = dir / "quillmere";
  std::filesystem::copy_file(QM_READER, program);
  qmtest::CommandResult none = qmtest::RunCommand(dir, program, "--today");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "quillmere: no verse database (*.gbd) in " + dir.path() + "\n");

  std::vector<std::string> texts;
  for (int i = 0; i < 366; ++i) texts.push_back("(Day " + std::to_string(i) + ") " + std::to_string(i * 7919));
  dir.Write("days.gbd", qmtest::GoodGbd(texts));
  for (const char* arguments : {"--today", ""}) {
    qmtest::CommandResult today = qmtest::RunCommand(dir, program, arguments);
    EXPECT_EQ(today.status, 0) << today.err;
    // Which day it is depends on the clock; the shape does not.
    ASSERT_EQ(today.out.rfind("Day ", 0), 0u) << today.out;
    int index = std::stoi(today.out.substr(4));
    EXPECT_GE(index, 1);
    EXPECT_LE(index, 365);
    EXPECT_EQ(today.out, "Day " + std::to_string(index) + "\n" + std::to_string(index * 7919) + "\n");
    // Without a display the reader says so, in one line.
    const std::string arguments_text = arguments;
    if (arguments_text.empty()) {
      EXPECT_EQ(std::count(today.err.begin(), today.err.end(), '\n'), 1) << today.err;
      EXPECT_NE(today.err.find("day's verse instead"), std::string::npos) << today.err;
    }
  }
}

TEST(QuillmereCommandLine, HelpVersionAndUnknownOptions) {
  qmtest::TempDir dir;
  struct Case {
    const char* arguments;
    int status;
    const char* outStart;
  } cases[] = {
      {"--help", 0, "Usage: quillmere"},
      {"--version", 0, "quillmere "},
      {"--frobnicate", 2, ""},
      {"--today extra", 2, ""},
      {"--scale", 2, ""},
      {"--scale 0", 2, ""},
      {"--scale 3x", 2, ""},
      {"--screenshot", 2, ""},
  };
  for (const auto& c : cases) {
    qmtest::CommandResult r = qmtest::RunCommand(dir, QM_READER, c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments;
    EXPECT_EQ(r.out.rfind(c.outStart, 0), 0u) << c.arguments;
    if (c.status != 0) {
      EXPECT_NE(r.err, "") << c.arguments;
    }
  }
}

}  // namespace
