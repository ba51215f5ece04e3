// The main window in an install folder without any verse database: the
// view says so, nothing reads a verse, and the menu still works.
#include <stdlib.h>

#include <fstream>

#include "db/catalogue.h"
#include "platform/files/system_dir.h"
#include "res/resource.h"
#include "tests/app/reader_test_support.h"
#include "tests/db/gbd_fixtures.h"

using reader_test::ReaderTest;

namespace {

class ReaderNoDatabaseTest : public ReaderTest {
 protected:
  bool UsesFixtureDatabases() const override { return false; }
};

}  // namespace

TEST_F(ReaderNoDatabaseTest, ShowsAMessageAndEveryMoveIsSafe) {
  ASSERT_TRUE(ListDatabases().empty()) << "this test needs an install folder without databases";
  Store([](ReaderSettings& s) {
    s.m_nVerseIndex = 12;
    s.m_nBgColor = 15;  // white, so the message stands out
    s.m_bIsImage = FALSE;
  });
  CReaderDlg dlg;
  dlg.SetDateSource([] { return LocalDate{11, 31}; });
  int messagePixels = 0, textAreaPixels = 0, titlePixels = -1;
  LONG afterMoves = -1;
  driver_
      .Then([&] {
        // The message in dark blue, centred in the text area; no verse words.
        messagePixels = 240 * 245 - CountClientPixels({0, 25, 240, 270}, RGB(255, 255, 255));
        textAreaPixels = 240 * 245;
        titlePixels = 240 * 24 - CountClientPixels({0, 0, 240, 24}, RGB(255, 255, 255));
        EXPECT_EQ(dlg.GetVerseCount(), 0);
        EXPECT_EQ(dlg.m_strDBName, CString(u"niv"));
      })
      .Key(VK_RIGHT).Key(VK_LEFT).Key(VK_DOWN).Key(VK_UP).TapClient(100, 200).TapClient(100, 20)
      .Command(ID_GOTO_FIRST_DAY).Command(ID_ORDER_RANDOM).Key(VK_RIGHT)
      .Then([&] { afterMoves = dlg.m_nVerseIndex; })
      .Command(ID_SIZE_LARGE)
      .Command(IDOK);
  dlg.DoModal();
  EXPECT_GT(messagePixels, 100) << "the message is drawn";
  EXPECT_EQ(titlePixels, 0) << "the title names a database that is not open";
  EXPECT_EQ(dlg.m_strNoDatabase,
            CString(u"No verse database was found in ") + GetInstallDir() + u" or in " + GetUserDatabaseDir());
  EXPECT_LT(messagePixels, textAreaPixels / 4);
  EXPECT_EQ(afterMoves, 0) << "only Goto First Day moved";
  const ReaderSettings stored = Stored();
  EXPECT_EQ(stored.m_logFont.lfHeight, -20) << "the menu works and OK stores";
  EXPECT_EQ(stored.m_strDBName, CString(u"niv"));
}

// Nothing installed, a database of the user's own: the window falls back
// to it, and the Database page lists it.
TEST_F(ReaderNoDatabaseTest, OpensTheUsersOwnDatabaseWhenNoneIsInstalled) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string savedData = saved != nullptr ? saved : "";
  ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  ASSERT_TRUE(CreateUserDatabaseDir());
  std::ofstream(GetUserDatabaseDir().ToUtf8() + "/mine.gbd", std::ios::binary)
      << qmtest::GoodGbd({"(Mine 1:1) first", "(Mine 1:2) second", "(Mine 1:3) third"});
  CReaderDlg dlg;
  driver_.Command(IDOK);
  dlg.DoModal();
  EXPECT_EQ(dlg.m_strDBName, CString(u"mine"));
  EXPECT_EQ(dlg.GetVerseCount(), 3);
  EXPECT_TRUE(dlg.m_strNoDatabase.IsEmpty());
  if (saved != nullptr) {
    ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}
