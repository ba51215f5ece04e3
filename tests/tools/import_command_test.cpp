// quillmere-db import driven as a person would: the real executable, a USFM
// folder written for the tests and a small SWORD module made here with the
// SWORD library.
#include <gtest/gtest.h>
#include <rawtext.h>
#include <ztext.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_command.h"
#include "bible/book_table.h"
#include "bible/daily_references.h"

namespace {

using Result = qmtest::CommandResult;
using qmtest::ShellQuote;

const std::string kUsfmFolder = std::string(QM_TOOL_FIXTURES) + "/usfm";

// Runs quillmere-db with SWORD looking only at `swordPath` (and a home of
// the test's own, so that no ~/.sword of the machine comes in).
Result RunTool(const qmtest::TempDir& dir, const std::string& arguments, const std::string& swordPath = "") {
  std::string environment = "HOME=" + ShellQuote(dir.path());
  if (!swordPath.empty()) environment += " SWORD_PATH=" + ShellQuote(swordPath);
  return qmtest::RunCommand(dir, "/usr/bin/env", environment + " " + ShellQuote(QM_DB_TOOL) + " " + arguments);
}

std::string Dump(const qmtest::TempDir& dir, const std::string& database) {
  Result dump = RunTool(dir, "dump " + ShellQuote(database));
  EXPECT_EQ(dump.status, 0) << dump.err;
  return dump.out;
}

TEST(ImportUsfm, AFolderOfBooksBecomesADatabaseInCanonicalOrder) {
  qmtest::TempDir dir;
  Result r = RunTool(dir, "import usfm " + ShellQuote(kUsfmFolder) + " " + ShellQuote(dir / "fixture.gbd"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, dir / "fixture.gbd" + ": 8 verses, " + std::to_string(std::filesystem::file_size(dir / "fixture.gbd")) + " bytes\n");
  EXPECT_EQ(r.err,
            "quillmere-db: warning: 00-FRT.usfm: \\id FRT is not a book of the Bible; the file was skipped\n"
            "quillmere-db: warning: 02-GEN.usfm: line 28: unknown marker \\zq dropped, its words kept\n"
            "quillmere-db: warning: 02-GEN.usfm: line 35: unknown marker \\zpara dropped with its text\n");
  EXPECT_EQ(Dump(dir, dir / "fixture.gbd"),
            "0\t(G\xC3\xA9nesis 1:1) En el principio cre\xC3\xB3 Dios los cielos y la tierra.\n"
            "1\t(G\xC3\xA9nesis 1:2) Y la tierra estaba desordenada y vac\xC3\xAD" "a, y las tinieblas sobre la faz "
            "del abismo.\n"
            "2\t(G\xC3\xA9nesis 1:3-4) Y dijo Dios: Sea la luz; y fue la luz. Y vio Dios que la luz era buena.\n"
            "3\t(G\xC3\xA9nesis 1:5) Llam\xC3\xB3 Dios a la luz D\xC3\xAD" "a, y a las tinieblas llam\xC3\xB3 Noche.\n"
            "4\t(G\xC3\xA9nesis 2:1) Se\xC3\xB1or, tu nombre es grande.\n"
            "5\t(G\xC3\xA9nesis 2:3) Texto con anidado y fin. Selah\n"
            "6\t(G\xC3\xA9nesis 2:4) Palabras citadas aqu\xC3\xAD mismo.\n"
            "7\t(Juan 3:16) Porque de tal manera am\xC3\xB3 Dios al mundo, que ha dado a su Hijo unig\xC3\xA9nito.\n");
}

// A translation of the year's verses only, one file a book, each verse's
// words naming it; the references in `lacking` are left out.
void WriteDailyTranslation(const qmtest::TempDir& dir, const std::vector<std::string>& lacking) {
  std::map<int, std::map<std::pair<int, int>, std::string>> books;
  for (const auto& reference : DailyReferences()) {
    if (std::ranges::find(lacking, reference.text) != lacking.end()) continue;
    books[reference.book][{reference.chapter, reference.verse}] = "Words of " + reference.text + ".";
  }
  std::filesystem::create_directory(dir / "year");
  for (const auto& [book, verses] : books) {
    std::string usfm = "\\id " + std::string(Book(book).usfm) + "\n\\h " + std::string(Book(book).english) + "\n";
    int chapter = 0;
    for (const auto& [place, words] : verses) {
      if (place.first != chapter) usfm += "\\c " + std::to_string(chapter = place.first) + "\n\\p\n";
      usfm += "\\v " + std::to_string(place.second) + " " + words + "\n";
    }
    dir.Write("year/" + std::string(Book(book).usfm) + ".usfm", usfm);
  }
}

TEST(ImportUsfm, ProgressIsShownOnATerminalOnly) {
  qmtest::TempDir dir;
  const std::string import = ShellQuote(QM_DB_TOOL) + " import usfm " + ShellQuote(kUsfmFolder) + " " +
                             ShellQuote(dir / "t.gbd");
  // script(1) gives the tool a terminal of its own and copies what it shows.
  Result onTerminal = qmtest::RunCommand(dir, "/usr/bin/script", "-qec " + ShellQuote(import) + " /dev/null");
  ASSERT_EQ(onTerminal.status, 0) << onTerminal.err;
  EXPECT_NE(onTerminal.out.find("\rquillmere-db: reading 01-JHN.usfm (33%)\x1b[K"), std::string::npos)
      << onTerminal.out;
  EXPECT_NE(onTerminal.out.find("\r\x1b[K"), std::string::npos);  // and cleared at the end

  Result redirected = RunTool(dir, "import usfm " + ShellQuote(kUsfmFolder) + " " + ShellQuote(dir / "t.gbd"));
  ASSERT_EQ(redirected.status, 0);
  EXPECT_EQ(redirected.err.find("reading"), std::string::npos) << redirected.err;
}

TEST(ImportUsfm, DailyVersesNameWhatIsMissingAndSkipOnlyWhenAsked) {
  qmtest::TempDir dir;
  dir.Write("daily.gbd", "the old database");
  Result refused = RunTool(dir, "import usfm " + ShellQuote(kUsfmFolder) + " " + ShellQuote(dir / "daily.gbd") +
                                    " --daily");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("quillmere-db: " + kUsfmFolder + " lacks 363 of the 366 daily references: 2 Peter "
                             "3:8, John 1:1, Isaiah 43:19,"),
            std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find(" and 353 more; nothing was written"), std::string::npos) << refused.err;
  EXPECT_EQ(dir.Read("daily.gbd"), "the old database");

  const auto& year = DailyReferences();
  WriteDailyTranslation(dir, {year[2].text, year[100].text});
  const std::string folder = ShellQuote(dir / "year");
  refused = RunTool(dir, "import usfm " + folder + " " + ShellQuote(dir / "daily.gbd") + " --daily");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "quillmere-db: " + dir / "year" + " lacks 2 of the 366 daily references: " + year[2].text +
                             ", " + year[100].text +
                             "; nothing was written (--skip-missing gives their days the verse of the day before)\n");
  EXPECT_EQ(dir.Read("daily.gbd"), "the old database");

