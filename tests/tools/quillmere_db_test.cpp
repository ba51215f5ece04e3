// quillmere-db driven as a person would: the real executable, real files.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/db/gbd_fixtures.h"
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
  EXPECT_EQ(check.err, dir / "out.gbd" + ": not a Quillmere database: the file is shorter than its 8-byte header\n");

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
  EXPECT_EQ(missing.err, "quillmere-db: " + dir / "missing.gbd" +
                             ": the file cannot be opened: No such file or directory\n");
  Result folder = RunTool(dir, "check " + ShellQuote(dir.path()));
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err, dir.path() + ": the file cannot be opened: it is a folder\n");
}

// What lies in a folder (but the file where RunCommand keeps the standard
// error): a half-written database left behind would show here.
std::vector<std::string> Entries(const qmtest::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename() != ".stderr") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(QuillmereDb, BuildNeverWritesOverItsSourceAndWritesWholeOrNotAtAll) {
  qmtest::TempDir dir;
  const std::string text = "Gen 1:1\tIn the beginning\n";
  dir.Write("verses.txt", text);
  std::filesystem::create_hard_link(dir / "verses.txt", dir / "hard.gbd");
  std::filesystem::create_symlink("verses.txt", dir / "soft.gbd");
  for (const char* output : {"verses.txt", "hard.gbd", "soft.gbd"}) {
    Result r = RunTool(dir, "build " + ShellQuote(dir / "verses.txt") + " " + ShellQuote(dir / output));
    EXPECT_EQ(r.status, 1) << output;
    EXPECT_NE(r.err.find("is the source itself"), std::string::npos) << r.err;
    EXPECT_EQ(dir.Read("verses.txt"), text) << output;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "soft.gbd"));

  // A link to an older database: the database it points to is replaced,
  // the link stays, and nothing else is left in the folder.
  std::filesystem::create_directory(dir / "lib");
  dir.Write("lib/kjv.gbd", "old");
  std::filesystem::create_symlink("lib/kjv.gbd", dir / "kjv.gbd");
  Result linked = RunTool(dir, "build " + ShellQuote(dir / "verses.txt") + " " + ShellQuote(dir / "kjv.gbd"));
  EXPECT_EQ(linked.status, 0) << linked.err;
  EXPECT_EQ(linked.out, dir / "kjv.gbd" + ": 1 verse, " + std::to_string(dir.Read("lib/kjv.gbd").size()) +
                            " bytes\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "kjv.gbd"));
  EXPECT_EQ(RunTool(dir, "check " + ShellQuote(dir / "lib/kjv.gbd")).out,
            dir / "lib/kjv.gbd" + ": sound, 1 verse\n");
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"hard.gbd", "kjv.gbd", "lib", "soft.gbd", "verses.txt"}));

  // Nowhere to write: the system's reason, and no file made.
  Result nowhere = RunTool(dir, "build " + ShellQuote(dir / "verses.txt") + " " + ShellQuote(dir / "no/x.gbd"));
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.err, "quillmere-db: " + dir / "no/x.gbd" + ": cannot be written: No such file or directory\n");
  Result onFolder = RunTool(dir, "build " + ShellQuote(dir / "verses.txt") + " " + ShellQuote(dir / "lib"));
  EXPECT_EQ(onFolder.status, 1);
  EXPECT_EQ(onFolder.err, "quillmere-db: " + dir / "lib" + ": is a folder\n");
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"hard.gbd", "kjv.gbd", "lib", "soft.gbd", "verses.txt"}));
}

// What a file system entry is, for comparing before and after.
struct Entry {
  mode_t mode = 0;
  dev_t rdev = 0;
  ino_t inode = 0;
  bool operator==(const Entry&) const = default;
};

Entry EntryAt(const std::string& path) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0) return {};
  return {st.st_mode, st.st_rdev, st.st_ino};
}

// A unix socket bound at `path`, left behind when the descriptor closes.
void MakeSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

