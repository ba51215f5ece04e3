// Verse words and titles are drawn as they are stored: an ampersand is a
// character, not a mark that underlines the next letter.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "app/reader_dlg.h"
#include "platform/gdi/gdi.h"
#include "res/resource.h"
#include "settings/registry_key.h"
#include "shared/draw_helpers.h"
#include "tests/app/fixture_databases.h"
#include "tests/app/reader_test_support.h"

namespace {

class PaintProbe : public CReaderDlg {
 public:
  using CReaderDlg::DrawVerseText;
};

class ReaderPaintTest : public reader_test::ReaderTest {
 protected:
  // A white 240 by 280 memory surface to draw into.
  void SetUp() override {
    ReaderTest::SetUp();
    ASSERT_TRUE(dc_.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap_.CreateCompatibleBitmap(&dc_, 240, 280));
    oldBitmap_ = dc_.SelectObject(&bitmap_);
    dc_.FillSolidRect(0, 0, 240, 280, RGB(255, 255, 255));
    dc_.SetBkMode(TRANSPARENT);
  }
  void TearDown() override {
    dc_.SelectObject(oldBitmap_);
    ReaderTest::TearDown();
  }
  int CountNotWhite(const RECT& area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) count += dc_.GetPixel(x, y) != RGB(255, 255, 255);
    }
    return count;
  }

  CDC dc_;
  CBitmap bitmap_;
  CBitmap* oldBitmap_ = nullptr;
};

TEST_F(ReaderPaintTest, AnAmpersandInTheWordsIsDrawn) {
  PaintProbe dlg;
  CFont font;
  LOGFONT lf = dlg.m_logFont;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  CFont* old = dc_.SelectObject(&font);
  dc_.SetTextColor(RGB(0, 0, 0));
  // The words " &": an empty word, then the ampersand alone at x 9.
  EXPECT_FALSE(dlg.DrawVerseText(&dc_, CString(u" &")));
  dc_.SelectObject(old);
  EXPECT_GT(CountNotWhite({9, 25, 30, 45}), 10);
}

TEST_F(ReaderPaintTest, AnAmpersandInTheTitleIsDrawn) {
  CString title(u"&");
  DrawTitleBar(&dc_, title);
  EXPECT_GT(CountNotWhite({8, 0, 30, 23}), 5);
}

TEST_F(ReaderPaintTest, PaintsLeaveNoObjectOrContextBehind) {
  // Every paint makes its fonts, pen, brush and picture afresh: after many
  // paints of both backgrounds, a scrolled verse, another size and the About
  // box, exactly what lived before the first of them lives.
  for (BOOL isImage : {TRUE, FALSE}) {
    Store([&](ReaderSettings& s) {
      s.m_bIsImage = isImage;
      s.m_nVerseIndex = fixtures::kLongVerse;
    });
    CReaderDlg dlg;
    size_t objects = 0, contexts = 0, objectsAfter = 0, contextsAfter = 0;
    driver_
        .Then([&] {
          objects = qm::LiveGdiObjectCount();
          contexts = qm::LiveDCCount();
        })
        .Key(VK_DOWN).Key(VK_RIGHT).Command(ID_SIZE_LARGE).Key(VK_LEFT).Command(ID_ABOUT)
        .Command(IDOK).Key(VK_RIGHT)
        .Then([&] {
          objectsAfter = qm::LiveGdiObjectCount();
          contextsAfter = qm::LiveDCCount();
        });
    dlg.DoModal();
    EXPECT_EQ(objectsAfter, objects) << "picture background: " << isImage;
    EXPECT_EQ(contextsAfter, contexts) << "picture background: " << isImage;
  }
}

