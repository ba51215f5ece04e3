// Start-up, OK and Exit, run through the application object as the
// program runs them, on the headless screen.
#include <cstdio>
#include <fstream>
#include <vector>

#include "app/reader_app.h"
#include "app/verse_title.h"
#include "db/path_file.h"
#include "platform/gdi/gdi.h"
#include "res/resource.h"
#include "settings/color_table.h"
#include "db/catalogue.h"
#include "tests/app/fixture_databases.h"
#include "tests/db/gbd_fixtures.h"
#include "tests/app/reader_test_support.h"

using reader_test::ReaderTest;

extern CReaderApp theApp;  // the program's one application object

namespace {

CReaderDlg& MainWindow() { return *static_cast<CReaderDlg*>(AfxGetMainWnd()); }

// The parts of the main window's state a restart must bring back.
struct ShownState {
  LONG verseIndex, fontColor, bgColor, bgImage, height, weight;
  BOOL random, isImage;
  std::u16string face, dbName;
  bool operator==(const ShownState&) const = default;
};

ShownState StateOf(const CReaderDlg& dlg) {
  return {dlg.m_nVerseIndex, dlg.m_nFontColor, dlg.m_nBgColor, dlg.m_nBgImage,
          dlg.m_logFont.lfHeight, dlg.m_logFont.lfWeight, dlg.m_bRandom, dlg.m_bIsImage,
          dlg.m_logFont.lfFaceName, dlg.m_strDBName.str()};
}

std::vector<std::uint32_t> WorkArea(const qm::TestDriver& driver) {
  std::vector<std::uint32_t> pixels;
  for (int y = reader_test::kWorkAreaTop; y < reader_test::kWorkAreaTop + 268; ++y)
    for (int x = 0; x < qm::kScreenWidth; ++x) pixels.push_back(driver.Pixel(x, y));
  return pixels;
}

class ReaderStartupTest : public ReaderTest {
 protected:
  // Runs the program once with the queued script.
  void RunProgram() { EXPECT_FALSE(theApp.InitInstance()); }
};

}  // namespace

TEST_F(ReaderStartupTest, FirstStartWithNothingStored) {
  bool checked = false;
  driver_.Then([&] {
    CReaderDlg& dlg = MainWindow();
    EXPECT_EQ(StateOf(dlg), (ShownState{0, 4, 7, 0, -16, 700, FALSE, TRUE, u"Courier New", u"niv"}));
    EXPECT_EQ(dlg.m_logFont.lfPitchAndFamily, 32);
    EXPECT_EQ(dlg.GetVerseCount(), fixtures::kNivCount);
    EXPECT_EQ(dlg.m_nFirstLine, 0);
    EXPECT_EQ(dlg.m_bMoreBelow, FALSE);
    // The program's icon, for the window's both sizes.
    ASSERT_NE(dlg.m_hIcon, nullptr);
    EXPECT_EQ(dlg.GetIcon(TRUE), dlg.m_hIcon);
    EXPECT_EQ(dlg.GetIcon(FALSE), dlg.m_hIcon);
    EXPECT_EQ(driver_.WindowIcon(), dlg.m_hIcon) << "the desktop shows the program's icon";

    // "Image 1" behind the text: a corner below the text keeps its pixel.
    EXPECT_EQ(ClientPixel(2, 266), PicturePixel(IDR_JPEG_IMAGE1, 2, 266));
    // Bold green text: solid strokes of ColorTable's "Green".
    EXPECT_GT(CountClientPixels({5, 25, 235, 120}, RGB(0, 128, 0)), 20);
    // The title's rule at y 24 in dark blue across the width.
    for (int x : {0, 120, 239}) EXPECT_EQ(ClientPixel(x, 24), RGB(0, 0, 156)) << x;

    // "Courier New" resolves to a real bold face with its metrics.
    CFont font;
    font.CreateFontIndirect(&dlg.m_logFont);
    qm::FontFile file;
    ASSERT_TRUE(qm::ResolveFontFile(font, &file));
    EXPECT_NE(file.path.find("LiberationMono-Bold"), std::string::npos) << file.path;
    checked = true;
  });
  RunProgram();
  EXPECT_TRUE(checked);
  // The path file is written at every start; nothing is stored without OK.
  std::ifstream pathFile(GetPathFilePath().ToUtf8(), std::ios::binary);
  EXPECT_TRUE(pathFile.good());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "registry.reg"));
}