// Only a regular file, or a new name, takes a database: a device node, a
// FIFO or a socket at OUT (or behind a link there) is refused before any
// work, by build and by import alike, and is left exactly as it was.
TEST(QuillmereDb, OnlyARegularFileIsReplacedByADatabase) {
  qmtest::TempDir dir;
  dir.Write("verses.txt", "Gen 1:1\tIn the beginning\n");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // A node of the null device, made in the scratch folder (tests run as root).
  ASSERT_EQ(::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(::mknod((dir / "block").c_str(), S_IFBLK | 0600, makedev(7, 200)), 0);
  MakeSocket(dir / "socket");
  std::filesystem::create_symlink("fifo", dir / "to-fifo.gbd");
  std::filesystem::create_symlink("null", dir / "to-null.gbd");
  const std::string tail = ", not a file; a database is written only as a regular file\n";
  struct Case {
    std::string out;  // in the scratch folder
    std::string why;
  } cases[] = {
      {"fifo", "is a FIFO" + tail},
      {"null", "is a character device" + tail},
      {"block", "is a block device" + tail},
      {"socket", "is a socket" + tail},
      {"to-fifo.gbd", "is a FIFO" + tail},
      {"to-null.gbd", "is a character device" + tail},
  };
  const std::string usfm = ShellQuote(std::string(QM_TOOL_FIXTURES) + "/usfm");
  for (const Case& c : cases) {
    const Entry before = EntryAt(dir / c.out);
    const Entry target = EntryAt(std::filesystem::canonical(dir / c.out));
    for (const std::string& command : {"build " + ShellQuote(dir / "verses.txt"), "import usfm " + usfm}) {
      Result r = RunTool(dir, command + " " + ShellQuote(dir / c.out));
      EXPECT_EQ(r.status, 1) << command << " " << c.out;
      EXPECT_EQ(r.err, "quillmere-db: " + dir / c.out + ": " + c.why) << command;
      EXPECT_EQ(r.out, "") << command;
      EXPECT_TRUE(EntryAt(dir / c.out) == before) << command << " " << c.out;
      EXPECT_TRUE(EntryAt(std::filesystem::canonical(dir / c.out)) == target) << command << " " << c.out;
    }
  }
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"block", "fifo", "null", "socket", "to-fifo.gbd",
                                                    "to-null.gbd", "verses.txt"}));
}

// An import never writes over one of the USFM files it reads, by any of
// its names; a database of another name in the same folder is fine.
TEST(QuillmereDb, ImportNeverWritesOverItsOwnUsfmFiles) {
  qmtest::TempDir dir;
  std::filesystem::copy(std::string(QM_TOOL_FIXTURES) + "/usfm", dir / "usfm");
  const std::string genesis = dir.Read("usfm/02-GEN.usfm");
  ASSERT_FALSE(genesis.empty());
  std::filesystem::create_hard_link(dir / "usfm/02-GEN.usfm", dir / "hard.gbd");
  std::filesystem::create_symlink("usfm/02-GEN.usfm", dir / "soft.gbd");
  std::filesystem::create_symlink("02-GEN.usfm", dir / "usfm/also.gbd");
  for (const char* out : {"usfm/02-GEN.usfm", "hard.gbd", "soft.gbd", "usfm/also.gbd"}) {
    Result r = RunTool(dir, "import usfm " + ShellQuote(dir / "usfm") + " " + ShellQuote(dir / out));
    EXPECT_EQ(r.status, 1) << out;
    EXPECT_EQ(r.err, "quillmere-db: " + dir / out +
                         ": is one of the USFM files read; the database needs a name of its own\n")
        << out;
    EXPECT_EQ(dir.Read("usfm/02-GEN.usfm"), genesis) << out;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "soft.gbd"));
  Result beside = RunTool(dir, "import usfm " + ShellQuote(dir / "usfm") + " " + ShellQuote(dir / "usfm/bible.gbd"));
  EXPECT_EQ(beside.status, 0) << beside.err;
  EXPECT_EQ(RunTool(dir, "check " + ShellQuote(dir / "usfm/bible.gbd")).status, 0);
  EXPECT_EQ(dir.Read("usfm/02-GEN.usfm"), genesis);
}

