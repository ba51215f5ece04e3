// The Font page: the first-start font shown, sizes and heights at 96 pixels
// per inch, the faces of the machine, the live sample, and what comes back.
#include "platform/ui/window/window_system.h"
#include "res/resource.h"
#include "settings/color_table.h"
#include "tests/options/options_test_support.h"

using namespace options_test;

namespace {

class FontPageTest : public reader_test::ReaderTest {};

TEST(MulDivRound, RoundsHalfUpAndConvertsPointsAndHeights) {
  struct Case {
    int a, b, c, result;
  };
  const Case cases[] = {
      {-72, -16, 96, 12}, {-72, -12, 96, 9}, {-72, -20, 96, 15}, {14, 96, 72, 19}, {3, 1, 2, 2},
      {5, 1, 4, 1},       {7, 1, 4, 2},      {1, 1, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.result) << c.a << " " << c.b << " " << c.c;
  // Every size listed has its height and comes back from it.
  const int points[] = {8, 9, 10, 11, 12, 14, 16, 20, 24};
  const LONG heights[] = {-11, -12, -13, -15, -16, -19, -21, -27, -32};
  for (size_t i = 0; i < std::size(points); ++i) {
    EXPECT_EQ(HeightOfPoints(points[i], 96), heights[i]) << points[i];
    EXPECT_EQ(PointsOfHeight(heights[i], 96), points[i]) << points[i];
  }
}

LOGFONT SampleFont(CFontPage& page) {
  LOGFONT lf{};
  CFont* font = page.GetDlgItem(IDC_SAMPLE)->GetFont();
  if (font) font->GetLogFont(&lf);
  return lf;
}

// At first start: "Courier New" selected, "12" selected, "Bold" alone
// checked, the sample in bold Courier New at -16, in green.
TEST_F(FontPageTest, FirstStartShowsTheStoredFont) {
  CReaderDlg dlg;
  driver_.Command(ID_OPTIONS).Then([&] {
    CFontPage* page = ShownPage<CFontPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_nLogPixelsY, 96);
    EXPECT_NE(page->m_comboFace.GetCurSel(), CB_ERR);
    EXPECT_EQ(ComboText(page->m_comboFace), u"Courier New");
    EXPECT_NE(page->m_comboSize.GetCurSel(), CB_ERR);
    EXPECT_EQ(ComboText(page->m_comboSize), u"12");
    EXPECT_EQ(ComboText(page->m_comboColor), u"Green");
    EXPECT_EQ(page->IsDlgButtonChecked(IDC_BOLD), 1u);
    EXPECT_EQ(page->IsDlgButtonChecked(IDC_ITALIC) + page->IsDlgButtonChecked(IDC_UNDERLINE) +
                  page->IsDlgButtonChecked(IDC_STRIKEOUT),
              0u);
    const LOGFONT sample = SampleFont(*page);
    EXPECT_EQ(std::u16string(sample.lfFaceName), u"Courier New");
    EXPECT_EQ(sample.lfHeight, -16);
    EXPECT_EQ(sample.lfWeight, FW_BOLD);
    // The boxes list the machine's families once each, sorted, and the
    // sizes and colours in their order.
    std::vector<std::u16string> faces;
    EnumFontFamilies(nullptr, nullptr,
                     [](const LOGFONT* lf, const TEXTMETRIC*, DWORD, LPARAM out) {
                       reinterpret_cast<std::vector<std::u16string>*>(out)->push_back(lf->lfFaceName);
                       return 1;
                     },
                     reinterpret_cast<LPARAM>(&faces));
    EXPECT_EQ(page->m_comboFace.GetCount(), static_cast<int>(faces.size()));
    for (const std::u16string& face : faces) EXPECT_NE(page->m_comboFace.FindStringExact(-1, face.c_str()), CB_ERR);
    EXPECT_EQ(page->m_comboSize.GetCount(), 9);
    EXPECT_EQ(page->m_comboColor.GetCount(), kColorCount);
    // The silver rule two pixels under the label "Preview", as wide as it.
    RECT label{};
    page->GetDlgItem(IDC_PREVIEW_LABEL)->GetWindowRect(&label);
    for (int x : {label.left, (label.left + label.right) / 2, label.right - 1}) {
      EXPECT_EQ(qm::ColorFromPixel(driver_.Pixel(x, label.bottom + 2)), RGB(192, 192, 192)) << x;
    }
    EXPECT_NE(qm::ColorFromPixel(driver_.Pixel(label.right + 1, label.bottom + 2)), RGB(192, 192, 192));
  });
  dlg.DoModal();
}

// Size "14" (Tab twice to the size box, Down from "12") stores -19, and
// the page opened again shows "14".
TEST_F(FontPageTest, SizeFourteenStoresMinusNineteenAndShowsAgain) {
  CReaderDlg dlg;
  std::u16string shownAgain;
  LONG sampleHeight = 0;
  driver_.Command(ID_OPTIONS)
      .Key(VK_TAB)
      .Key(VK_TAB)
      .Key(VK_DOWN)
      .Then([&] { sampleHeight = SampleFont(*ShownPage<CFontPage>()).lfHeight; })
      .TapMenuBarButton(2)
      .Command(ID_OPTIONS)
      .Then([&] { shownAgain = ComboText(ShownPage<CFontPage>()->m_comboSize); })
      .TapMenuBarButton(0);
  dlg.DoModal();
  EXPECT_EQ(sampleHeight, -19);
  EXPECT_EQ(dlg.m_logFont.lfHeight, -19);
  EXPECT_EQ(shownAgain, u"14");
}

// The sample window, counting the fonts it is given.
class CCountingSample : public CWnd {
 public:
  int fontsGiven = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SETFONT && wParam) ++fontsGiven;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A colour chosen recolours the sample at once with the same font; a style
// or a face chosen gives it a new font. The edit fields take no typing.
TEST_F(FontPageTest, TheSampleFollowsEveryChange) {
  CReaderDlg dlg;
  CCountingSample counter;
  RECT sample{};
  auto green = [](COLORREF c) { return c == RGB(0, 128, 0); };
  auto lime = [](COLORREF c) { return c == RGB(0, 255, 0); };
  auto count = [&](auto match) {
    int n = 0;
    for (int y = sample.top; y < sample.bottom; ++y)
      for (int x = sample.left; x < sample.right; ++x) n += match(qm::ColorFromPixel(driver_.Pixel(x, y)));
    return n;
  };
  driver_.Command(ID_OPTIONS)
      .Then([&] {
        CFontPage* page = ShownPage<CFontPage>();
        page->GetDlgItem(IDC_SAMPLE)->GetWindowRect(&sample);
        counter.SubclassDlgItem(IDC_SAMPLE, page);
        EXPECT_GT(count(green), 20);
        EXPECT_EQ(count(lime), 0);
      })
      .Text(u"Arial")  // the face box has the focus; its text cannot be typed
      .Key(VK_TAB)
      .Key(VK_DOWN)  // "Green" to "Lime"
      .Then([&] {
        CFontPage* page = ShownPage<CFontPage>();
        EXPECT_EQ(ComboText(page->m_comboFace), u"Courier New");
        EXPECT_EQ(page->m_nFontColor, 5);
        EXPECT_EQ(counter.fontsGiven, 0);
        EXPECT_EQ(count(green), 0);
        EXPECT_GT(count(lime), 20);
      })
      .TapWhere([] { return ControlPoint(IDC_ITALIC); })
      .Then([&] {
        CFontPage* page = ShownPage<CFontPage>();
        EXPECT_EQ(page->m_logFont.lfItalic, 1);
        EXPECT_EQ(SampleFont(*page).lfItalic, 1);
        EXPECT_EQ(counter.fontsGiven, 1);
      })
      // A face chosen from the list: a tap opens it, Home and Enter choose
      // the first face.
      .TapWhere([] { return ControlPoint(IDC_FACE); })
      .Key(VK_HOME)
      .Key(VK_RETURN)
      .Then([&] {
        CFontPage* page = ShownPage<CFontPage>();
        CString first;
        page->m_comboFace.GetLBText(0, first);
        EXPECT_EQ(std::u16string(page->m_logFont.lfFaceName), first.str());
        EXPECT_EQ(std::u16string(SampleFont(*page).lfFaceName), first.str());
        EXPECT_EQ(counter.fontsGiven, 2);
      })
      .TapMenuBarButton(0);
  dlg.DoModal();
  EXPECT_EQ(dlg.m_nFontColor, 4);  // Cancel: nothing came back
  EXPECT_EQ(dlg.m_logFont.lfItalic, 0);
}

// A weight other than 400 and 700 leaves "Bold" unchecked and is kept
// until "Bold" is clicked; a face not installed is shown in the edit field
// with nothing selected.
TEST_F(FontPageTest, UnusualStoredValuesAreShownAndKept) {
  Store([](ReaderSettings& s) {
    s.m_logFont.lfWeight = 600;
    const char16_t face[] = u"No Such Face";
    std::copy(face, face + std::size(face), s.m_logFont.lfFaceName);
    s.m_logFont.lfHeight = -1;  // one point: no size listed begins the same way as "1" should
  });
  CReaderDlg dlg;
  driver_.Command(ID_OPTIONS)
      .Then([&] {
        CFontPage* page = ShownPage<CFontPage>();
        EXPECT_EQ(page->IsDlgButtonChecked(IDC_BOLD), 0u);
        EXPECT_EQ(page->m_comboFace.GetCurSel(), CB_ERR);
        EXPECT_EQ(ComboText(page->m_comboFace), u"No Such Face");
        EXPECT_EQ(page->m_comboSize.GetCurSel(), CB_ERR);
        EXPECT_EQ(ComboText(page->m_comboSize), u"1");
      })
      .TapMenuBarButton(2)
      .Command(ID_OPTIONS)
      .TapWhere([] { return ControlPoint(IDC_BOLD); })
      .TapMenuBarButton(2);
  dlg.DoModal();
  EXPECT_EQ(dlg.m_logFont.lfWeight, FW_BOLD);
  EXPECT_EQ(dlg.m_logFont.lfHeight, -1);
}

}  // namespace
