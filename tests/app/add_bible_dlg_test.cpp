// "Add Bible...": the SWORD modules installed (here a scratch SWORD folder
// holding the machine's modules), one imported into the user's folder with
// the progress bar moving and then read, a cancel that leaves nothing, a
// failure told in the importer's words, and no module at all.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/add_bible_dlg.h"
#include "platform/ui/window/theme.h"
#include "res/resource.h"
#include "tests/app/reader_test_support.h"

using reader_test::ActiveWindowText;
using reader_test::ReaderTest;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSwordModules = "/usr/share/sword/modules";

class AddBibleTest : public ReaderTest {
 protected:
  // HOME, XDG_DATA_HOME and SWORD_PATH point into the scratch folder. New databases then land
  // under data/quillmere/databases, and SWORD sees only the mods.d these tests fill.
  void SetUp() override {
    ReaderTest::SetUp();
    fs::create_directories(dir_ / "home");
    fs::create_directories(dir_ / "sword" / "mods.d");
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    ::setenv("SWORD_PATH", (dir_ / "sword").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("SWORD_PATH");
    ::unsetenv("XDG_DATA_HOME");
    ReaderTest::TearDown();
  }
  // The scratch SWORD folder holds these of the machine's modules.
  void Install(const std::vector<std::string>& confs) {
    // modules is a symlink to the machine's module data, so the copied .conf files alone decide
    // which modules are visible, and no texts are copied. Install can run only once per test,
    // since create_directory_symlink throws when the link already exists.
    fs::create_directory_symlink(kSwordModules, dir_ / "sword" / "modules");
    for (const std::string& conf : confs)
      fs::copy_file(fs::path("/usr/share/sword/mods.d") / conf, dir_ / "sword" / "mods.d" / conf);
  }
  // Writes a hand-made .conf for a module whose data need not exist on the machine.
  void InstallConf(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "sword" / "mods.d" / name) << text;
  }
  fs::path Databases() const { return dir_ / "data" / "quillmere" / "databases"; }
  std::vector<std::string> FilesInDatabases() const {
    std::vector<std::string> names;
    if (fs::exists(Databases()))
      for (const auto& entry : fs::directory_iterator(Databases())) names.push_back(entry.path().filename());
    return names;
  }
  // The add dialog is found as the active window. dynamic_cast gives null while another window,
  // such as a message box or the reader itself, is active.
  static CAddBibleDlg* Open() { return dynamic_cast<CAddBibleDlg*>(CWnd::GetActiveWindow()); }
  // Tests wait for this after opening and after a cancel before reading controls. Any Work other
  // than kNone means the dialog is still busy.
  static bool Idle(CAddBibleDlg* add) { return add != nullptr && add->m_work == CAddBibleDlg::Work::kNone; }
  static std::u16string TextOf(CAddBibleDlg* add, int id) {
    CString text;
    add->GetDlgItemText(id, text);
    return text.str();
  }
  static bool Shown(CAddBibleDlg* add, int id) { return add->GetDlgItem(id)->IsWindowVisible(); }
  // The centre is in screen coordinates, since it comes from GetWindowRect; TapWhere taps at that
  // point.
  static POINT Centre(CAddBibleDlg* add, int id) {
    CRect r;
    add->GetDlgItem(id)->GetWindowRect(&r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // The rows of the module list: name, language, description.
  static std::vector<std::u16string> Rows(CAddBibleDlg* add) {
    std::vector<std::u16string> rows;
    // Each description is cut to its first 24 characters, e.g. "World English Bible with", so rows
    // compare without the full module text.
    for (int i = 0; i < add->m_listModules.GetItemCount(); ++i)
      rows.push_back((add->m_listModules.GetItemText(i, 0) + u"|" + add->m_listModules.GetItemText(i, 1) + u"|" +
                      add->m_listModules.GetItemText(i, 2).Left(24))
                         .str());
    return rows;
  }
};

TEST(AddBibleNames, ModuleListNamesAndTheImportersWords) {
  EXPECT_EQ(DatabaseNameForModule("engKJV2006eb", FALSE), CString(u"engkjv2006eb"));
  // Asking for the daily form appends -daily to the lowercased module name.
  EXPECT_EQ(DatabaseNameForModule("engKJV2006eb", TRUE), CString(u"engkjv2006eb-daily"));
  // Cut to 29 characters with room kept for "-daily".
  EXPECT_EQ(DatabaseNameForModule("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", TRUE),
            CString(u"abcdefghijklmnopqrstuvw-daily"));
  // Without -daily the name keeps its first 29 lowercased characters. With it (above), 23 letters
  // plus the 6 of -daily make the same 29.
  EXPECT_EQ(DatabaseNameForModule("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", FALSE).GetLength(), 29);

  // Lines with no tab, or with an empty name before the first tab, are dropped, leaving 2 modules.
  // Tabs after the third field stay in the description, so "Tab\tde\tA\tB" gives "A\tB".
  const auto modules = ParseModuleList({"KJV\ten\tKing James", "no tabs", "\ten\tno name", "Tab\tde\tA\tB"});
  ASSERT_EQ(modules.size(), 2u);
  EXPECT_EQ(modules[0].name + "/" + modules[0].language + "/" + modules[0].description, "KJV/en/King James");
  EXPECT_EQ(modules[1].description, "A\tB");

  struct Case {
    std::string errorOutput;
    std::u16string words;
  };
  // Reading the cases: the quillmere-db: prefix is removed and warnings follow the other lines. At
  // most 8 lines are kept, then "...". Text beyond 360 bytes is cut with "..." appended. The last
  // case has 359 x plus a 2-byte é, 361 bytes in all. The cut falls back to 359 rather than split
  // é, which is why it ends there despite being only 360 characters.
  const Case cases[] = {
      {"quillmere-db: warning: x\nquillmere-db: it failed\nquillmere-db: warning: y", u"it failed\nwarning: x\nwarning: y"},
      {"", u""},
      {"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n", u"a\nb\nc\nd\ne\nf\ng\nh\n..."},
      {std::string(500, 'x') + "\n", std::u16string(360, u'x') + u"..."},
      // A cut never splits a character.
      {std::string(359, 'x') + "\xC3\xA9\n", std::u16string(359, u'x') + u"..."},
  };
  for (const Case& c : cases) EXPECT_EQ(ImporterWords(c.errorOutput).str(), c.words) << c.errorOutput;
}

TEST_F(AddBibleTest, ListsTheModulesWithLanguageAndDescriptionAndMarksThoseAdded) {
  Install({"engKJV2006eb.conf", "engWEB2015eb.conf"});
  fs::create_directories(Databases());
  // Only a database under the -daily name exists for WEB. That is enough for its row to carry the
  // ✓ mark, even though the Daily box is not ticked on opening.
  std::ofstream(Databases() / "engweb2015eb-daily.gbd") << "added before";
  CReaderDlg dlg;
  CAddBibleDlg* add = nullptr;
  driver_.Command(ID_ADD_BIBLE)
      .WaitUntil([&] { return Idle(add = Open()); })
      .Then([&] {
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(Rows(add), (std::vector<std::u16string>{u"engKJV2006eb|en|King James Version",
                                                          u"\u2713 engWEB2015eb|en|World English Bible with"}));
        EXPECT_FALSE(Shown(add, IDC_ADD_NONE));
        // The first module is selected on opening, so the name field shows its plain database
        // name.
        EXPECT_EQ(TextOf(add, IDC_ADD_NAME), u"engkjv2006eb");
        EXPECT_TRUE(add->GetDlgItem(IDC_ADD)->IsWindowEnabled());
        // Stop is disabled while no import runs.
        EXPECT_FALSE(add->GetDlgItem(IDC_ADD_STOP)->IsWindowEnabled());
      })
      .TapWhere([&] { return Centre(add, IDC_ADD_DAILY); })
      .Then([&] { EXPECT_EQ(TextOf(add, IDC_ADD_NAME), u"engkjv2006eb-daily"); })
      .Key(VK_TAB)  // to the name, then the list by Shift+Tab
      .Then([&] { add->m_listModules.SetFocus(); })
      .Key(VK_DOWN)
      .Then([&] {
        // Moving down the list keeps the Daily choice, so the second module's name also ends in
        // -daily. Its about text says it was added already.
        EXPECT_EQ(TextOf(add, IDC_ADD_NAME), u"engweb2015eb-daily");
        EXPECT_NE(TextOf(add, IDC_ADD_ABOUT).find(u"(added)"), std::u16string::npos);
      });
  dlg.DoModal();
}

// A verse a day of the KJV module: the bar moves with the reading, the
// database lands in the user's folder, "Read it now?" switches to it.
TEST_F(AddBibleTest, AddsAModuleWithTheProgressBarMovingThenReadsIt) {
  Install({"engKJV2006eb.conf"});
  CReaderDlg dlg;
  CAddBibleDlg* add = nullptr;
  std::vector<int> positions;
  int barShownFilled = 0;
  driver_.Command(ID_ADD_BIBLE)
      .WaitUntil([&] { return Idle(add = Open()); })
      .TapWhere([&] { return Centre(add, IDC_ADD_DAILY); })
      .TapWhere([&] { return Centre(add, IDC_ADD); })
      .WaitUntil([&] {
        // Polling ends once another window becomes active, which is the "Read it now?" question
        // after the import.
        if (CWnd::GetActiveWindow() != add) return true;  // "Read it now?"
        const int position = static_cast<int>(add->SendDlgItemMessage(IDC_ADD_PROGRESS, PBM_GETPOS));
        // Only changes of position are recorded. Three or more entries mean the bar passed through
        // intermediate values, and is_sorted below checks it never went back.
        if (positions.empty() || positions.back() != position) positions.push_back(position);
        CRect bar;
        add->GetDlgItem(IDC_ADD_PROGRESS)->GetWindowRect(&bar);
        // A pixel 3 in from the bar's top-left corner in the theme's highlight colour shows the
        // filled part is actually drawn, not only that the position was set.
        if (position > 0 && qm::ColorFromPixel(driver_.Pixel(bar.left + 3, bar.top + 3)) == qm::theme::kHighlight)
          ++barShownFilled;
        return false;
      })
      .Then([&] {
        EXPECT_NE(ActiveWindowText().find(u"engkjv2006eb-daily was added to your Bibles. Read it now?"),
                  std::u16string::npos);
      })
      .Command(IDYES)
      .Then([&] {
        // Answering Yes switches the reader to the new database.
        EXPECT_EQ(dlg.m_strDBName, CString(u"engkjv2006eb-daily"));
        EXPECT_EQ(dlg.GetVerseCount(), 366);
      });
  dlg.DoModal();
  ASSERT_GE(positions.size(), 3u) << "the bar did not move";
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  EXPECT_GT(barShownFilled, 0);
  // The exact listing shows that only the finished database remains in the user's folder, with no
  // temporary file beside it.
  EXPECT_EQ(FilesInDatabases(), (std::vector<std::string>{"engkjv2006eb-daily.gbd"}));
}

TEST_F(AddBibleTest, CancelStopsTheImportAndLeavesNothing) {
  Install({"engKJV2006eb.conf"});
  CReaderDlg dlg;
  CAddBibleDlg* add = nullptr;
  driver_.Command(ID_ADD_BIBLE)
      .WaitUntil([&] { return Idle(add = Open()); })
      .TapWhere([&] { return Centre(add, IDC_ADD); })
      .WaitUntil([&] { return add->m_nProgress >= 0; })  // it reads
      .Then([&] { EXPECT_TRUE(add->GetDlgItem(IDC_ADD_STOP)->IsWindowEnabled()); })
      .TapWhere([&] { return Centre(add, IDC_ADD_STOP); })
      .WaitUntil([&] { return Idle(add); })
      .Then([&] {
        // A cancel shows no message box, so the add dialog stays active.
        EXPECT_EQ(CWnd::GetActiveWindow(), add) << "no message after a cancel";
        EXPECT_EQ(TextOf(add, IDC_ADD_STATUS), u"Cancelled; nothing was added.");
        // The bar returns to 0 and Add is enabled again, so another import can start at once.
        EXPECT_EQ(add->SendDlgItemMessage(IDC_ADD_PROGRESS, PBM_GETPOS), 0);
        EXPECT_TRUE(add->GetDlgItem(IDC_ADD)->IsWindowEnabled());
      });
  dlg.DoModal();
  // The user's folder holds nothing after a cancel, and the reader keeps niv, the database it had.
  EXPECT_EQ(FilesInDatabases(), std::vector<std::string>{});
  EXPECT_EQ(dlg.m_strDBName, CString(u"niv"));
}

// A module whose text is missing: the importer's words in a box, nothing
// left behind; the name refused before any work.
TEST_F(AddBibleTest, AFailureIsToldInTheImportersWordsAndABadNameIsRefused) {
  // Only the symlink is made. The hand-written conf below points at a data path holding no text.
  Install({});
  InstallConf("qmbroken.conf",
              "[QMBroken]\nDataPath=./modules/texts/ztext/qmbroken/\nModDrv=zText\nLang=en\n"
              "Description=A module whose text is missing\nVersification=KJV\n");
  CReaderDlg dlg;
  CAddBibleDlg* add = nullptr;
  std::u16string told;
  driver_.Command(ID_ADD_BIBLE)
      .WaitUntil([&] { return Idle(add = Open()); })
      .Then([&] { add->SetDlgItemText(IDC_ADD_NAME, u"a/b"); })
      .TapWhere([&] { return Centre(add, IDC_ADD); })
      .Then([&] {
        // A name containing / is refused by a message before any work starts, so the dialog is
        // still idle after it.
        EXPECT_NE(ActiveWindowText().find(u"\"a/b\" cannot be the name of a database"), std::u16string::npos);
        EXPECT_TRUE(Idle(add));
      })
      .Command(IDOK)
      .Then([&] { add->SetDlgItemText(IDC_ADD_NAME, u"broken"); })
      .TapWhere([&] { return Centre(add, IDC_ADD); })
      .WaitUntil([&] { return CWnd::GetActiveWindow() != add; })
      .Then([&] { told = ActiveWindowText(); })
      .Command(IDOK)
      .Then([&] { EXPECT_EQ(TextOf(add, IDC_ADD_STATUS), u"broken was not added."); });
  dlg.DoModal();
  // The box carries the importer's words, which name the module. The tool's quillmere-db: prefix
  // is gone, as ImporterWords does above.
  EXPECT_NE(told.find(u"QMBroken"), std::u16string::npos) << CString(told.c_str()).ToUtf8();
  EXPECT_EQ(told.find(u"quillmere-db:"), std::u16string::npos);
  // A failed import leaves no file in the user's folder.
  EXPECT_EQ(FilesInDatabases(), std::vector<std::string>{});
}

TEST_F(AddBibleTest, WithoutAModuleTheDialogSaysHowToGetOne) {
  // A folder of modules that holds no Bible (a commentary only).
  InstallConf("notes.conf", "[QMNotes]\nDataPath=./modules/comments/rawcom/qmnotes/\nModDrv=RawCom\nLang=en\n");
  CReaderDlg dlg;
  CAddBibleDlg* add = nullptr;
  driver_.Command(ID_ADD_BIBLE).WaitUntil([&] { return Idle(add = Open()); }).Then([&] {
    // A folder holding only a commentary counts as no Bible module, so the explanatory text
    // replaces the module list.
    EXPECT_TRUE(Shown(add, IDC_ADD_NONE));
    EXPECT_FALSE(Shown(add, IDC_ADD_MODULES));
    const std::u16string text = TextOf(add, IDC_ADD_NONE);
    EXPECT_NE(text.find(u"No SWORD Bible module is installed"), std::u16string::npos) << CString(text.c_str()).ToUtf8();
    // The message mentions the sword-text- prefix.
    EXPECT_NE(text.find(u"sword-text-"), std::u16string::npos);
    // With nothing to import, Add stays disabled.
    EXPECT_FALSE(add->GetDlgItem(IDC_ADD)->IsWindowEnabled());
  });
  dlg.DoModal();
}

}  // namespace