  Result r = RunTool(dir, "import usfm " + folder + " " + ShellQuote(dir / "daily.gbd") + " --daily --skip-missing");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "quillmere-db: warning: " + dir / "year" + " lacks 2 of the 366 daily references: " +
                       year[2].text + ", " + year[100].text + "; their days show the verse of the day before\n");
  std::string expected;
  for (size_t day = 0; day < year.size(); ++day) {
    const std::string& shown = year[day == 2 || day == 100 ? day - 1 : day].text;
    expected += std::to_string(day) + "\t(" + shown + ") Words of " + shown + ".\n";
  }
  EXPECT_EQ(Dump(dir, dir / "daily.gbd"), expected);
}

TEST(ImportUsfm, RefusalsSayWhyAndWriteNothing) {
  qmtest::TempDir dir;
  std::filesystem::create_directory(dir / "greek");
  dir.Write("greek/40-MAT.usfm", "\\id MAT\n\\h Mateo\n\\c 1\n\\v 1 Alfa \xCE\xB1.\n\\v 2 Omega \xCF\x89 y \xCE\xB1.\n\\v 3 Bien.\n");
  std::filesystem::create_directory(dir / "broken");
  dir.Write("broken/01-GEN.usfm", "\\id GEN\n\\c 1\n\\v 1 Latin-1 \xE9t\xE9\n");
  std::filesystem::create_directory(dir / "empty");
  struct Case {
    std::string arguments, err;
    int status;
  } cases[] = {
      {"import usfm " + ShellQuote(dir / "greek") + " " + ShellQuote(dir / "out.gbd"),
       "quillmere-db: " + dir / "greek" + ": 2 verses hold characters that Windows-1252, the code page of the "
       "format, does not have; 2 different, the first: U+03B1 \"\xCE\xB1\" (first in Mateo 1:1), U+03C9 "
       "\"\xCF\x89\" (first in Mateo 1:2). Nothing was written.\n", 1},
      {"import usfm " + ShellQuote(dir / "broken") + " " + ShellQuote(dir / "out.gbd"),
       "quillmere-db: " + dir / "broken/01-GEN.usfm" + ": line 3: not valid UTF-8\n", 1},
      {"import usfm " + ShellQuote(dir / "empty") + " " + ShellQuote(dir / "out.gbd"),
       "quillmere-db: " + dir / "empty" + ": no verse found in a .usfm or .sfm file\n", 1},
      {"import usfm " + ShellQuote(dir / "absent") + " " + ShellQuote(dir / "out.gbd"),
       "quillmere-db: " + dir / "absent" + ": cannot be read (No such file or directory)\n", 1},
  };
  for (const auto& c : cases) {
    Result r = RunTool(dir, c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments;
    EXPECT_EQ(r.err, c.err) << c.arguments;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.gbd")) << c.arguments;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.gbd.part")) << c.arguments;
  }
  for (const char* usage : {"import", "import tar x y", "import usfm onlyone", "import usfm a b --list",
                            "import sword m o --skip-missing", "import sword --list extra", "import usfm a b --bogus"}) {
    Result r = RunTool(dir, usage);
    EXPECT_EQ(r.status, 2) << usage;
    EXPECT_EQ(r.err.rfind("Usage: quillmere-db import sword MODULE OUT [--daily", 0), 0u) << usage;
  }
  Result help = RunTool(dir, "import --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--skip-missing"), std::string::npos);
}

