// A verse chosen in the Bible Index or the Search is a row of the database
// that dialog read; and a large database chosen is shown before it is whole.
// What the main window does when the database shown is not, or no longer,
// the one meant: the verse of a list is taken only for the very database
// listed, and a large database chosen and found damaged later is named and
// the database shown before it comes back.
#include <functional>
#include <string>

#include "db/catalogue.h"
#include "dialogs/index_dlg.h"
#include "dialogs/search_dlg.h"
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

CIndexDlg* OpenIndex() { return dynamic_cast<CIndexDlg*>(CWnd::GetActiveWindow()); }
CSearchDlg* OpenSearch() { return dynamic_cast<CSearchDlg*>(CWnd::GetActiveWindow()); }

POINT IndexRow(int row) {
  CIndexDlg* index = OpenIndex();
  if (!index) return POINT{-1, -1};
  CRect r;
  index->m_listVerses.GetItemRect(row, &r, LVIR_BOUNDS);
  POINT p{20, r.CenterPoint().y};
  index->m_listVerses.ClientToScreen(&p);
  return p;
}

POINT SearchRow(int row) {
  CSearchDlg* search = OpenSearch();
  if (!search) return POINT{-1, -1};
  CRect r;
  search->m_listResults.GetItemRect(row, &r, LVIR_BOUNDS);
  POINT p = r.CenterPoint();
  search->m_listResults.ClientToScreen(&p);
  return p;
}

POINT SearchButton() {
  CSearchDlg* search = OpenSearch();
  if (!search) return POINT{-1, -1};
  CRect r;
  search->GetDlgItem(IDC_SEARCH)->GetWindowRect(&r);
  return r.CenterPoint();
}

}  // namespace

// The window's copy of a database and the file its list read differ (the
// file was replaced after the window opened it), or the database listed was
// found damaged while the list was open: a tap on a row says so and the
// verse shown stays.
TEST_F(ReaderTest, AVerseChosenInAListIsTakenOnlyForTheDatabaseListed) {
  struct Case {
    const char* name;
    const char16_t* stored;
    int verse;            // stored, and shown at the end
    const char16_t* shown;  // the database shown at the end
    const char* said;     // in the message
    std::function<void(qm::TestDriver&, CReaderDlg&)> script;
  };
  const Case cases[] = {
      {"Index over a file replaced", u"niv", 7, u"niv", "niv.gbd was replaced on disk",
       [](qm::TestDriver& driver, CReaderDlg& dlg) {
         // The window's copy is another file's: "niv" on disk is not it.
         driver.Then([&] { dlg.m_db.Open(DatabasePath(u"short")); })
             .Command(ID_BIBLE_INDEX)
             .TapWhere([] { return IndexRow(3); });
       }},
      {"Index of a database found damaged while it was open", u"zzlate", 3, u"alpha",
       "zzlate.gbd was found damaged",
       [](qm::TestDriver& driver, CReaderDlg&) {
         driver.Command(ID_BIBLE_INDEX)
             .Then([] { ASSERT_FALSE(OpenIndex()->m_db.WaitUntilWhole()); })
             .Wait(100)  // the window learns of the damage and leaves the database
             .TapWhere([] { return IndexRow(2); });
       }},
      {"Search over a file replaced", u"seek", 5, u"seek", "seek.gbd was replaced on disk",
       [](qm::TestDriver& driver, CReaderDlg& dlg) {
         driver.Then([&] { dlg.m_db.Open(DatabasePath(u"short")); })
             .Command(ID_SEARCH)
             .Then([] { OpenSearch()->SetDlgItemText(IDC_PHRASE, u"water"); })
             .TapWhere(SearchButton)
             .TapWhere([] { return SearchRow(0); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store([&](ReaderSettings& s) {
      s.m_strDBName = c.stored;
      s.m_nVerseIndex = c.verse;
    });
    CReaderDlg dlg;
    c.script(driver_, dlg);
    std::u16string caption, text;
    driver_.Then([&] {
             caption = ActiveWindowCaption();
             text = ActiveWindowText();
           })
        .Command(IDOK);  // the message's OK
    dlg.DoModal();
    EXPECT_EQ(driver_.UnresolvedTaps(), 0);
    EXPECT_EQ(caption, u"Database");
    EXPECT_NE(Utf8(text).find(c.said), std::string::npos) << Utf8(text);
    EXPECT_NE(Utf8(text).find("The verse shown stays."), std::string::npos) << Utf8(text);
    EXPECT_EQ(dlg.m_strDBName, CString(c.shown));
    EXPECT_EQ(dlg.m_nVerseIndex, c.verse);
  }
}

// A large database chosen is shown before it is whole; when its rest proves
// damaged, a message names it and why, as for one refused at its open, and
// the database shown before comes back at its verse.
TEST_F(ReaderTest, ALargeDatabaseChosenAndFoundDamagedLaterIsNamedAndTheOneBeforeComesBack) {
  for (const UINT command : {ID_OPTIONS, ID_SELECT_BIBLE}) {
    SCOPED_TRACE(command == ID_OPTIONS ? "from Options" : "from Select Bible");
    Store([](ReaderSettings& s) {
      s.m_strDBName = u"short";
      s.m_nVerseIndex = 42;
    });
    CReaderDlg dlg;
    std::u16string caption, text;
    CString shownWhileGrowing;
    driver_.Command(command).Then([] {
      CDBPage* page = OpenDatabasePage();
      ASSERT_NE(page, nullptr);
      page->m_strDBName = u"zzlate";
    });
    if (command == ID_OPTIONS) driver_.Command(IDOK); else driver_.TapMenuBarButton(2);
    driver_
        .Then([&] {
          shownWhileGrowing = dlg.m_strDBName;
          EXPECT_FALSE(dlg.m_db.WaitUntilWhole());
        })
        .Wait(100)  // the window looks again, and learns of the damage
        .Then([&] {
          caption = ActiveWindowCaption();
          text = ActiveWindowText();
        })
        .Command(IDOK);  // the message's OK
    dlg.DoModal();
    EXPECT_EQ(shownWhileGrowing, CString(u"zzlate")) << "shown before it is whole";
    EXPECT_EQ(caption, u"Database");
    EXPECT_EQ(text.rfind(u"The verse database zzlate.gbd could not be opened: ", 0), 0u) << Utf8(text);
    EXPECT_NE(Utf8(text).find(DescribeGbdError(GbdError::kEntryOutsideText)), std::string::npos) << Utf8(text);
    EXPECT_EQ(dlg.m_strDBName, CString(u"short"));
    EXPECT_EQ(dlg.GetVerseCount(), fixtures::kShortCount);
    EXPECT_EQ(dlg.m_nVerseIndex, 42);
    CString verse;
    ASSERT_TRUE(dlg.m_db.GetVerse(verse, 42));
    EXPECT_EQ(verse.ToUtf8(), fixtures::VerseText("short", 42));
  }
}