// A code page the reader refuses is refused by the tool too, in the same
// words, before any work.
TEST(QuillmereDb, AnUnsupportedCodePageIsRefusedInOneLine) {
  qmtest::TempDir dir;
  dir.Write("verses.txt", "Gen 1:1\tIn the beginning\n");
  ::setenv("QUILLMERE_CODEPAGE", "KOI8-R", 1);
  Result refused = RunTool(dir, "build " + ShellQuote(dir / "verses.txt") + " " + ShellQuote(dir / "out.gbd"));
  ::unsetenv("QUILLMERE_CODEPAGE");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "quillmere-db: QUILLMERE_CODEPAGE=KOI8-R is not a supported code page; it may name "
                         "Windows-874 or Windows-1250 to Windows-1258 (as \"WINDOWS-1251\", \"CP1251\" or "
                         "\"1251\"), and Windows-1252 is used when it is unset\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "out.gbd"));
  ::setenv("QUILLMERE_CODEPAGE", "cp1252", 1);
  Result built = RunTool(dir, "build " + ShellQuote(dir / "verses.txt") + " " + ShellQuote(dir / "out.gbd"));
  ::unsetenv("QUILLMERE_CODEPAGE");
  EXPECT_EQ(built.status, 0) << built.err;
}

TEST(QuillmereDb, ASourceThatCannotBeReadSaysWhy) {
  qmtest::TempDir dir;
  const std::string out = " " + ShellQuote(dir / "out.gbd");
  struct Case {
    std::string source, message;
  } cases[] = {
      {dir.path(), "is a folder; the source is a text file with one verse a line"},
      {dir / "missing.txt", "cannot be read: No such file or directory"},
      // A device without end is read no further than a source may be.
      {"/dev/zero", "holds more than 64 MiB, the most a source may be"},
  };
  for (const Case& c : cases) {
    Result r = RunTool(dir, "build " + ShellQuote(c.source) + out);
    EXPECT_EQ(r.status, 1) << c.source;
    EXPECT_EQ(r.err, "quillmere-db: " + c.source + ": " + c.message + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "out.gbd"));
}

TEST(QuillmereDb, BuildNamesEveryLineToMendThenWarnsOfWhatItChanged) {
  qmtest::TempDir dir;
  const std::string out = " " + ShellQuote(dir / "out.gbd");
  std::string text = "A 1\tfine\nA 2\tred \x1B[31mwords\x07\n";
  for (int line = 3; line <= 25; ++line) text += "A " + std::to_string(line) + "\t\xD0\x96 \xE4\xB8\xAD\n";
  dir.Write("bad.txt", text);
  Result bad = RunTool(dir, "build " + ShellQuote(dir / "bad.txt") + out);
  EXPECT_EQ(bad.status, 1);
  const std::string about = "quillmere-db: " + dir / "bad.txt" + ": ";
  EXPECT_EQ(bad.err.rfind(about + "line 2: 2 control characters cannot be stored: U+001B (escape), "
                                  "U+0007 (bell)\n" + about + "line 3: 2 characters have no place",
                          0),
            0u)
      << bad.err;
  EXPECT_NE(bad.err.find(about + "line 21: "), std::string::npos) << bad.err;
  EXPECT_EQ(bad.err.find(about + "line 22: "), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find(about + "and 4 more lines that cannot be stored (24 in all)\n"), std::string::npos)
      << bad.err;
  EXPECT_NE(bad.err.find(about + "46 characters in all have no place in the code page (Windows-1252)\n"),
            std::string::npos)
      << bad.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "out.gbd"));

  // A tab in the words and empty parts are stored, each with a warning.
  dir.Write("odd.txt", "A 1\tone\ttwo\n\tno location\nA 3\t\n");
  Result odd = RunTool(dir, "build " + ShellQuote(dir / "odd.txt") + out);
  EXPECT_EQ(odd.status, 0) << odd.err;
  const std::string warn = "quillmere-db: " + dir / "odd.txt" + ": warning: ";
  EXPECT_EQ(odd.err, warn + "line 1: a tab inside the words is stored as a space\n" + warn +
                         "line 2: the location is empty\n" + warn + "line 3: the words are empty\n");
  EXPECT_EQ(RunTool(dir, "dump" + out).out, "0\t(A 1) one two\n1\t() no location\n2\t(A 3) \n");
}

