// The Database page: the databases listed and the current one highlighted,
// a file deleted at once, a name too long to hold refused, and a database
// sent to the e-mail program, to a nearby device or into the Outbox.
#include <filesystem>
#include <fstream>

#include "db/catalogue.h"
#include "platform/files/program_module.h"
#include "platform/shell/trash.h"
#include "platform/ui/window/builtin_classes.h"
#include "res/resource.h"
#include "tests/app/fixture_databases.h"
#include "tests/options/options_test_support.h"
#include "tests/shell/stand_in.h"
#include "platform/files/system_dir.h"
#include "tests/support/as_other_user.h"
#include "tests/support/full_disk.h"
#include "tests/support/mount_namespace.h"
#include "tests/support/scratch_trash.h"

using namespace options_test;

namespace {

class DatabasePageTest : public reader_test::ReaderTest {
 protected:
  void SetUp() override {
    reader_test::ReaderTest::SetUp();
    // Deleted databases go to a Trash of the test's own, on the install
    // folder's file system.
    trash_ = &qmtest::ScratchTrash::Near(GetInstallDir().ToUtf8() + "/..");
    trash_->Empty();
  }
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
  qmtest::ScratchTrash* trash_ = nullptr;
};

std::u16string ActiveCaption() { return reader_test::ActiveWindowCaption(); }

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

// "Delete" moves the selected file to the Trash at once, without a
// question, with its ".trashinfo", whatever the sheet's end. Afterwards no
// entry is selected: a second tap on "Delete" deletes nothing more, and OK
// keeps the database the main window has (the entry chosen is gone).
TEST_F(DatabasePageTest, DeleteMovesTheFileToTheTrashAndSelectsNothing) {
  for (const int endButton : {2, 0}) {  // OK, Cancel
    SCOPED_TRACE(endButton == 2 ? "OK" : "Cancel");
    trash_->Empty();
    const std::string doomed = Own("doomed");
    const std::string other = Own("other");
    CReaderDlg dlg;
    qm::TestDriver driver;
    bool goneAtOnce = false;
    int entries = 0, entriesAfter = 0, entriesAfterSecondTap = 0;
    int selectedAfter = 0;
    std::u16string choiceAfter;
    driver.Command(ID_SELECT_BIBLE)
        .Then([&] { entries = ShownPage<CDBPage>()->m_listDatabases.GetCount(); })
        .TapWhere(Entry(doomed))
        .TapWhere([] { return ControlPoint(IDC_DELETE); })
        .Then([&] {
          CDBPage* page = ShownPage<CDBPage>();
          goneAtOnce = !InstallFileExists(doomed);
          entriesAfter = page->m_listDatabases.GetCount();
          selectedAfter = page->m_listDatabases.GetCurSel();
          choiceAfter = page->m_strDBName.str();
        })
        .TapWhere([] { return ControlPoint(IDC_DELETE); })
        .Key(VK_SPACE)
        .Then([&] { entriesAfterSecondTap = ShownPage<CDBPage>()->m_listDatabases.GetCount(); })
        .TapMenuBarButton(endButton);
    dlg.DoModal();
    EXPECT_TRUE(goneAtOnce);
    EXPECT_EQ(entriesAfter, entries - 1);
    EXPECT_EQ(selectedAfter, LB_ERR);
    EXPECT_EQ(choiceAfter, u"niv");
    EXPECT_EQ(entriesAfterSecondTap, entries - 1);
    EXPECT_TRUE(InstallFileExists(other));
    EXPECT_EQ(dlg.m_strDBName, CString(u"niv"));
    EXPECT_EQ(qmtest::ScratchTrash::Names(trash_->Files()), std::vector<std::string>{doomed + ".gbd"});
    const std::string info = qmtest::ReadWhole(trash_->Info() + "/" + doomed + ".gbd.trashinfo");
    EXPECT_NE(info.find("\nPath=" + GetInstallDir().ToUtf8() + "/" + doomed + ".gbd\n"), std::string::npos) << info;
  }
}

// The database the main window has open, deleted: nothing is selected
// after it (a second press on "Delete" takes nothing more, not the entry
// that slid into its place), the name stays, and the main window keeps the
// verses it holds, with OK or Cancel, from "Options..." or from "Select
// Bible", without a word about the file gone.
TEST_F(DatabasePageTest, DeletingTheOpenDatabase) {
  struct Case {
    const char* name;
    UINT command;
    int endButton;  // 2: OK, 0: Cancel
  };
  const Case cases[] = {
      {"Options, OK", ID_OPTIONS, 2},
      {"Options, Cancel", ID_OPTIONS, 0},
      {"Select Bible, OK", ID_SELECT_BIBLE, 2},
  };
  for (const Case& c : cases) {
    qm::TestDriver driver;
    const std::string open = Own("shor-open", 12);
    Store([&](ReaderSettings& s) { s.m_strDBName = CString::FromUtf8(open); });
    CReaderDlg dlg;
    std::vector<std::u16string> captions;
    int entries = 0, afterSecondPress = 0, selected = 0;
    driver.Command(c.command);
    if (c.command == ID_OPTIONS) driver.TapWhere([] { return TabPoint(2); });
    driver.Then([&] { EXPECT_EQ(Selected(*ShownPage<CDBPage>()), CString::FromUtf8(open).str()) << c.name; })
        .Then([&] { entries = ShownPage<CDBPage>()->m_listDatabases.GetCount(); })
        .TapWhere([] { return ControlPoint(IDC_DELETE); })
        .Then([&] { selected = ShownPage<CDBPage>()->m_listDatabases.GetCurSel(); })
        .Key(VK_SPACE)  // "Delete" again: nothing is selected, nothing more goes
        .Then([&] { afterSecondPress = ShownPage<CDBPage>()->m_listDatabases.GetCount(); })
        .TapMenuBarButton(c.endButton)
        .Then([&] { captions.push_back(ActiveCaption()); });
    dlg.DoModal();
    EXPECT_FALSE(InstallFileExists(open)) << c.name;
    EXPECT_EQ(selected, LB_ERR) << c.name;
    EXPECT_EQ(afterSecondPress, entries - 1) << c.name;
    EXPECT_TRUE(InstallFileExists("short")) << c.name << ": the entry after it";
    EXPECT_EQ(dlg.m_strDBName, CString::FromUtf8(open)) << c.name;
    EXPECT_EQ(dlg.GetVerseCount(), 12) << c.name;
    EXPECT_EQ(captions, std::vector<std::u16string>{u"Quillmere"}) << c.name << ": the main window, no message";
  }
}

// Where no Trash can take the file (a file system of its own without one),
// the user is asked once; "Yes" removes it for good, "No" keeps it and its
// entry.
TEST_F(DatabasePageTest, WhereNoTrashTakesTheFileTheUserIsAskedOnce) {
  const std::string folder = GetInstallDir().ToUtf8();
  const std::string answer = qmtest::InMountNamespace(
      [&] {
        // The Trash's module lies in the folder the tmpfs hides: loaded
        // first, it stays loaded. This is about a file system without a
        // Trash, not about a module that cannot be found.
        void* trash = qm::LoadProgramModule(qm::kTrashModuleFile, nullptr);
        return trash != nullptr && qmtest::MountTmpfs(folder);
      },
      [&]() -> std::string {
        fixtures::WriteDatabaseNamed("niv", 10);
        fixtures::WriteDatabaseNamed("kept", 10);
        std::string wrong;
        for (const UINT button : {IDNO, IDYES}) {
          CReaderDlg dlg;
          qm::TestDriver driver;
          std::u16string caption, question;
          int entries = 0, entriesAfter = 0;
          driver.Command(ID_SELECT_BIBLE)
              .Then([&] { entries = ShownPage<CDBPage>()->m_listDatabases.GetCount(); })
              .TapWhere(Entry("kept"))
              .TapWhere([] { return ControlPoint(IDC_DELETE); })
              .Then([&] {
                caption = ActiveCaption();
                question = reader_test::ActiveWindowText();
              })
              .Command(button)
              .Then([&] { entriesAfter = ShownPage<CDBPage>()->m_listDatabases.GetCount(); })
              .TapMenuBarButton(0);
          dlg.DoModal();
          const bool yes = button == IDYES;
          if (caption != u"Database") wrong += "no question; ";
          if (question.rfind(u"Delete kept for good?", 0) != 0) wrong += "question: " + CString(question.c_str()).ToUtf8() + "; ";
          if (InstallFileExists("kept") == yes) wrong += yes ? "Yes kept the file; " : "No removed the file; ";
          if (entriesAfter != entries - (yes ? 1 : 0)) wrong += "the entries are wrong; ";
        }
        return wrong;
      });
  if (answer == qmtest::kNoMountNamespace) GTEST_SKIP() << answer;
  EXPECT_EQ(answer, "");
}

// A file in a read-only folder stays, and so does its entry: a message
// names it and says why.
TEST_F(DatabasePageTest, AFileThatCannotBeRemovedStaysWithAMessage) {
  const std::string stuck = Own("stuck");
  const std::string folder = GetInstallDir().ToUtf8();
  const std::string answer = qmtest::InMountNamespace(
      [&] { return qmtest::MountReadOnly(folder); },
      [&]() -> std::string {
        CReaderDlg dlg;
        qm::TestDriver driver;
        std::u16string message;
        int entries = 0, entriesAfter = 0;
        driver.Command(ID_SELECT_BIBLE)
            .Then([&] { entries = ShownPage<CDBPage>()->m_listDatabases.GetCount(); })
            .TapWhere(Entry(stuck))
            .TapWhere([] { return ControlPoint(IDC_DELETE); })
            .Then([&] { message = reader_test::ActiveWindowText(); })
            .Command(IDOK)
            .Then([&] { entriesAfter = ShownPage<CDBPage>()->m_listDatabases.GetCount(); })
            .TapMenuBarButton(0);
        dlg.DoModal();
        std::string wrong;
        const std::u16string expected =
            u"The file " + CString::FromUtf8(stuck).str() + u".gbd could not be deleted: Read-only file system.";
        if (message != expected) wrong += "message: " + CString(message.c_str()).ToUtf8() + "; ";
        if (entriesAfter != entries) wrong += "the entry went; ";
        if (!InstallFileExists(stuck)) wrong += "the file went; ";
        return wrong;
      });
  if (answer == qmtest::kNoMountNamespace) GTEST_SKIP() << answer;
  EXPECT_EQ(answer, "");
  EXPECT_TRUE(InstallFileExists(stuck));
}

// As a user who may not change the install folder (user 65534): "Delete"
// on an installed database says that it belongs to the installation and
// changes nothing; the user's own databases go to the Trash as ever, and
// where the user's hid an installed one of the same name, that one is
// listed again.
TEST_F(DatabasePageTest, AnInstalledDatabaseIsKeptForTheAdministratorTheUsersOwnGo) {
  const std::string installed = Own("installed");
  const std::string shadowed = Own("shadowed");
  const std::string mine = OwnName("mine");
  namespace fs = std::filesystem;
  // The other user writes the registry, their databases and their Trash.
  const fs::path home = trash_->home();
  for (const fs::path& folder : {dir_, dir_ / "system", home, home / "data"}) {
    fs::permissions(folder, fs::perms::all);
  }
  const std::string user = GetUserDatabaseDir().ToUtf8();
  ASSERT_EQ(user, trash_->home() + "/data/quillmere/databases");
  const std::string answer = qmtest::AsOtherUser([&]() -> std::string {
    if (!CreateUserDatabaseDir()) return "the user's folder could not be made";
    for (const std::string& name : {shadowed, mine}) {
      fs::copy_file(GetInstallDir().ToUtf8() + "/alpha.gbd", user + "/" + name + ".gbd");
    }
    CReaderDlg dlg;
    qm::TestDriver driver;
    std::u16string caption, message, selectedAfter;
    int entries = 0, afterRefusal = 0, afterShadowed = 0, afterMine = 0;
    driver.Command(ID_SELECT_BIBLE)
        .Then([&] { entries = ShownPage<CDBPage>()->m_listDatabases.GetCount(); })
        .TapWhere(Entry(installed))
        .TapWhere([] { return ControlPoint(IDC_DELETE); })
        .Then([&] {
          caption = ActiveCaption();
          message = reader_test::ActiveWindowText();
        })
        .Command(IDOK)
        .Then([&] {
          afterRefusal = ShownPage<CDBPage>()->m_listDatabases.GetCount();
          selectedAfter = Selected(*ShownPage<CDBPage>());
        })
        .TapWhere(Entry(shadowed))
        .TapWhere([] { return ControlPoint(IDC_DELETE); })
        .Then([&] { afterShadowed = ShownPage<CDBPage>()->m_listDatabases.GetCount(); })
        .TapWhere(Entry(mine))
        .TapWhere([] { return ControlPoint(IDC_DELETE); })
        .Then([&] { afterMine = ShownPage<CDBPage>()->m_listDatabases.GetCount(); })
        .TapMenuBarButton(0);
    dlg.DoModal();
    std::string wrong;
    const std::u16string expected = CString::FromUtf8(installed).str() + u" is part of the installation in " +
                                    GetInstallDir().str() + u"; only an administrator can remove it";
    if (caption != u"Database" || message != expected) {
      wrong += "message: " + CString(caption.c_str()).ToUtf8() + ": " + CString(message.c_str()).ToUtf8() + "; ";
    }
    if (afterRefusal != entries) wrong += "the installed entry went; ";
    if (selectedAfter != CString::FromUtf8(installed).str()) wrong += "the selection changed; ";
    if (afterShadowed != entries) wrong += "the installed database under the user's own is not listed again; ";
    if (fs::exists(user + "/" + shadowed + ".gbd")) wrong += "the user's own stayed; ";
    if (afterMine != entries - 1) wrong += "the user's own entry stayed; ";
    if (fs::exists(user + "/" + mine + ".gbd")) wrong += "the user's own file stayed; ";
    return wrong;
  });
  EXPECT_EQ(answer, "");
  EXPECT_TRUE(InstallFileExists(installed));
  EXPECT_TRUE(InstallFileExists(shadowed));
  EXPECT_EQ(qmtest::ScratchTrash::Names(trash_->Files()),
            (std::vector<std::string>{mine + ".gbd", shadowed + ".gbd"}));
  std::filesystem::remove_all(trash_->home() + "/data/quillmere");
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
  EXPECT_EQ(notice.rfind(u"Infrared sending is done here through the desktop's Bluetooth sending, "
                         u"bluetooth-sendto, which was not found (Debian's package gnome-bluetooth-sendto "
                         u"brings it), so ",
                         0),
            0u)
      << CString(notice).ToUtf8();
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