// The files of a folder are read within the builder's limit, each and all
// together, by their sizes before their bytes: a sparse file of gigabytes
// is refused at once with a sentence, not read.
TEST(ImportUsfm, FilesLargerThanASourceMayBeAreRefusedUnread) {
  qmtest::TempDir dir;
  const auto sparse = [&dir](const std::string& name, const std::string& start, std::uintmax_t size) {
    dir.Write(name, start);
    std::filesystem::resize_file(dir / name, size);
  };
  std::filesystem::create_directory(dir / "huge");
  sparse("huge/01-GEN.usfm", "\\id GEN\n\\c 1\n\\v 1 In the beginning.\n", std::uintmax_t{3} << 30);
  std::filesystem::create_directory(dir / "together");
  sparse("together/01-GEN.usfm", "\\id GEN\n\\h Genesis\n\\c 1\n\\v 1 In the beginning.\n\\rem ", std::uintmax_t{40} << 20);
  sparse("together/02-EXO.usfm", "\\id EXO\n\\h Exodus\n\\c 1\n\\v 1 These are the names.\n\\rem ", std::uintmax_t{40} << 20);
  struct Case {
    std::string folder, err;
  } cases[] = {
      {"huge", "quillmere-db: " + dir / "huge/01-GEN.usfm" + ": is larger than 64 MiB, the most a source may be\n"},
      {"together", "quillmere-db: " + dir / "together" + ": the .usfm and .sfm files hold more than 64 MiB in all, "
                   "the most a source may be (reading 02-EXO.usfm)\n"},
  };
  for (const auto& c : cases) {
    Result r = RunTool(dir, "import usfm " + ShellQuote(dir / c.folder) + " " + ShellQuote(dir / "out.gbd"));
    EXPECT_EQ(r.status, 1) << c.folder;
    EXPECT_EQ(r.err, c.err) << c.folder;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.gbd")) << c.folder;
  }
}