TEST(QuillmereDb, TooRepetitiveVersesAreRefusedNamingTheLines) {
  qmtest::TempDir dir;
  const std::string out = " " + ShellQuote(dir / "out.gbd");
  const std::string verse = "Gen 1:1\tIn the beginning God created the heaven and the earth.\n";
  struct Case {
    std::string name, text, expected;
  } cases[] = {
      {"long", "A 1\tfine words\nA 2\t" + std::string(4000, 'a') + "\n",
       "line 2: the verse alone compresses "},
      {"copies", [&] {
         std::string copies;
         for (int i = 0; i < 200; ++i) copies += verse;
         return copies;
       }(),
       "line 2: repeats line 1\n"},
  };
  for (const Case& c : cases) {
    dir.Write(c.name + ".txt", c.text);
    Result r = RunTool(dir, "build " + ShellQuote(dir / (c.name + ".txt")) + out);
    EXPECT_EQ(r.status, 1) << c.name;
    const std::string about = "quillmere-db: " + dir / (c.name + ".txt") + ": ";
    EXPECT_EQ(r.err.rfind(about + "the verses compress more than three to one", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(about + c.expected), std::string::npos) << r.err;
  }
}

TEST(QuillmereDb, DumpAndSearchShowControlCharactersAsVisibleSigns) {
  // A database made elsewhere: its escape sequences, bell and carriage
  // return must not reach the terminal.
  qmtest::TempDir dir;
  dir.Write("odd.gbd", qmtest::GoodGbd({"(Gen 1:1) In the \x1B]0;title\x07" "beginning\rX\tY\x7F"}));
  const std::string shown =
      "0\t(Gen 1:1) In the \xE2\x90\x9B]0;title\xE2\x90\x87" "beginning\xE2\x90\x8DX\xE2\x90\x89Y\xE2\x90\xA1\n";
  Result dump = RunTool(dir, "dump " + ShellQuote(dir / "odd.gbd"));
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.out, shown);
  Result search = RunTool(dir, "search " + ShellQuote(dir / "odd.gbd") + " beginning");
  EXPECT_EQ(search.status, 0) << search.err;
  EXPECT_EQ(search.out, shown);
}

// Bytes as check prints them: two hex digits each, a space between.
std::string Hex(const std::string& bytes) {
  std::string text;
  char digits[4];
  for (unsigned char byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", byte);
    text += (text.empty() ? "" : " ") + std::string(digits);
  }
  return text;
}

// Any file given to check (a verse source, a picture, a file of zeros) is
// first said not to be a database, then which rule it breaks; a file that
// cannot be read is not judged.
TEST(QuillmereDb, CheckSaysFirstWhenAFileIsNotADatabase) {
  qmtest::TempDir dir;
  struct Case {
    std::string name, bytes, reason;
  } cases[] = {
      {"empty.gbd", "", "the file is shorter than its 8-byte header"},
      {"source.txt", "Genesis 1:1\tIn the beginning, God created the heavens and the earth.\n",
       "the body is too short for the verse table the header counts"},
      {"zeros.gbd", std::string(64, '\0'), "the header counts no verses"},
      {"picture.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20),
       "the body is too short for the verse table the header counts"},
      {"no-verses.gbd", qmtest::RawGbd(0, 0, "text"), "the header counts no verses"},
  };
  for (const auto& c : cases) {
    dir.Write(c.name, c.bytes);
    Result r = RunTool(dir, "check " + ShellQuote(dir / c.name));
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.err, dir / c.name + ": not a Quillmere database: " + c.reason + "\n") << c.name;
  }
  Result missing = RunTool(dir, "check " + ShellQuote(dir / "missing.gbd"));
  EXPECT_EQ(missing.err, dir / "missing.gbd" + ": the file cannot be opened: No such file or directory\n");
}

// A file of another name is written as asked, with a warning that the
// reader would not list it. Two dots are part of a name like any other.
TEST(QuillmereDb, BuildWarnsOfAFileTheReaderWouldNotList) {
  qmtest::TempDir dir;
  const std::string warning =
      "quillmere-db: warning: the reader lists only files named NAME.gbd, where NAME has 1 to 29 characters and "
      "no control character\n";
  struct Case {
    std::string name;
    bool listed;
  } cases[] = {
      {"kjv..old.gbd", true},
      {"..gbd", true},
      {std::string(29, 'n') + ".gbd", true},
      {"notes.txt", false},
  };
  for (const auto& c : cases) {
    Result r = RunTool(dir, "build " + ShellQuote(kSample) + " " + ShellQuote(dir / c.name));
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, c.listed ? "" : warning) << c.name;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / c.name)) << c.name;
  }
}

