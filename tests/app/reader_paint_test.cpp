// Verse words and titles are drawn as they are stored: an ampersand is a
// character, not a mark that underlines the next letter.
#include <gtest/gtest.h>

#include "app/draw_helpers.h"
#include "app/reader_dlg.h"
#include "platform/gdi/gdi.h"
#include "res/resource.h"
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

}  // namespace
