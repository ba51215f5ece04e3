// quillmere-db driven as a person would: the real executable, real files.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_command.h"

namespace {

using Result = qmtest::CommandResult;
using qmtest::ShellQuote;

Result RunTool(const qmtest::TempDir& dir, const std::string& arguments) {
  return qmtest::RunCommand(dir, QM_DB_TOOL, arguments);
}

const std::string kSample = std::string(QM_TOOL_FIXTURES) + "/sample.txt";

TEST(QuillmereDb, BuildCheckDumpAndSearchRoundTrip) {
  qmtest::TempDir dir;
  Result build = RunTool(dir, "build " + ShellQuote(kSample) + " " + ShellQuote(dir / "sample.gbd"));
  ASSERT_EQ(build.status, 0) << build.err;
  EXPECT_EQ(build.err, "");

  Result check = RunTool(dir, "check " + ShellQuote(dir / "sample.gbd"));
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out, dir / "sample.gbd" + ": sound, 5 verses\n");

  Result dump = RunTool(dir, "dump " + ShellQuote(dir / "sample.gbd"));
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.out,
            "0\t(Genesis 1:1) In the beginning, God created the heavens and the earth.\n"
            "1\t(G\xC3\xA9nesis 1:1) En el principio cri\xC3\xB3 Dios los cielos y la tierra.\n"
            "2\t(John 11:35) Jesus wept.\n"
            "3\t(Psalm 23:1) The L\xE2\x80\x99ORD is my shepherd; I shall not want.\n"
            "4\t(Juan 3:16) Porque de tal manera am\xC3\xB3 Dios al mundo, que ha dado a su Hijo "
            "unig\xC3\xA9nito\n");

  struct Case {
    std::string arguments;
    int status;
    std::string out;
  } searches[] = {
      {"dios", 0, "1\t(G\xC3\xA9nesis 1:1) En el principio cri\xC3\xB3 Dios los cielos y la tierra.\n"
                  "4\t(Juan 3:16) Porque de tal manera am\xC3\xB3 Dios al mundo, que ha dado a su Hijo "
                  "unig\xC3\xA9nito\n"},
      {"dios --match-case", 1, "NOT FOUND!\n"},
      {"'JESUS WEPT.'", 0, "2\t(John 11:35) Jesus wept.\n"},
      {"UNIG\xC3\x89NITO", 0, "4\t(Juan 3:16) Porque de tal manera am\xC3\xB3 Dios al mundo, que ha "
                              "dado a su Hijo unig\xC3\xA9nito\n"},
      {"'John'", 1, "NOT FOUND!\n"},  // the location is not searched
      // A straight apostrophe finds the typographic one of the text.
      {"\"l'ord is\" --match-case", 1, "NOT FOUND!\n"},
      {"\"L'ORD is\" --match-case", 0, "3\t(Psalm 23:1) The L\xE2\x80\x99ORD is my shepherd; I shall not want.\n"},
  };
  for (const auto& s : searches) {
    Result r = RunTool(dir, "search " + ShellQuote(dir / "sample.gbd") + " " + s.arguments);
    EXPECT_EQ(r.status, s.status) << s.arguments;
    EXPECT_EQ(r.out, s.out) << s.arguments;
  }
}

TEST(QuillmereDb, RefusalsSayWhyAndKeepTheOldDatabase) {
  qmtest::TempDir dir;
  dir.Write("bad.txt", "A 1\tfine\nA 2\tcaf\xC3\xA9 \xE2\x82\xAC \xE2\x84\xA2 \xD0\x96\n");
  dir.Write("out.gbd", "old");
  Result bad = RunTool(dir, "build " + ShellQuote(dir / "bad.txt") + " " + ShellQuote(dir / "out.gbd"));
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("line 2: the character U+0416"), std::string::npos) << bad.err;
  EXPECT_EQ(dir.Read("out.gbd"), "old");

  Result check = RunTool(dir, "check " + ShellQuote(dir / "out.gbd"));
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.err, dir / "out.gbd" + ": the file is shorter than its 8-byte header\n");

  ASSERT_EQ(RunTool(dir, "build " + ShellQuote(kSample) + " " + ShellQuote(dir / "s.gbd")).status, 0);
  std::string whole = dir.Read("s.gbd");
  dir.Write("cut.gbd", whole.substr(0, whole.size() / 2));
  Result cut = RunTool(dir, "check " + ShellQuote(dir / "s.gbd") + " " + ShellQuote(dir / "cut.gbd"));
  EXPECT_EQ(cut.status, 1);
  EXPECT_NE(cut.out.find("s.gbd: sound"), std::string::npos);
  EXPECT_NE(cut.err.find("cut.gbd: "), std::string::npos);
  // The dump prints as it reads: the verses before the cut, whole lines
  // of the sound file's dump, then why it stops.
  Result dump = RunTool(dir, "dump " + ShellQuote(dir / "cut.gbd"));
  EXPECT_EQ(dump.status, 1);
  EXPECT_NE(dump.err.find("cut.gbd: "), std::string::npos) << dump.err;
  Result sound = RunTool(dir, "dump " + ShellQuote(dir / "s.gbd"));
  ASSERT_EQ(sound.status, 0);
  EXPECT_LT(dump.out.size(), sound.out.size());
  EXPECT_EQ(sound.out.compare(0, dump.out.size(), dump.out), 0);
  EXPECT_TRUE(dump.out.empty() || dump.out.back() == '\n');

  Result missing = RunTool(dir, "dump " + ShellQuote(dir / "missing.gbd"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot be opened"), std::string::npos);
}

TEST(QuillmereDb, HelpForEveryCommandAndUsageErrors) {
  qmtest::TempDir dir;
  for (const char* command : {"--help", "build --help", "dump --help", "check --help", "search --help"}) {
    Result r = RunTool(dir, command);
    EXPECT_EQ(r.status, 0) << command;
    EXPECT_EQ(r.out.rfind("Usage: quillmere-db", 0), 0u) << command;
  }
  for (const char* wrong : {"", "frobnicate", "build only-one", "dump", "search x.gbd", "search x.gbd ''"}) {
    Result r = RunTool(dir, wrong);
    EXPECT_EQ(r.status, 2) << wrong;
    EXPECT_NE(r.err, "") << wrong;
  }
}

}  // namespace