// The tool run with $XDG_DATA_HOME at `data`: the user's databases are in
// data/quillmere/databases.
Result RunToolFor(const qmtest::TempDir& dir, const std::string& data, const std::string& arguments) {
  return qmtest::RunCommand(dir, "/usr/bin/env",
                            ShellQuote("XDG_DATA_HOME=" + data) + " " + ShellQuote(QM_DB_TOOL) + " " + arguments);
}

// OUT is a file as given, or a bare name (no folder, no dot) for a database
// in the user's own folder, made as needed. A name the reader cannot take
// is refused before any work: the source named does not even exist.
TEST(QuillmereDb, OutIsAFileOrANameInTheUsersOwnFolderAndANameTheReaderCannotTakeIsRefused) {
  const std::string rule =
      "a database name has 1 to 29 characters, none of them \"/\", \"\\\" or a control character";
  struct Case {
    std::string out;      // a name, or a file in the scratch folder ending in ".gbd"
    std::string written;  // relative to the scratch folder; empty: refused
    std::string refusal;
  } cases[] = {
      {"rv1909", "data/quillmere/databases/rv1909.gbd", ""},
      {"Reina Valera", "data/quillmere/databases/Reina Valera.gbd", ""},
      {std::string(29, 'n'), "data/quillmere/databases/" + std::string(29, 'n') + ".gbd", ""},
      {"here.gbd", "here.gbd", ""},
      {std::string(30, 'n'), "", "the name has 30 characters, more than the reader can take; " + rule},
      {std::string(30, 'n') + ".gbd", "", "the name has 30 characters, more than the reader can take; " + rule},
      {"tab\there", "", "the name holds a character no database name may hold; " + rule},
      {"back\\slash.gbd", "", "the name holds a character no database name may hold; " + rule},
      {"not-utf8-\xFF", "", "the name is not UTF-8 text; " + rule},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    qmtest::TempDir dir;
    const std::string out = c.out.ends_with(".gbd") ? dir / c.out : c.out;
    const std::string source = c.written.empty() ? dir / "no-such-source.txt" : kSample;
    Result r = RunToolFor(dir, dir / "data", "build " + ShellQuote(source) + " " + ShellQuote(out));
    if (c.written.empty()) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "quillmere-db: " + out + ": " + c.refusal + "\n");
      EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "the user's folder was made for nothing";
      continue;
    }
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_TRUE(std::filesystem::is_regular_file(dir / c.written));
    // The summary says where it went.
    EXPECT_EQ(r.out.rfind(dir / c.written + ": 5 verses, ", 0), 0u) << r.out;
  }

  // Import takes OUT the same way, and refuses a name before it reads.
  qmtest::TempDir dir;
  const std::string usfm = std::string(QM_TOOL_FIXTURES) + "/usfm";
  Result imported = RunToolFor(dir, dir / "data", "import usfm " + ShellQuote(usfm) + " webu");
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "data/quillmere/databases/webu.gbd"));
  Result refused =
      RunToolFor(dir, dir / "data", "import usfm " + ShellQuote(dir / "none") + " " + std::string(31, 'x'));
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "quillmere-db: " + std::string(31, 'x') +
                             ": the name has 31 characters, more than the reader can take; " + rule + "\n");

  // A folder of the user's that cannot be made is said so, before the work.
  dir.Write("file", "");
  Result blocked = RunToolFor(dir, dir / "file", "build " + ShellQuote(kSample) + " mine");
  EXPECT_EQ(blocked.status, 1);
  EXPECT_EQ(blocked.err, "quillmere-db: mine: the folder of your databases, " + dir / "file" +
                             "/quillmere/databases, cannot be made\n");
}

