// The main window in an install folder whose only database is damaged: the
// view names the file and why it could not be read, and the title names no
// database, since none is open.
#include "db/catalogue.h"
#include "res/resource.h"
#include "tests/app/fixture_databases.h"
#include "tests/app/reader_test_support.h"

using reader_test::ReaderTest;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

class ReaderDamagedDatabaseTest : public ReaderTest {
 protected:
  bool UsesFixtureDatabases() const override { return false; }
  void SetUp() override {
    ReaderTest::SetUp();
    fixtures::WriteDamagedDatabase("web");
  }
};

}  // namespace

TEST_F(ReaderDamagedDatabaseTest, NamesTheFileThatCouldNotBeReadAndNoDatabaseInTheTitle) {
  ASSERT_EQ(ListDatabases(), std::vector<CString>{CString(u"web")})
      << "this test needs an install folder whose only database is damaged";
  Store([](ReaderSettings& s) {
    s.m_nBgColor = 15;  // white, so that every mark shows
    s.m_bIsImage = FALSE;
  });
  CReaderDlg dlg;
  int titlePixels = -1, messagePixels = 0;
  driver_.Then([&] {
    titlePixels = 240 * 24 - CountClientPixels({0, 0, 240, 24}, kWhite);
    messagePixels = 240 * 245 - CountClientPixels({0, 25, 240, 270}, kWhite);
  });
  dlg.DoModal();
  EXPECT_EQ(dlg.GetVerseCount(), 0);
  EXPECT_EQ(dlg.m_strNoDatabase.ToUtf8(), "The verse database web.gbd in " + GetInstallDir().ToUtf8() +
                                              " could not be read: the body is too short for the "
                                              "verse table the header counts.");
  EXPECT_EQ(titlePixels, 0) << "the title names a database that is not open";
  EXPECT_GT(messagePixels, 100) << "the message is drawn";
  EXPECT_EQ(Stored().m_strDBName, CString(u"niv")) << "nothing was stored without OK";
}