TEST_F(ReaderStartupTest, RestartAfterOkShowsTheSameStateAndRestartAfterExitTheLastOk) {
  ShownState afterOk{};
  std::vector<std::uint32_t> screenAtOk;
  driver_.Key(VK_RIGHT).Key(VK_RIGHT).Command(ID_COLOR_BLUE).Command(ID_SIZE_LARGE)
      .Command(ID_ORDER_RANDOM)
      .Then([&] {
        afterOk = StateOf(MainWindow());
        screenAtOk = WorkArea(driver_);
      })
      .Command(IDOK);
  RunProgram();
  EXPECT_EQ(afterOk, (ShownState{2, 9, 7, 0, -20, 700, TRUE, TRUE, u"Courier New", u"niv"}));

  // Second run: the same state and the same picture; then changes left with Exit.
  bool secondChecked = false;
  driver_.Then([&] {
           EXPECT_EQ(StateOf(MainWindow()), afterOk);
           EXPECT_TRUE(WorkArea(driver_) == screenAtOk) << "the restart must look the same";
           secondChecked = true;
         })
      .Command(ID_COLOR_RED).Command(ID_SIZE_SMALL).Command(ID_GOTO_FIRST_DAY)
      .Command(ID_APP_EXIT);
  RunProgram();
  EXPECT_TRUE(secondChecked);

  bool thirdChecked = false;
  driver_.Then([&] {
    EXPECT_EQ(StateOf(MainWindow()), afterOk);
    thirdChecked = true;
  });
  RunProgram();
  EXPECT_TRUE(thirdChecked);
}

TEST_F(ReaderStartupTest, StoredDatabaseAndIndexAreBroughtIntoRange) {
  struct Case {
    std::u16string storedName;
    LONG storedIndex;
    std::u16string name;  // opened
    LONG index;
    int count;
  };
  const Case cases[] = {
      {u"niv", 399, u"niv", 399, fixtures::kNivCount},
      {u"NIV", 3, u"NIV", 3, fixtures::kNivCount},  // file names ignore letter case
      // The first file of the folder is damaged: the first database that
      // opens after it is taken instead.
      {u"gone", 50, u"alpha", 0, fixtures::kAlphaCount},
      {u"0damaged", 4, u"alpha", 4, fixtures::kAlphaCount},
      {u"gone", 3, u"alpha", 3, fixtures::kAlphaCount},
      {u"", 3, u"alpha", 3, fixtures::kAlphaCount},
      {u"../tests/app/niv", 7, u"alpha", 7, fixtures::kAlphaCount},
      {u"app/niv", 7, u"alpha", 7, fixtures::kAlphaCount},
      {u"short", 150, u"short", 0, fixtures::kShortCount},
      {u"niv", -5, u"niv", 0, fixtures::kNivCount},
  };
  for (const Case& c : cases) {
    Store([&](ReaderSettings& s) {
      s.m_strDBName = CString(c.storedName);
      s.m_nVerseIndex = c.storedIndex;
    });
    bool checked = false;
    driver_.Then([&] {
             CReaderDlg& dlg = MainWindow();
             EXPECT_EQ(dlg.m_strDBName.str(), c.name);
             EXPECT_EQ(dlg.m_nVerseIndex, c.index);
             EXPECT_EQ(dlg.GetVerseCount(), c.count);
             checked = true;
           })
        .Command(IDOK);
    RunProgram();
    EXPECT_TRUE(checked) << CString(c.storedName).ToUtf8();
    // The name found is the one stored at OK.
    EXPECT_EQ(Stored().m_strDBName.str(), c.name) << CString(c.storedName).ToUtf8();
  }
}

TEST_F(ReaderStartupTest, StoredValuesOutsideTheTablesPaintTheFirstStartColours) {
  struct Case {
    LONG fontColor, bgColor, bgImage;
    BOOL isImage;
    COLORREF background;  // at a corner without text
    COLORREF text;
  };
  const COLORREF image1 = PicturePixel(IDR_JPEG_IMAGE1, 2, 266);
  const COLORREF image3 = PicturePixel(IDR_JPEG_IMAGE1 + 2, 2, 266);
  const Case cases[] = {
      {99, 7, 2, TRUE, image3, RGB(0, 128, 0)},
      {-1, -3, 0, FALSE, RGB(255, 255, 0), RGB(0, 128, 0)},
      {9, 16, 0, FALSE, RGB(255, 255, 0), RGB(0, 0, 255)},
      {3, 15, 12, TRUE, image1, RGB(255, 0, 0)},
      {3, 15, -1, TRUE, image1, RGB(255, 0, 0)},
      {3, 15, 12, FALSE, RGB(255, 255, 255), RGB(255, 0, 0)},
  };
  for (const Case& c : cases) {
    Store([&](ReaderSettings& s) {
      s.m_nFontColor = c.fontColor;
      s.m_nBgColor = c.bgColor;
      s.m_nBgImage = c.bgImage;
      s.m_bIsImage = c.isImage;
    });
    bool checked = false;
    driver_.Then([&] {
      EXPECT_EQ(ClientPixel(2, 266), c.background) << c.fontColor << "/" << c.bgColor;
      EXPECT_GT(CountClientPixels({5, 25, 235, 120}, c.text), 20) << c.fontColor;
      checked = true;
    });
    RunProgram();
    EXPECT_TRUE(checked);
  }
}

