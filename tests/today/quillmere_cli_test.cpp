// The quillmere executable, copied into a folder of its own: that folder is
// its install folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/image/png_io.h"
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
    // Which day it is depends on the clock; the shape does not: the title
    // as the window shows it, then the words.
    ASSERT_EQ(today.out.rfind("(DAYS) Day ", 0), 0u) << today.out;
    int index = std::stoi(today.out.substr(11));
    EXPECT_GE(index, 1);
    EXPECT_LE(index, 365);
    EXPECT_EQ(today.out,
              "(DAYS) Day " + std::to_string(index) + "\n" + std::to_string(index * 7919) + "\n");
    // Without a display the reader says so, in one line.
    const std::string arguments_text = arguments;
    if (arguments_text.empty()) {
      EXPECT_EQ(std::count(today.err.begin(), today.err.end(), '\n'), 1) << today.err;
      EXPECT_NE(today.err.find("day's verse instead"), std::string::npos) << today.err;
    }
  }
}

std::vector<std::string> DailyTexts() {
  std::vector<std::string> texts;
  for (int i = 0; i < 366; ++i) texts.push_back("(Day " + std::to_string(i) + ") " + std::to_string(i * 7919));
  return texts;
}

// An install folder as `make install` lays it out: the launcher, the
// window program unless left out, and a database of days.
void Install(const std::string& folder, bool withWindowProgram = true) {
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(QM_READER, folder + "/quillmere");
  if (withWindowProgram) {
    // The reader and its window module, as the install folder holds them.
    std::filesystem::copy_file(QM_READER_WINDOW, folder + "/quillmere-reader");
    std::filesystem::create_directories(folder + "/modules");
    std::filesystem::copy_file(std::filesystem::path(QM_READER_WINDOW).parent_path() / "modules/quillmere-sdl.so",
                               folder + "/modules/quillmere-sdl.so");
  }
  std::ofstream(folder + "/days.gbd", std::ios::binary) << qmtest::GoodGbd(DailyTexts());
}

// Settings and the path file of a first start, in the scratch folder; no
// display at all.
void FirstStartWithoutDisplay(const qmtest::TempDir& scratch) {
  ::setenv("QUILLMERE_REGISTRY", (scratch / "registry.reg").c_str(), 1);
  ::setenv("QUILLMERE_SYSTEM_DIR", (scratch / "system").c_str(), 1);
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"}) {
    ::unsetenv(name);
  }
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// The work area of a screenshot: below the navigation bar, whose clock
// may have moved on between two pictures.
std::vector<std::uint32_t> WorkArea(const std::string& png) {
  qm::Surface surface;
  std::vector<std::uint32_t> pixels;
  if (!qm::ReadPng(png, surface)) return pixels;
  for (int y = 26; y < surface.height(); ++y)
    for (int x = 0; x < surface.width(); ++x) pixels.push_back(surface.Pixel(x, y));
  return pixels;
}

TEST(QuillmereCommandLine, AnInstallFolderNamedInBytesThatAreNotUtf8Works) {
  // Linux names are bytes: "\xFF" is no UTF-8, yet the folder is the
  // reader's like any other.
  qmtest::TempDir scratch;
  FirstStartWithoutDisplay(scratch);
  const std::string odd = scratch / "Verses-\xFF\xFE";
  const std::string plain = scratch / "Verses";
  Install(odd);
  Install(plain);

  qmtest::CommandResult today = qmtest::RunCommand(scratch, odd + "/quillmere", "--today");
  EXPECT_EQ(today.status, 0) << today.err;
  EXPECT_EQ(today.out.rfind("(DAYS) Day ", 0), 0u) << today.out;
  EXPECT_EQ(today.err, "");

  // The launcher finds the window program beside it, and the window its
  // database: the picture is the one a plain folder gives.
  qmtest::CommandResult shot =
      qmtest::RunCommand(scratch, odd + "/quillmere", "--screenshot " + qmtest::ShellQuote(scratch / "odd.png"));
  EXPECT_EQ(shot.status, 0) << shot.err;
  EXPECT_EQ(shot.err, "");
  qmtest::CommandResult reference = qmtest::RunCommand(
      scratch, plain + "/quillmere", "--screenshot " + qmtest::ShellQuote(scratch / "plain.png"));
  ASSERT_EQ(reference.status, 0) << reference.err;
  const std::vector<std::uint32_t> seen = WorkArea(scratch / "odd.png");
  EXPECT_FALSE(seen.empty());
  EXPECT_TRUE(seen == WorkArea(scratch / "plain.png")) << "the window in the odd folder shows another screen";

  // Without a database there, the message shows the folder's odd bytes as
  // U+FFFD, never raw.
  std::filesystem::remove(odd + "/days.gbd");
  qmtest::CommandResult none = qmtest::RunCommand(scratch, odd + "/quillmere", "--today");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "quillmere: no verse database (*.gbd) in " + plain + "-\xEF\xBF\xBD\xEF\xBF\xBD\n");
}

