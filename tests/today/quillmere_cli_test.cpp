// The quillmere executable, copied into a folder of its own: that folder is
// its install folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/files/system_dir.h"
#include "platform/image/png_io.h"
#include "tests/db/gbd_fixtures.h"
#include "tests/support/full_disk.h"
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
  EXPECT_EQ(none.err, "quillmere: no verse database (*.gbd) in " + dir.path() + " or in " +
                          GetUserDatabaseDir().ToUtf8() + "\n");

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
  EXPECT_EQ(none.err, "quillmere: no verse database (*.gbd) in " + plain + "-\xEF\xBF\xBD\xEF\xBF\xBD or in " +
                          GetUserDatabaseDir().ToUtf8() + "\n");
}

bool IsPng(const std::string& path) {
  qm::Surface surface;
  return qm::ReadPng(path, surface) && surface.width() == 240 && surface.height() == 320;
}

// Where the screenshot goes: a new file, a file replaced whole, the target
// of a link (a dangling one made), a device written into; a link always
// stays a link.
TEST(QuillmereCommandLine, AScreenshotGoesWhereThePathLeads) {
  qmtest::TempDir scratch;
  FirstStartWithoutDisplay(scratch);
  Install(scratch / "install");
  const std::string program = scratch / "install/quillmere";
  std::filesystem::create_directory(scratch / "shots");
  scratch.Write("shots/old.png", "an old picture");
  std::filesystem::create_symlink("shots/old.png", scratch / "to-old.png");
  std::filesystem::create_symlink("shots/new.png", scratch / "dangling.png");
  // A node of the null device in the scratch folder (the tests run as root).
  ASSERT_EQ(::mknod((scratch / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  struct Case {
    std::string path;      // given on the command line
    std::string written;   // where the picture must be; empty: nowhere to read
  } cases[] = {
      {scratch / "plain.png", scratch / "plain.png"},
      {scratch / "to-old.png", scratch / "shots/old.png"},
      {scratch / "dangling.png", scratch / "shots/new.png"},
      {scratch / "null", ""},
  };
  for (const Case& c : cases) {
    qmtest::CommandResult r = qmtest::RunCommand(scratch, program, "--screenshot " + qmtest::ShellQuote(c.path));
    EXPECT_EQ(r.status, 0) << c.path << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.path;
    if (!c.written.empty()) {
      EXPECT_TRUE(IsPng(c.written)) << c.written;
    }
  }
  // Standard output, a pipe here: the picture goes down it.
  qmtest::CommandResult piped = qmtest::RunCommand(scratch, program, "--screenshot /dev/stdout");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_TRUE(std::filesystem::is_symlink(scratch / "to-old.png"));
  EXPECT_TRUE(std::filesystem::is_symlink(scratch / "dangling.png"));
  EXPECT_TRUE(std::filesystem::is_character_file(scratch / "null"));
  // Nothing but the pictures was left beside them.
  std::vector<std::string> shots;
  for (const auto& entry : std::filesystem::directory_iterator(scratch / "shots")) {
    shots.push_back(entry.path().filename().string());
  }
  std::sort(shots.begin(), shots.end());
  EXPECT_EQ(shots, (std::vector<std::string>{"new.png", "old.png"}));
}

// A screenshot whose write fails (a full disk) says so in one line and
// exits 3; the file that was there stays as it was, a new one is not
// left half-made, and no second picture is tried.
TEST(QuillmereCommandLine, AScreenshotOnAFullDiskFailsAndKeepsTheOldFile) {
  qmtest::TempDir scratch;
  FirstStartWithoutDisplay(scratch);
  Install(scratch / "install");
  const std::string program = scratch / "install/quillmere";
  std::filesystem::create_directory(scratch / "full");
  const std::string answer = qmtest::WithFullDisk(
      scratch / "full",
      [](const std::string& folder) { std::ofstream(folder + "/old.png", std::ios::binary) << "an old picture"; },
      [&](const qmtest::FullDisk& disk) -> std::string {
        for (const char* name : {"old.png", "new.png"}) {
          const std::string path = disk.folder + "/" + name;
          qmtest::CommandResult r = qmtest::RunCommand(scratch, program, "--screenshot " + qmtest::ShellQuote(path));
          if (r.status != 3) return path + ": exit status " + std::to_string(r.status) + ", " + r.err;
          const std::string line =
              "quillmere: cannot write the screenshot " + path + ": " + std::strerror(disk.error) + "\n";
          if (r.err != line) return "told: " + r.err;
        }
        if (qmtest::ReadWhole(disk.folder + "/old.png") != "an old picture") return "the old file changed";
        for (const auto& entry : std::filesystem::directory_iterator(disk.folder)) {
          const std::string name = entry.path().filename().string();
          if (name != "old.png" && name != "filler") return "left: " + name;
        }
        return {};
      });
  EXPECT_EQ(answer, "");
}

// QUILLMERE_CODEPAGE names one of the Windows code pages of one byte a
// character, or the reader refuses to start, in one line, naming those it
// supports: both the day's verse and the window (here its screenshot).
TEST(QuillmereCommandLine, AnUnsupportedCodePageIsRefusedInOneLine) {
  qmtest::TempDir scratch;
  FirstStartWithoutDisplay(scratch);
  Install(scratch / "install");
  struct Case {
    const char* value;
    const char* shown;  // in the refusal; null: the value is fine
  } cases[] = {
      {"KOI8-R", "KOI8-R"},          {"UTF-8", "UTF-8"},     {"UTF-16", "UTF-16"},
      {"WINDOWS-1249", "WINDOWS-1249"}, {"cp12520", "cp12520"}, {"1252 ", "1252?"},
      {"\x1b]0;owned\x07", "?]0;owned?"},
      {"", nullptr}, {"WINDOWS-1252", nullptr}, {"windows-1251", nullptr}, {"CP1250", nullptr},
      {"1258", nullptr}, {"Windows-874", nullptr},
  };
  const std::string programs[] = {scratch / "install/quillmere", scratch / "install/quillmere-reader"};
  for (const Case& c : cases) {
    ::setenv("QUILLMERE_CODEPAGE", c.value, 1);
    qmtest::CommandResult today = qmtest::RunCommand(scratch, programs[0], "--today");
    qmtest::CommandResult shot[2];
    for (int p = 0; p < 2; ++p) {
      shot[p] = qmtest::RunCommand(scratch, programs[p], "--screenshot " + qmtest::ShellQuote(scratch / "shot.png"));
    }
    for (const qmtest::CommandResult* r : {&today, &shot[0], &shot[1]}) {
      if (c.shown == nullptr) {
        EXPECT_EQ(r->status, 0) << c.value << ": " << r->err;
        EXPECT_EQ(r->err, "") << c.value;
        continue;
      }
      EXPECT_EQ(r->status, 2) << c.value;
      EXPECT_EQ(r->out, "") << c.value;
      EXPECT_EQ(r->err, "quillmere: QUILLMERE_CODEPAGE=" + std::string(c.shown) +
                            " is not a supported code page; it may name Windows-874 or Windows-1250 to "
                            "Windows-1258 (as \"WINDOWS-1251\", \"CP1251\" or \"1251\"), and Windows-1252 is "
                            "used when it is unset\n");
    }
    if (c.shown == nullptr) {
      EXPECT_EQ(today.out.rfind("(DAYS) Day ", 0), 0u) << c.value << ": " << today.out;
    }
  }
  ::unsetenv("QUILLMERE_CODEPAGE");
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

  // Refused before anything is painted: nothing made, nothing removed, a
  // link left a link.
  EXPECT_FALSE(std::filesystem::exists(scratch / "missing"));
  std::filesystem::create_symlink("missing/shot.png", scratch / "dangling-into-nowhere.png");
  qmtest::CommandResult nowhere = qmtest::RunCommand(
      scratch, program, "--screenshot " + qmtest::ShellQuote(scratch / "dangling-into-nowhere.png"));
  EXPECT_EQ(nowhere.status, 3);
  EXPECT_TRUE(std::filesystem::is_symlink(scratch / "dangling-into-nowhere.png"));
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