// A stored "Size" no line of the verse can be drawn at (no font can be made
// at it, or its line is taller than the verse area) draws the page at the
// first-start height instead of leaving it blank; the stored value stays
// until the user picks a size. A height a line fits at is drawn as it is.
TEST_F(ReaderPaintTest, AStoredHeightNoLineCanBeDrawnAtDrawsAtTheFirstStartHeight) {
  const auto workArea = [this] {
    std::vector<std::uint32_t> pixels;
    for (int y = reader_test::kWorkAreaTop; y < reader_test::kWorkAreaTop + 268; ++y)
      for (int x = 0; x < 240; ++x) pixels.push_back(driver_.Pixel(x, y));
    return pixels;
  };
  Store([](ReaderSettings& s) { s.m_bIsImage = FALSE; });
  std::vector<std::uint32_t> firstStart;
  {
    CReaderDlg dlg;
    driver_.Then([&] { firstStart = workArea(); });
    dlg.DoModal();
  }
  ASSERT_FALSE(firstStart.empty());
  const int textPixels = static_cast<int>(std::count(
      firstStart.begin(), firstStart.end(), qm::PixelFromColor(RGB(0, 128, 0))));
  ASSERT_GT(textPixels, 100) << "the first-start page shows green words";

  const struct {
    const char* what;
    std::vector<BYTE> stored;  // the bytes of "Size"
    DWORD type;
    LONG loaded;               // the height they give
  } cases[] = {
      {"-2^31", {0x00, 0x00, 0x00, 0x80}, REG_DWORD, std::numeric_limits<LONG>::min()},
      {"2^31-1", {0xFF, 0xFF, 0xFF, 0x7F}, REG_DWORD, std::numeric_limits<LONG>::max()},
      {"three bytes of hex", {0xF0, 0xFF, 0xFF}, REG_BINARY, 0x00FFFFF0},
      // Fonts can be made at these, but a line is taller than the 245
      // pixels of the verse area.
      {"500", {0xF4, 0x01, 0x00, 0x00}, REG_DWORD, 500},
      {"-500", {0x0C, 0xFE, 0xFF, 0xFF}, REG_DWORD, -500},
      {"246", {0xF6, 0x00, 0x00, 0x00}, REG_DWORD, 246},
      {"-240", {0x10, 0xFF, 0xFF, 0xFF}, REG_DWORD, -240},
      {"512", {0x00, 0x02, 0x00, 0x00}, REG_DWORD, 512},
      {"513", {0x01, 0x02, 0x00, 0x00}, REG_DWORD, 513},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      CRegistry key;
      ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, kInitKeyPath, FALSE));
      ASSERT_EQ(RegSetValueEx(key.m_hKey, u"Size", 0, c.type, c.stored.data(),
                              static_cast<DWORD>(c.stored.size())),
                ERROR_SUCCESS);
    }
    CReaderDlg dlg;
    std::vector<std::uint32_t> shown, large;
    LONG heightShown = 0;
    driver_.Then([&] {
             shown = workArea();
             heightShown = dlg.m_logFont.lfHeight;
           })
        .Command(IDOK);
    dlg.DoModal();
    EXPECT_EQ(heightShown, c.loaded) << "the stored height is kept";
    EXPECT_TRUE(shown == firstStart) << "not drawn at the first-start height";
    EXPECT_EQ(Stored().m_logFont.lfHeight, c.loaded) << "ok stores it unchanged";

    // Once the user picks a size, that size is drawn and kept.
    CReaderDlg again;
    driver_.Command(ID_SIZE_LARGE).Then([&] { large = workArea(); }).Command(IDOK);
    again.DoModal();
    EXPECT_FALSE(large == firstStart);
    EXPECT_EQ(Stored().m_logFont.lfHeight, -20);
  }

  // Other heights whose lines fit are drawn at their own height.
  for (const LONG height : {-40L, 60L}) {
    SCOPED_TRACE(height);
    Store([height](ReaderSettings& s) {
      s.m_bIsImage = FALSE;
      s.m_logFont.lfHeight = height;
    });
    CReaderDlg dlg;
    std::vector<std::uint32_t> shown;
    driver_.Then([&] { shown = workArea(); });
    dlg.DoModal();
    EXPECT_FALSE(shown == firstStart);
    EXPECT_GT(std::count(shown.begin(), shown.end(), qm::PixelFromColor(RGB(0, 128, 0))), 100)
        << "a word is drawn";
  }
}

}  // namespace