TEST(QuillmereCommandLine, AScreenshotThatCannotBeWrittenSaysWhyInOneLine) {
  qmtest::TempDir scratch;
  FirstStartWithoutDisplay(scratch);
  Install(scratch / "install");
  const std::string program = scratch / "install/quillmere";
  struct Case {
    std::string target;
    std::string reason;
  } cases[] = {
      {scratch / "missing/shot.png", "No such file or directory"},
      {scratch.path(), "Is a directory"},
  };
  for (const Case& c : cases) {
    qmtest::CommandResult r = qmtest::RunCommand(scratch, program, "--screenshot " + qmtest::ShellQuote(c.target));
    EXPECT_EQ(r.status, 3) << c.target;
    EXPECT_EQ(r.out, "") << c.target;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.target), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(scratch / "missing"));

  // Without the window program no screenshot can be taken: a failure, not
  // the day's verse.
  Install(scratch / "launcher-only", false);
  qmtest::CommandResult alone = qmtest::RunCommand(
      scratch, scratch / "launcher-only/quillmere", "--screenshot " + qmtest::ShellQuote(scratch / "shot.png"));
  EXPECT_EQ(alone.status, 1);
  EXPECT_EQ(alone.out, "");
  EXPECT_EQ(Lines(alone.err), 1) << alone.err;
  EXPECT_NE(alone.err.find("quillmere-reader"), std::string::npos) << alone.err;
  EXPECT_FALSE(std::filesystem::exists(scratch / "shot.png"));
}

TEST(QuillmereCommandLine, AWrongDisplayGivesTheProgramsOneLineOnly) {
  qmtest::TempDir scratch;
  FirstStartWithoutDisplay(scratch);
  Install(scratch / "install");
  // No X server answers there, and no Wayland session is set up.
  ::setenv("DISPLAY", ":59999", 1);
  qmtest::CommandResult r = qmtest::RunCommand(scratch, scratch / "install/quillmere", "");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("the X display \":59999\" does not answer"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.rfind("(DAYS) Day ", 0), 0u) << r.out;
}

TEST(QuillmereCommandLine, HelpVersionAndUnknownOptions) {
  qmtest::TempDir dir;
  struct Case {
    const char* arguments;
    int status;
    const char* outStart;
  } cases[] = {
      {"--help", 0, "Usage: quillmere"},
      {"--version", 0, "quillmere " QM_VERSION "\n"},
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

TEST(QuillmereCommandLine, ABadTurnIsRefusedInOneLine) {
  qmtest::TempDir scratch;
  FirstStartWithoutDisplay(scratch);
  Install(scratch / "install");
  const std::string shot = " --screenshot " + qmtest::ShellQuote(scratch / "shot.png");
  for (const std::string& program : {scratch / "install/quillmere", scratch / "install/quillmere-reader"}) {
    for (const char* arguments : {"--rotate 45", "--rotate", "--rotate 90.0 --fullscreen",
                                  "--fullscreen --rotate -90"}) {
      qmtest::CommandResult r = qmtest::RunCommand(scratch, program, arguments + shot);
      EXPECT_EQ(r.status, 2) << program << " " << arguments;
      EXPECT_EQ(r.out, "") << arguments;
      EXPECT_EQ(Lines(r.err), 1) << r.err;
      EXPECT_NE(r.err.find("--rotate"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(scratch / "shot.png"));
  }
  // Good ones go through the launcher to the screenshot, turned.
  qmtest::CommandResult good =
      qmtest::RunCommand(scratch, scratch / "install/quillmere", "--fullscreen --rotate 270" + shot);
  EXPECT_EQ(good.status, 0) << good.err;
  qm::Surface turned;
  ASSERT_TRUE(qm::ReadPng(scratch / "shot.png", turned));
  EXPECT_EQ(turned.width(), 320);
  EXPECT_EQ(turned.height(), 240);
}

}  // namespace
