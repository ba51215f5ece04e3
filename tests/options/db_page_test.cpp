// The Database page: the databases listed and the current one highlighted,
// a file deleted at once, a name too long to hold refused, and a database
// sent to the e-mail program, to a nearby device or into the Outbox.
#include <filesystem>
#include <fstream>

#include "db/catalogue.h"
#include "platform/ui/window/builtin_classes.h"
#include "res/resource.h"
#include "tests/app/fixture_databases.h"
#include "tests/options/options_test_support.h"
#include "tests/shell/stand_in.h"

using namespace options_test;

namespace {

class DatabasePageTest : public reader_test::ReaderTest {
 protected:
  void TearDown() override {
    for (const std::string& name : own_) std::filesystem::remove(GetInstallDir().ToUtf8() + "/" + name + ".gbd");
    reader_test::ReaderTest::TearDown();
  }
  // A database of the test's own in the install folder.
  std::string Own(const std::string& name, int verses = 10) {
    const std::string full = OwnName(name);
    fixtures::WriteDatabaseNamed(full, verses);
    own_.push_back(full);
    return full;
  }
  static int IndexOf(const std::string& name) {
    CDBPage* page = ShownPage<CDBPage>();
    return page ? page->m_listDatabases.FindStringExact(-1, CString::FromUtf8(name)) : -1;
  }
  static std::function<POINT()> Entry(const std::string& name) {
    return [name] { return ListItemPoint(IDC_DATABASES, IndexOf(name)); };
  }
  std::vector<std::string> own_;
};

std::u16string ActiveCaption() {
  CString text;
  CWnd::GetActiveWindow()->GetWindowText(text);
  return text.str();
}

std::u16string Selected(CDBPage& page) {
  const int item = page.m_listDatabases.GetCurSel();
  if (item == LB_ERR) return u"";
  CString text;
  page.m_listDatabases.GetText(item, text);
  return text.str();
}

// Every ".gbd" file by its name, sorted, the name too long to hold among
// them; the first entry that begins with the handed-in name highlighted
// ("niv" before "niv-<pid>"); the name returned follows the user's choice.
TEST_F(DatabasePageTest, ListsSortedAndHighlightsTheCurrentDatabase) {
  const std::string longer = Own("niv");
  const std::string tooLong = Own("Tyndale-the-whole-of-it-in-one-file");
  CReaderDlg dlg;
  std::vector<std::u16string> items;
  std::u16string highlighted, handedBack, chosen;
  driver_.Command(ID_SELECT_BIBLE)
      .Then([&] {
        CDBPage* page = ShownPage<CDBPage>();
        ASSERT_NE(page, nullptr);
        items = ListItems(page->m_listDatabases);
        highlighted = Selected(*page);
        handedBack = page->m_strDBName.str();
      })
      .TapWhere(Entry("short"))
      .Then([&] { chosen = ShownPage<CDBPage>()->m_strDBName.str(); })
      .TapMenuBarButton(0);
  dlg.DoModal();
  for (const char16_t* name : {u"0damaged", u"alpha", u"niv", u"short"}) {
    EXPECT_NE(std::find(items.begin(), items.end(), name), items.end()) << CString(name).ToUtf8();
  }
  EXPECT_NE(std::find(items.begin(), items.end(), CString::FromUtf8(longer).str()), items.end());
  EXPECT_NE(std::find(items.begin(), items.end(), CString::FromUtf8(tooLong).str()), items.end());
  EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const std::u16string& a, const std::u16string& b) {
    return CString(a.c_str()).CompareNoCase(b.c_str()) < 0;
  }));
  EXPECT_EQ(highlighted, u"niv");
  EXPECT_EQ(handedBack, u"niv");
  EXPECT_EQ(chosen, u"short");
  EXPECT_EQ(dlg.m_strDBName, CString(u"niv"));  // Cancel: the current one stays
}