// A database of the user's with the name of an installed one hides it; the
// tool says so when it writes one, and its list shows which is which.
TEST(QuillmereDb, ListShowsBothFoldersAndWhichOfTwoOfTheSameNameIsShown) {
  qmtest::TempDir dir;
  const std::string install = std::filesystem::path(QM_DB_TOOL).parent_path().string();
  ASSERT_TRUE(std::filesystem::is_regular_file(install + "/web.gbd")) << "the shipped databases are built";
  Result own = RunToolFor(dir, dir / "data", "build " + ShellQuote(kSample) + " WEB");
  ASSERT_EQ(own.status, 0) << own.err;
  EXPECT_NE(own.out.find("WEB is installed in " + install + " as well; the reader shows yours\n"),
            std::string::npos)
      << own.out;
  const std::string user = dir / "data/quillmere/databases";
  std::filesystem::copy_file(install + "/kjv.gbd", user + "/aaa.gbd");
  qmtest::TempDir files;
  files.Write("x", "short");
  std::filesystem::copy_file(files / "x", user + "/" + std::string(30, 'l') + ".gbd");

  Result list = RunToolFor(dir, dir / "data", "list");
  EXPECT_EQ(list.status, 0) << list.err;
  auto line = [](const std::string& name, const std::string& path, const std::string& standing) {
    const auto size = std::filesystem::file_size(path + "/" + name + ".gbd");
    std::string verses = "?";
    if (size >= 8) {
      std::ifstream in(path + "/" + name + ".gbd", std::ios::binary);
      unsigned char header[4] = {};
      in.read(reinterpret_cast<char*>(header), 4);
      verses = std::to_string(header[0] | header[1] << 8 | header[2] << 16 | header[3] << 24);
    }
    return name + "\t" + verses + "\t" + std::to_string(size) + "\t" + path + "\t" + standing + "\n";
  };
  const std::string expected = line("aaa", user, "shown") + line("kjv", install, "shown") +
                               line("kjv-bible", install, "shown") + line(std::string(30, 'l'), user, "too long") +
                               line("rv1909", install, "shown") + line("WEB", user, "shown") +
                               line("web", install, "hidden") + line("web-bible", install, "shown");
  EXPECT_EQ(list.out, expected);
  EXPECT_NE(list.out.find("\t5\t"), std::string::npos) << "the user's WEB has the sample's 5 verses";
}

TEST(QuillmereDb, CheckSaysWhatFollowsTheCompressedBody) {
  qmtest::TempDir dir;
  const std::string sound = qmtest::GoodGbd({"(Gen 1:1) In the beginning", "(John 11:35) Jesus wept."});
  struct Case {
    std::string name, bytes, warning;
  } cases[] = {
      {"clean", sound, ""},
      {"zeros", sound + std::string(12, '\0'), "12 bytes follow the end of the compressed body, all zero"},
      {"joined", sound + sound, std::to_string(sound.size()) +
                                    " bytes follow the end of the compressed body, starting " +
                                    Hex(sound.substr(0, 16)) + " ..."},
      {"one", sound + "x", "1 byte follows the end of the compressed body, starting 78"},
  };
  for (const Case& c : cases) {
    dir.Write(c.name + ".gbd", c.bytes);
    Result r = RunTool(dir, "check " + ShellQuote(dir / (c.name + ".gbd")));
    EXPECT_EQ(r.status, 0) << c.name;  // the reader opens it: sound
    EXPECT_EQ(r.out, dir / (c.name + ".gbd") + ": sound, 2 verses\n");
    EXPECT_EQ(r.err, c.warning.empty() ? "" : dir / (c.name + ".gbd") + ": warning: " + c.warning + "\n")
        << c.name;
  }
}

TEST(QuillmereDb, HelpForEveryCommandAndUsageErrors) {
  qmtest::TempDir dir;
  for (const char* command :
       {"--help", "build --help", "dump --help", "check --help", "search --help", "list --help"}) {
    Result r = RunTool(dir, command);
    EXPECT_EQ(r.status, 0) << command;
    EXPECT_EQ(r.out.rfind("Usage: quillmere-db", 0), 0u) << command;
  }
  for (const char* wrong :
       {"", "frobnicate", "build only-one", "dump", "search x.gbd", "search x.gbd ''", "list extra"}) {
    Result r = RunTool(dir, wrong);
    EXPECT_EQ(r.status, 2) << wrong;
    EXPECT_NE(r.err, "") << wrong;
  }
}

}  // namespace
