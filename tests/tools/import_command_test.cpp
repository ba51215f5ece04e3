// quillmere-db import driven as a person would: the real executable, a USFM
// folder written for the tests and a small SWORD module made here with the
// SWORD library.
#include <gtest/gtest.h>
#include <rawtext.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_command.h"
#include "tools/quillmere-db/book_table.h"
#include "tools/quillmere-db/daily_references.h"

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
            "quillmere-db: warning: 02-GEN.usfm: line 28: unknown marker \\zq dropped\n"
            "quillmere-db: warning: 02-GEN.usfm: line 35: unknown marker \\zpara dropped\n");
  EXPECT_EQ(Dump(dir, dir / "fixture.gbd"),
            "0\t(G\xC3\xA9nesis 1:1) En el principio cre\xC3\xB3 Dios los cielos y la tierra.\n"
            "1\t(G\xC3\xA9nesis 1:2) Y la tierra estaba desordenada y vac\xC3\xAD" "a, y las tinieblas sobre la faz "
            "del abismo.\n"
            "2\t(G\xC3\xA9nesis 1:3-4) Y dijo Dios: Sea la luz; y fue la luz. Y vio Dios que la luz era buena.\n"
            "3\t(G\xC3\xA9nesis 1:5) Llam\xC3\xB3 Dios a la luz D\xC3\xAD" "a, y a las tinieblas llam\xC3\xB3 Noche.\n"
            "4\t(G\xC3\xA9nesis 2:1) Se\xC3\xB1or, tu nombre es grande.\n"
            "5\t(G\xC3\xA9nesis 2:3) Texto con anidado y fin. Selah\n"
            "6\t(G\xC3\xA9nesis 2:4) Palabras citadas aqu\xC3\xAD mismo. Un marcador desconocido de p\xC3\xA1rrafo.\n"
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
    EXPECT_EQ(r.err.rfind("Usage: quillmere-db import sword MODULE OUT.gbd", 0), 0u) << usage;
  }
  Result help = RunTool(dir, "import --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--skip-missing"), std::string::npos);
}

// A SWORD module of a few verses, written with the library itself, in the
// OSIS markup the Debian modules use.
class SmallSwordModule : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string data = "modules/texts/rawtext/qmprueba/";
    std::filesystem::create_directories(dir_ / "mods.d");
    std::filesystem::create_directories(dir_ / data);
    ASSERT_EQ(sword::RawText::createModule((dir_ / data).c_str()), 0);
    dir_.Write("mods.d/qmprueba.conf",
               "[QMPrueba]\nDataPath=./" + data + "\nModDrv=RawText\nSourceType=OSIS\nEncoding=UTF-8\n"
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
  }

  qmtest::TempDir dir_;
};

TEST_F(SmallSwordModule, IsListedAndImportedWithItsOwnBookNamesAndWithoutMarkup) {
  Result list = RunTool(dir_, "import sword --list", dir_.path());
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("QMPrueba\tes\tUna Biblia de prueba\n"), std::string::npos) << list.out;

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
            "4\t(Apocalipsis 22:21) La gracia sea con todos. Am\xC3\xA9n.\n");

  Result missing = RunTool(dir_, "import sword NoSuchBible " + ShellQuote(dir_ / "x.gbd"), dir_.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "quillmere-db: no SWORD module \"NoSuchBible\" is installed (quillmere-db import sword "
                         "--list shows them)\n");
}

TEST_F(SmallSwordModule, DailyVersesAreLookedUpInTheModule) {
  Result r = RunTool(dir_, "import sword QMPrueba " + ShellQuote(dir_ / "d.gbd") + " --daily", dir_.path());
  EXPECT_EQ(r.status, 1);
  // Genesis 1:1, Genesis 1:3, Psalm 23:1, John 3:16 and (in the range 3:16-17) John 3:17 are there.
  EXPECT_NE(r.err.find("quillmere-db: SWORD module QMPrueba lacks 361 of the 366 daily references: 2 Peter 3:8, "
                       "John 1:1, Isaiah 43:19,"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "d.gbd"));
}

}  // namespace
