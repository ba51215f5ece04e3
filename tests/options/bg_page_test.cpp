// The Background page: the radio buttons and the box each enables, and the
// preview: the whole background reduced into 108 by 126 pixels.
#include "imaging/jpeg_image.h"
#include "res/resource.h"
#include "settings/color_table.h"
#include "tests/options/options_test_support.h"

using namespace options_test;

namespace {

class BackgroundPageTest : public reader_test::ReaderTest {
 protected:
  // The screen pixel at a point of the preview.
  COLORREF PreviewPixel(int x, int y) const {
    return ClientPixel(CBGPage::kPreviewRect.left + x, CBGPage::kPreviewRect.top + y);
  }
};

// Picture `index` drawn at 240 by 280 and reduced as the preview is, at a
// point of the 108 by 126 result.
COLORREF ReducedPicturePixel(int index, int x, int y) {
  HDC full = CreateCompatibleDC(nullptr);
  HBITMAP fullBitmap = CreateCompatibleBitmap(full, CBGPage::kBackgroundWidth, CBGPage::kBackgroundHeight);
  HGDIOBJ oldFull = SelectObject(full, fullBitmap);
  {
    CJpegImage picture;
    picture.Load(full, BackgroundImageId(index), kJpegResourceType, nullptr);
    picture.Draw(full, 0, 0, -1, -1);
  }
  HDC small = CreateCompatibleDC(nullptr);
  const CRect preview(CBGPage::kPreviewRect);
  HBITMAP smallBitmap = CreateCompatibleBitmap(small, preview.Width(), preview.Height());
  HGDIOBJ oldSmall = SelectObject(small, smallBitmap);
  StretchBlt(small, 0, 0, preview.Width(), preview.Height(), full, 0, 0, CBGPage::kBackgroundWidth,
             CBGPage::kBackgroundHeight, SRCCOPY);
  const COLORREF color = GetPixel(small, x, y);
  SelectObject(small, oldSmall);
  SelectObject(full, oldFull);
  DeleteObject(smallBitmap);
  DeleteObject(fullBitmap);
  DeleteDC(small);
  DeleteDC(full);
  return color;
}

TEST_F(BackgroundPageTest, RadiosEnableTheirBoxAndThePreviewFollows) {
  CReaderDlg dlg;
  const POINT probes[] = {{0, 0}, {53, 62}, {107, 125}, {20, 100}};
  auto previewIsPicture = [&](int index) {
    for (const POINT& p : probes) {
      if (PreviewPixel(p.x, p.y) != ReducedPicturePixel(index, p.x, p.y)) return false;
    }
    return true;
  };
  auto previewIsColour = [&](COLORREF color) {
    for (const POINT& p : probes) {
      if (PreviewPixel(p.x, p.y) != color) return false;
    }
    return true;
  };
  driver_.Command(ID_OPTIONS)
      .TapWhere([] { return TabPoint(1); })
      .Then([&] {
        CBGPage* page = ShownPage<CBGPage>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->IsDlgButtonChecked(IDC_USE_IMAGE), 1u);
        EXPECT_EQ(page->IsDlgButtonChecked(IDC_USE_COLOR), 0u);
        EXPECT_TRUE(page->m_comboImage.IsWindowEnabled());
        EXPECT_FALSE(page->m_comboColor.IsWindowEnabled());
        EXPECT_EQ(ComboText(page->m_comboColor), u"Yellow");  // shown, though disabled
        EXPECT_EQ(ComboText(page->m_comboImage), u"Image 1");
        EXPECT_TRUE(previewIsPicture(0));
      })
      .TapWhere([] { return ControlPoint(IDC_USE_COLOR); })
      .Then([&] {
        CBGPage* page = ShownPage<CBGPage>();
        EXPECT_FALSE(page->m_bIsImage);
        EXPECT_TRUE(page->m_comboColor.IsWindowEnabled());
        EXPECT_FALSE(page->m_comboImage.IsWindowEnabled());
        EXPECT_TRUE(previewIsColour(RGB(255, 255, 0)));
        page->m_comboColor.SetFocus();
      })
      .Key(VK_DOWN)  // "Yellow" to "Navy"
      .Then([&] { EXPECT_TRUE(previewIsColour(RGB(0, 0, 128))); })
      .Key(VK_TAB)     // the picture box is disabled: on to the radio group
      .Key(VK_DOWN)    // "Use Image As Background"
      .Then([&] {
        CBGPage* page = ShownPage<CBGPage>();
        EXPECT_TRUE(page->m_bIsImage);
        EXPECT_TRUE(previewIsPicture(0));
        page->m_comboImage.SetFocus();
      })
      .Key(VK_DOWN)
      .Key(VK_DOWN)  // "Image 3": resource 148
      .Then([&] { EXPECT_TRUE(previewIsPicture(2)); })
      .TapMenuBarButton(2);
  dlg.DoModal();
  EXPECT_EQ(dlg.m_nBgImage, 2);
  EXPECT_EQ(dlg.m_nBgColor, 8);
  EXPECT_TRUE(dlg.m_bIsImage);
}

// Stored indices outside the tables: the boxes show nothing chosen and the
// preview shows what the main window paints for them.
TEST_F(BackgroundPageTest, IndicesOutsideTheTablesShowTheMainWindowsFallback) {
  Store([](ReaderSettings& s) {
    s.m_bIsImage = FALSE;
    s.m_nBgColor = 40;
  });
  CReaderDlg dlg;
  driver_.Command(ID_OPTIONS)
      .TapWhere([] { return TabPoint(1); })
      .Then([&] {
        CBGPage* page = ShownPage<CBGPage>();
        EXPECT_EQ(page->m_comboColor.GetCurSel(), CB_ERR);
        EXPECT_EQ(PreviewPixel(50, 50), ColorTable[kInitialBgColor].color);
      })
      .TapMenuBarButton(0);
  dlg.DoModal();
}

}  // namespace