// Faults of the text as a probe found them, each in a folder of its own:
// every message names the file and line (or the verse) it comes from.
TEST(ImportUsfm, FaultsOfTheTextAreNamedByFileAndLine) {
  qmtest::TempDir dir;
  struct Case {
    std::string text;  // of 01-GEN.usfm
    int status;
    std::string err;   // all of standard error; of a refusal, the line that names the fault
    std::string dump;  // of what was written
  } cases[] = {
      {"\\id GEN\r\\h Genesis\r\\c 1\r\\v 1 In the beginning.\r\\v 2 The earth.\r", 0, "",
       "0\t(Genesis 1:1) In the beginning.\n1\t(Genesis 1:2) The earth.\n"},
      {"\\id GEN\n\\h Genesis\n\\c 1234567\n\\v 1 Lost.\n\\c 1\n\\v 1 Kept.\n", 0,
       "quillmere-db: warning: 01-GEN.usfm: line 3: \\c \"1234567\" is not a chapter number (1 to 999); the verses "
       "up to the next \\c were dropped\n",
       "0\t(Genesis 1:1) Kept.\n"},
      {"\\id GEN\n\\h Genesis\n\\c 1\n\\v 1 He \\qt-s |who=\"x\" said.\n\\v 1 Again.\n", 0,
       "quillmere-db: warning: 01-GEN.usfm: line 4: \\qt-s is not closed by \\*; its attributes were dropped\n"
       "quillmere-db: warning: 01-GEN.usfm: line 5: \\v \"1\" repeats verse 1:1 of line 4; the repeat was dropped\n",
       "0\t(Genesis 1:1) He said.\n"},
      // A repetitive verse is named by its file and line, not by a line of
      // the list the tool made of the verses ("line 2").
      {"\\id GEN\n\\h Genesis\n\\c 1\n\\v 1 Fine words.\n\\v 2 " + std::string(4000, 'a') + "\n", 1,
       ": 01-GEN.usfm line 5 (Genesis 1:2): the verse alone compresses ", ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string folder = "case" + std::to_string(n++);
    std::filesystem::create_directory(dir / folder);
    dir.Write(folder + "/01-GEN.usfm", c.text);
    const std::string out = dir / (folder + ".gbd");
    Result r = RunTool(dir, "import usfm " + ShellQuote(dir / folder) + " " + ShellQuote(out));
    EXPECT_EQ(r.status, c.status) << folder << ": " << r.err;
    if (c.status == 0) {
      EXPECT_EQ(r.err, c.err) << folder;
      EXPECT_EQ(Dump(dir, out), c.dump) << folder;
    } else {
      EXPECT_NE(r.err.find("quillmere-db: " + dir / folder + c.err), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find(": line "), std::string::npos) << r.err;
      EXPECT_FALSE(std::filesystem::exists(out)) << folder;
    }
  }
}

// Names and ids from a translation reach the terminal with their control
// characters shown, never carried out: an escape sequence in a file name
// or an \id, a bell in a book name.
TEST(ImportUsfm, ControlCharactersOfTheTextAreShownNotCarriedOut) {
  qmtest::TempDir dir;
  std::filesystem::create_directory(dir / "odd");
  dir.Write("odd/\x1B[31mred.usfm", "\\id X\x1B]0;title\x07\n\\c 1\n\\v 1 Words.\n");
  dir.Write("odd/01-GEN.usfm", "\\id GEN\n\\h Gen\x07" "esis\n\\c 1\n\\v 1 Words \\zz\x1B[2J here.\n");
  Result r = RunTool(dir, "import usfm " + ShellQuote(dir / "odd") + " " + ShellQuote(dir / "out.gbd"));
  for (const char control : {'\x1B', '\x07'}) EXPECT_EQ(r.err.find(control), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\xE2\x90\x9B[31mred.usfm: \\id X\xE2\x90\x9B]0;title\xE2\x90\x87 is not a book of the Bible"),
            std::string::npos)
      << r.err;
}

// How a module's verses are stored: plainly, or in compressed blocks (as
// Debian's are), which the importer reads from the files itself.
enum class Storage { kRaw, kCompressedBooks, kCompressedChapters };

// A SWORD module of a few verses, written with the library itself, in the
// OSIS markup the Debian modules use.
class SmallSwordModule : public ::testing::TestWithParam<Storage> {
 protected:
  void SetUp() override {
    const bool raw = GetParam() == Storage::kRaw;
    const bool books = GetParam() == Storage::kCompressedBooks;
    data_ = raw ? "modules/texts/rawtext/qmprueba/" : "modules/texts/ztext/qmprueba/";
    const std::string& data = data_;
    std::filesystem::create_directories(dir_ / "mods.d");
    std::filesystem::create_directories(dir_ / data);
    ASSERT_EQ(raw ? sword::RawText::createModule((dir_ / data).c_str())
                  : sword::zText::createModule((dir_ / data).c_str(), books ? BOOKBLOCKS : CHAPTERBLOCKS),
              0);
    driver_ = raw ? "RawText" : std::string("zText\nCompressType=ZIP\nBlockType=") + (books ? "BOOK" : "CHAPTER");
    const std::string& driver = driver_;
    dir_.Write("mods.d/qmprueba.conf",
               "[QMPrueba]\nDataPath=./" + data + "\nModDrv=" + driver + "\nSourceType=OSIS\nEncoding=UTF-8\n"
               "Lang=es\nVersification=KJV\nDescription=Una Biblia de prueba\n"
               "GlobalOptionFilter=OSISStrongs\nGlobalOptionFilter=OSISFootnotes\nGlobalOptionFilter=OSISHeadings\n");
    sword::SWMgr manager(dir_.path().c_str());
    sword::SWModule* module = manager.getModule("QMPrueba");
    ASSERT_NE(module, nullptr);
    const std::pair<const char*, const char*> entries[] = {
        {"Gen 1:1", "<title type=\"section\">La creaci\xC3\xB3n</title><w lemma=\"strong:H7225\">En el "
                    "principio</w> cri\xC3\xB3<note placement=\"foot\">Una nota.</note><w lemma=\"strong:H0430\">"
                    "Dios</w> los cielos y la tierra."},
        {"Gen 1:3", "Y dijo <w lemma=\"strong:H0430 H0433\">Dios</w>: Sea la luz:"},
        {"Ps 23:1", "<title canonical=\"true\" type=\"psalm\">Salmo de David.</title> <l/>"
                    "<divineName>Jehov\xC3\xA1</divineName> es mi pastor; nada me faltar\xC3\xA1."},
        {"John 3:16", "Porque de tal manera am\xC3\xB3 Dios al mundo,"},
        {"John 3:18", "<note placement=\"foot\"><reference type=\"annotateRef\">3:18 </reference>Este vers"
                      "\xC3\xAD" "culo est\xC3\xA1 en 3:16.</note>"},
        // The last verse stored before Revelation 1:1-2, one entry of a
        // note alone (so no words): no verse of another book is joined to
        // Jude 1:1.
        {"Jude 1:1", "Judas, siervo de Jesucristo."},
        {"Rev 1:1", "<note placement=\"foot\">Solo una nota.</note>"},
        {"Rev 22:21", "La gracia sea con todos. Am\xC3\xA9n. <div eID=\"b1\" osisID=\"Rev\" type=\"book\"/>"
                      "<div type=\"glossary\"/>Glosario: no es un vers\xC3\xAD" "culo."},
    };
    for (const auto& [reference, text] : entries) {
      module->setKey(reference);
      module->setEntry(text);
    }
    // John 3:17 shares its entry with John 3:16: one verse "3:16-17".
    module->setKey("John 3:17");
    sword::VerseKey source("John 3:16");
    module->linkEntry(&source);
    module->setKey("Rev 1:2");
    sword::VerseKey revelation("Rev 1:1");
    module->linkEntry(&revelation);
  }

  qmtest::TempDir dir_;
  std::string data_, driver_;  // the module's folder and its driver's settings
};

TEST_P(SmallSwordModule, IsListedAndImportedWithItsOwnBookNamesAndWithoutMarkup) {
  // A second module of the same text whose description would retitle the
  // terminal and ring its bell.
  dir_.Write("mods.d/qmraro.conf", "[QMRaro]\nDataPath=./" + data_ + "\nModDrv=" + driver_ + "\n"
                                   "SourceType=OSIS\nLang=es\nDescription=Raro\x1B]0;title\x07 de prueba\n");
  Result list = RunTool(dir_, "import sword --list", dir_.path());
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("QMPrueba\tes\tUna Biblia de prueba\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("QMRaro\tes\tRaro\xE2\x90\x9B]0;title\xE2\x90\x87 de prueba\n"), std::string::npos)
      << list.out;
  // SWORD_PATH is read instead of the system's modules, as the manual says:
  // only the two modules of the test are listed, whatever is installed.
  EXPECT_EQ(std::ranges::count(list.out, '\n'), 2) << list.out;

  Result r = RunTool(dir_, "import sword QMPrueba " + ShellQuote(dir_ / "prueba.gbd"), dir_.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("quillmere-db: warning: Juan 3:18 is empty in the module and was left out; its note "
                       "says: Este vers\xC3\xAD" "culo est\xC3\xA1 en 3:16.\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(" empty verses of the module were left out: G\xC3\xA9nesis 1:2, G\xC3\xA9nesis 1:4,"),
            std::string::npos);
  EXPECT_EQ(Dump(dir_, dir_ / "prueba.gbd"),
            "0\t(G\xC3\xA9nesis 1:1) En el principio cri\xC3\xB3 Dios los cielos y la tierra.\n"
            "1\t(G\xC3\xA9nesis 1:3) Y dijo Dios: Sea la luz:\n"
            "2\t(Salmos 23:1) JEHOV\xC3\x81 es mi pastor; nada me faltar\xC3\xA1.\n"
            "3\t(Juan 3:16-17) Porque de tal manera am\xC3\xB3 Dios al mundo,\n"
            "4\t(Judas 1:1) Judas, siervo de Jesucristo.\n"
            "5\t(Apocalipsis 22:21) La gracia sea con todos. Am\xC3\xA9n.\n");

  // --progress: lines for a program to read, the thousandths read growing
  // from the first book on, then the tool's own line; the same database.
  Result told = RunTool(dir_, "import sword QMPrueba " + ShellQuote(dir_ / "told.gbd") + " --progress", dir_.path());
  ASSERT_EQ(told.status, 0) << told.err;
  std::vector<int> thousandths;
  std::string other;
  std::istringstream lines(told.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("progress ")) {
      thousandths.push_back(std::stoi(line.substr(9)));
    } else {
      other += line + "\n";
    }
  }
  ASSERT_GE(thousandths.size(), 2u) << told.out;
  EXPECT_EQ(thousandths.front(), 0);
  EXPECT_TRUE(std::ranges::is_sorted(thousandths) && thousandths.back() <= 1000) << told.out;
  EXPECT_EQ(other.rfind(dir_ / "told.gbd" + ": 6 verses, ", 0), 0u) << other;
  EXPECT_EQ(Dump(dir_, dir_ / "told.gbd"), Dump(dir_, dir_ / "prueba.gbd"));

  Result missing = RunTool(dir_, "import sword NoSuchBible " + ShellQuote(dir_ / "x.gbd"), dir_.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "quillmere-db: no SWORD module \"NoSuchBible\" is installed (quillmere-db import sword "
                         "--list shows them)\n");
}

TEST_P(SmallSwordModule, DailyVersesAreLookedUpInTheModule) {
  Result r = RunTool(dir_, "import sword QMPrueba " + ShellQuote(dir_ / "d.gbd") + " --daily", dir_.path());
  EXPECT_EQ(r.status, 1);
  // Only the empty verses among the days are named: not John 3:18 and its
  // note, nor the thousands of other empty verses of the versification.
  EXPECT_NE(r.err.find("quillmere-db: warning: 361 empty verses of the module were left out: G\xC3\xA9nesis 1:16, G\xC3\xA9nesis "
                       "1:31, "),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("Juan 3:18"), std::string::npos) << r.err;
  // Genesis 1:1, Genesis 1:3, Psalm 23:1, John 3:16 and (in the range 3:16-17) John 3:17 are there.
  EXPECT_NE(r.err.find("quillmere-db: SWORD module QMPrueba lacks 361 of the 366 daily references: 2 Peter 3:8, "
                       "John 1:1, Isaiah 43:19,"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "d.gbd"));
}

INSTANTIATE_TEST_SUITE_P(Storages, SmallSwordModule,
                         ::testing::Values(Storage::kRaw, Storage::kCompressedBooks, Storage::kCompressedChapters),
                         [](const auto& info) {
                           switch (info.param) {
                             case Storage::kRaw: return "Raw";
                             case Storage::kCompressedBooks: return "CompressedBooks";
                             default: return "CompressedChapters";
                           }
                         });

}  // namespace
