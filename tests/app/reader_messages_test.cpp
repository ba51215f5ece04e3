// What the main window says rather than failing in silence: a database
// chosen that cannot be opened, a settings file that cannot be understood;
// and random order drawing other verses at every start.
#include <fstream>
#include <string>
#include <vector>

#include "db/catalogue.h"
#include "options/db_page.h"
#include "res/resource.h"
#include "tests/app/fixture_databases.h"
#include "tests/app/reader_test_support.h"

using reader_test::ActiveWindowCaption;
using reader_test::ActiveWindowText;
using reader_test::OpenDatabasePage;
using reader_test::ReaderTest;

namespace {

std::string Utf8(const std::u16string& text) { return CString(text.c_str()).ToUtf8(); }

}  // namespace

// A database chosen through "Options..." or "Select Bible" that cannot be
// opened (damaged, empty, gone): a message names the file and why, and the
// main window stays at the verse of the database it had.
TEST_F(ReaderTest, ADatabaseChosenThatCannotBeOpenedIsNamedAndTheReaderStays) {
  struct Case {
    const char* chosen;
    UINT command;
    const char* reason;  // null: whatever the file's fault is, said
  };
  const Case cases[] = {
      {fixtures::kDamagedName, ID_OPTIONS, nullptr},
      {fixtures::kDamagedName, ID_SELECT_BIBLE, nullptr},
      {"zEmpty", ID_SELECT_BIBLE, "the file is shorter than its 8-byte header"},
      {"gone", ID_OPTIONS, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chosen) + (c.command == ID_OPTIONS ? " from Options" : " from Select Bible"));
    Store([](ReaderSettings& s) {
      s.m_strDBName = u"short";
      s.m_nVerseIndex = 42;
    });
    CReaderDlg dlg;
    std::u16string caption, text;
    driver_.Command(c.command).Then([&] {
      CDBPage* page = OpenDatabasePage();
      ASSERT_NE(page, nullptr);
      page->m_strDBName = CString::FromUtf8(c.chosen);  // as the user's choice leaves it
    });
    if (c.command == ID_OPTIONS) driver_.Command(IDOK); else driver_.TapMenuBarButton(2);
    driver_.Then([&] {
          caption = ActiveWindowCaption();
          text = ActiveWindowText();
        })
        .Command(IDOK);  // the message's OK
    dlg.DoModal();
    EXPECT_EQ(caption, u"Database");
    const std::u16string said = u"The verse database " + CString::FromUtf8(c.chosen).str() + u".gbd could not be opened: ";
    EXPECT_EQ(text.rfind(said, 0), 0u) << Utf8(text);
    if (c.reason) {
      EXPECT_NE(text.find(CString::FromUtf8(c.reason).str()), std::u16string::npos) << Utf8(text);
    }
    EXPECT_GT(text.size(), said.size() + 2) << Utf8(text);
    EXPECT_EQ(dlg.m_strDBName, CString(u"short"));
    EXPECT_EQ(dlg.GetVerseCount(), fixtures::kShortCount);
    EXPECT_EQ(dlg.m_nVerseIndex, 42);
  }
}

// A settings file that cannot be understood: the window says once that the
// defaults are used and where the old file will be kept; stderr says it
// once; "ok" keeps the old file there, byte for byte, and stores anew.
TEST_F(ReaderTest, ASettingsFileNotUnderstoodIsSaidOnceInTheWindow) {
  const std::string registry = (dir_ / "registry.reg").string();
  const std::string garbage = "this is no registry file\n";
  std::ofstream(registry, std::ios::binary) << garbage;
  testing::internal::CaptureStderr();
  std::vector<std::u16string> captions;
  std::u16string text;
  {
    CReaderDlg dlg;
    driver_
        .Then([&] {
          captions.push_back(ActiveWindowCaption());
          text = ActiveWindowText();
        })
        .Command(IDOK)  // the message's OK
        .Command(ID_SEARCH)
        .Then([&] { captions.push_back(ActiveWindowCaption()); })
        .Command(IDCANCEL)
        .Then([&] { captions.push_back(ActiveWindowCaption()); })
        .Command(IDOK);  // the reader's ok: stores
    dlg.DoModal();
    EXPECT_EQ(dlg.m_strDBName, CString(u"niv")) << "the defaults";
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"Settings", u"Dialog", u"Quillmere"}));
  const std::string shown = Utf8(text);
  EXPECT_NE(shown.find(registry), std::string::npos) << shown;
  EXPECT_NE(shown.find("the defaults are used"), std::string::npos) << shown;
  const size_t keptAt = shown.find(registry + ".broken-");
  ASSERT_NE(keptAt, std::string::npos) << shown;
  const std::string keptAs = shown.substr(keptAt, shown.find('\n', keptAt) - keptAt);
  std::ifstream kept(keptAs, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage) << keptAs;
  EXPECT_EQ(Stored().m_strDBName, CString(u"niv")) << "stored anew";
  const size_t first = said.find("was not understood");
  ASSERT_NE(first, std::string::npos) << said;
  EXPECT_EQ(said.find("was not understood", first + 1), std::string::npos) << said;
  EXPECT_NE(said.find(keptAs), std::string::npos) << said;
}

// Random order draws other verses at every start: two windows, one after
// the other, go through different verses (the draws of a generator that
// was never seeded, or seeded alike, would be the same).
TEST_F(ReaderTest, RandomOrderDrawsOtherVersesAtEveryStart) {
  Store([](ReaderSettings& s) { s.m_bRandom = TRUE; });
  std::vector<std::vector<LONG>> runs;
  for (int start = 0; start < 2; ++start) {
    CReaderDlg dlg;
    std::vector<LONG> shown;
    for (int i = 0; i < 8; ++i) driver_.Command(ID_NEXT_VERSE).Then([&] { shown.push_back(dlg.m_nVerseIndex); });
    dlg.DoModal();
    ASSERT_EQ(shown.size(), 8u);
    runs.push_back(shown);
  }
  EXPECT_NE(runs[0], runs[1]);
}