// "Delete" removes the selected file at once, without a question, and its
// entry; Cancel after it leaves the file deleted. Another database deleted
// leaves the choice alone.
TEST_F(DatabasePageTest, DeleteRemovesTheFileAtOnceWhateverTheEnd) {
  const std::string doomed = Own("doomed");
  const std::string other = Own("other");
  CReaderDlg dlg;
  bool goneAtOnce = false;
  std::u16string choiceAfter, nextInPlace, choiceAfterOther;
  int entries = 0;
  int at = -1;
  driver_.Command(ID_SELECT_BIBLE)
      .Then([&] { entries = ShownPage<CDBPage>()->m_listDatabases.GetCount(); })
      .TapWhere(Entry(doomed))
      .TapWhere(Entry("niv"))
      .TapWhere(Entry(doomed))
      .Then([&] { at = IndexOf(doomed); })
      .TapWhere([] { return ControlPoint(IDC_DELETE); })
      .Then([&] {
        CDBPage* page = ShownPage<CDBPage>();
        goneAtOnce = !InstallFileExists(doomed);
        EXPECT_EQ(page->m_listDatabases.GetCount(), entries - 1);
        EXPECT_EQ(IndexOf(doomed), LB_ERR);
        CString text;
        page->m_listDatabases.GetText(at, text);
        nextInPlace = text.str();
        choiceAfter = page->m_strDBName.str();
        EXPECT_EQ(Selected(*page), choiceAfter);
      })
      // Another entry deleted: the choice stays, nothing is selected.
      .TapWhere(Entry("niv"))
      .Then([&] { ShownPage<CDBPage>()->m_listDatabases.SetCurSel(IndexOf(other)); })
      .TapWhere([] { return ControlPoint(IDC_DELETE); })
      .Then([&] {
        CDBPage* page = ShownPage<CDBPage>();
        choiceAfterOther = page->m_strDBName.str();
        EXPECT_EQ(page->m_listDatabases.GetCurSel(), LB_ERR);
      })
      .TapMenuBarButton(0);
  dlg.DoModal();
  EXPECT_TRUE(goneAtOnce);
  EXPECT_FALSE(InstallFileExists(doomed));
  EXPECT_FALSE(InstallFileExists(other));
  EXPECT_GE(at, 0);
  EXPECT_EQ(choiceAfter, nextInPlace);  // the entry that took the deleted one's place
  EXPECT_EQ(choiceAfterOther, u"niv");
  EXPECT_EQ(dlg.m_strDBName, CString(u"niv"));
}

// The database the main window has open, deleted: the choice moves on, so
// that OK opens a database that exists; Cancel keeps the verses the main
// window holds. (Its name sorts just before "short", whatever other tests
// put into the folder at the same time.)
TEST_F(DatabasePageTest, DeletingTheOpenDatabase) {
  struct Case {
    const char* name;
    int endButton;  // 2: OK, 0: Cancel
    const char16_t* current;
    int verses;
  };
  const Case cases[] = {
      {"OK", 2, u"short", fixtures::kShortCount},
      {"Cancel", 0, nullptr, 12},
  };
  for (const Case& c : cases) {
    qm::TestDriver driver;
    const std::string open = Own("shor-open", 12);
    Store([&](ReaderSettings& s) { s.m_strDBName = CString::FromUtf8(open); });
    CReaderDlg dlg;
    driver.Command(ID_OPTIONS)
        .TapWhere([] { return TabPoint(2); })
        .Then([&] { EXPECT_EQ(Selected(*ShownPage<CDBPage>()), CString::FromUtf8(open).str()) << c.name; })
        .TapWhere([] { return ControlPoint(IDC_DELETE); })
        .TapMenuBarButton(c.endButton)
        .Then([&] { EXPECT_EQ(OpenSheet(), nullptr) << c.name; });
    dlg.DoModal();
    EXPECT_FALSE(InstallFileExists(open)) << c.name;
    EXPECT_EQ(dlg.m_strDBName, c.current ? CString(c.current) : CString::FromUtf8(open)) << c.name;
    EXPECT_EQ(dlg.GetVerseCount(), c.verses) << c.name;
  }
}