TEST(VerseTitle, NamesTheDatabaseInCapitalsThenTheLocation) {
  struct Case {
    const char16_t* db;
    const char16_t* location;
    const char16_t* title;
  };
  const Case cases[] = {
      {u"niv", u"Genesis 1:1", u"(NIV) Genesis 1:1"},
      {u"rv1909", u"Juan 3:16", u"(RV1909) Juan 3:16"},
      {u"web-bible", u"", u"(WEB-BIBLE) "},
      {u"épître", u"1", u"(ÉPÎTRE) 1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VerseTitle(c.db, c.location).str(), std::u16string(c.title));
}

// "ok" with a settings file that cannot be written: a message box in the
// window names the file and the reason, stderr says it too, and the window
// closes as asked.
TEST_F(ReaderStartupTest, OkThatCannotStoreSaysWhyAndStillCloses) {
  const std::filesystem::path registry = dir_ / "registry.reg";
  std::filesystem::create_directory(registry);  // a folder where the file belongs
  CReaderDlg dlg;
  std::u16string caption, text;
  bool boxOverReader = false;
  driver_.Command(ID_COLOR_BLUE)
      .Command(IDOK)
      .Then([&] {
        CWnd* box = CWnd::GetActiveWindow();
        ASSERT_NE(box, nullptr);
        boxOverReader = box->GetSafeHwnd() != dlg.GetSafeHwnd();
        WCHAR buffer[512] = {};
        box->GetWindowText(buffer, 512);
        caption = buffer;
        for (HWND child = GetWindow(box->GetSafeHwnd(), GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
          GetWindowText(child, buffer, 512);
          text += buffer;
        }
      })
      .Command(IDOK);  // the box's OK
  testing::internal::CaptureStderr();
  EXPECT_EQ(dlg.DoModal(), IDOK) << "the window did not close with OK";
  const std::string said = testing::internal::GetCapturedStderr();

  EXPECT_TRUE(boxOverReader);
  EXPECT_EQ(caption, u"Settings");
  const std::u16string file = CString::FromUtf8(registry.string()).str();
  EXPECT_NE(text.find(file), std::u16string::npos) << CString(text.c_str()).ToUtf8();
  EXPECT_NE(text.find(u"Is a directory"), std::u16string::npos) << CString(text.c_str()).ToUtf8();
  EXPECT_NE(said.find("quillmere: the settings could not be stored in " + registry.string() +
                      ": Is a directory"),
            std::string::npos)
      << said;
  EXPECT_TRUE(std::filesystem::is_directory(registry)) << "what was there is left alone";
}

// A large database is shown before it is whole. When its rest proves
// damaged, the window refuses it then, as it would have at its open: it
// falls back to the first database that opens, and paints that.
TEST_F(ReaderStartupTest, ALargeDatabaseFoundDamagedLaterIsRefusedThen) {
  Store([](ReaderSettings& s) {
    s.m_strDBName = u"zzlate";
    s.m_nVerseIndex = 3;
  });
  bool checked = false;
  driver_.Then([&] {
    CReaderDlg& dlg = MainWindow();
    EXPECT_EQ(dlg.m_strDBName, CString(u"zzlate")) << "shown before it is whole";
    EXPECT_EQ(dlg.m_nVerseIndex, 3);
    EXPECT_FALSE(dlg.m_db.WaitUntilWhole());
  });
  driver_.Wait(100).Then([&] {
    CReaderDlg& dlg = MainWindow();
    EXPECT_EQ(dlg.m_strDBName, CString(u"alpha")) << "the first database that opens";
    EXPECT_EQ(dlg.GetVerseCount(), fixtures::kAlphaCount);
    EXPECT_EQ(dlg.m_nVerseIndex, 3);
    CString text;
    ASSERT_TRUE(dlg.m_db.GetVerse(text, 3));
    EXPECT_EQ(text.ToUtf8(), fixtures::VerseText("alpha", 3));
    checked = true;
  });
  RunProgram();
  EXPECT_TRUE(checked);
}