// A name longer than the 29 characters the main window holds is refused
// on OK and when leaving the page, with a message; the sheet stays open.
TEST_F(DatabasePageTest, ANameTooLongIsRefusedAndTheSheetStaysOpen) {
  const std::string tooLong = Own("Tyndale-the-whole-of-it-in-one-file");
  CReaderDlg dlg;
  std::vector<std::u16string> captions;
  auto note = [&] { captions.push_back(ActiveCaption()); };
  driver_.Command(ID_OPTIONS)
      .TapWhere([] { return TabPoint(2); })
      .TapWhere(Entry(tooLong))
      .TapMenuBarButton(2)
      .Then(note)  // the message
      .Command(IDOK)
      .Then(note)  // the sheet again
      .KeyDown(VK_CONTROL).Key(VK_TAB).KeyUp(VK_CONTROL)
      .Then(note)
      .Command(IDOK)
      .Then([&] { EXPECT_NE(ShownPage<CDBPage>(), nullptr); })
      .TapWhere(Entry("alpha"))
      .TapMenuBarButton(2);
  dlg.DoModal();
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"Database", u"Option", u"Database"}));
  EXPECT_EQ(dlg.m_strDBName, CString(u"alpha"));
}

// "Email..." and "Infrared..." hand the selected file, whatever its name,
// to the command found on PATH; without one it goes into the Outbox and a
// notice says where. With nothing selected nothing happens.
TEST_F(DatabasePageTest, SendsTheSelectedFileOrCopiesItIntoTheOutbox) {
  qmtest::TempDir bin;
  shell_test::StandInPath path(bin);
  path.AddRecorder("xdg-email");
  const std::string odd = Own("odd \"one\" ; $(touch pwned) 'x'");
  const std::string file = GetInstallDir().ToUtf8() + "/" + odd + ".gbd";
  const std::string outbox = (dir_ / "system" / "Outbox").string();
  CReaderDlg dlg;
  std::u16string notice;
  bool nothingBeforeSelection = false;
  driver_.Command(ID_SELECT_BIBLE)
      .Then([&] { ShownPage<CDBPage>()->m_listDatabases.SetCurSel(-1); })
      .TapWhere([] { return ControlPoint(IDC_INFRARED); })
      .Then([&] { nothingBeforeSelection = !std::filesystem::exists(outbox); })
      .TapWhere(Entry(odd))
      .TapWhere([] { return ControlPoint(IDC_EMAIL); })
      .TapWhere([] { return ControlPoint(IDC_INFRARED); })
      .Then([&] {
        CString text;
        CWnd::FromHandle(FindWindow(qm::kNoticeClass, nullptr))->GetWindowText(text);
        notice = text.str();
      })
      .TapMenuBarButton(0);
  dlg.DoModal();
  EXPECT_TRUE(nothingBeforeSelection);
  EXPECT_EQ(path.WaitForRecord(), "--attach\n" + file + "\n");
  EXPECT_TRUE(std::filesystem::exists(outbox + "/" + odd + ".gbd"));
  EXPECT_NE(notice.find(u"No Bluetooth sending was found, so "), std::u16string::npos);
  EXPECT_NE(notice.find(u"/Outbox."), std::u16string::npos);
  EXPECT_TRUE(InstallFileExists(odd));  // sending leaves the file where it was
}

// The main window's "Send via E-mail..." sends the open database's file.
TEST_F(DatabasePageTest, TheMainWindowSendsItsDatabase) {
  qmtest::TempDir bin;
  shell_test::StandInPath path(bin);
  path.AddRecorder("xdg-email");
  CReaderDlg dlg;
  driver_.Command(ID_SEND_EMAIL).Command(ID_SEND_INFRARED);
  dlg.DoModal();
  EXPECT_EQ(path.WaitForRecord(), "--attach\n" + GetInstallDir().ToUtf8() + "/niv.gbd\n");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "system" / "Outbox" / "niv.gbd"));
  EXPECT_EQ(dlg.m_strDBName, CString(u"niv"));
}

}  // namespace
