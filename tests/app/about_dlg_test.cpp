// The About box, opened from the main window's menu.
#include <vector>

#include "dialogs/about_dlg.h"
#include "res/resource.h"
#include "tests/app/reader_test_support.h"

using reader_test::ReaderTest;

namespace {

class AboutBoxTest : public ReaderTest {};

}  // namespace

TEST_F(AboutBoxTest, ShowsThePictureTitleVersionAndNotice) {
  CReaderDlg dlg;
  bool shown = false;
  bool backToReader = false;
  driver_.Command(ID_ABOUT)
      .Then([&] {
        // The modal About box is the active window while this callback runs. Checking that it
        // differs from the reader dialog shows the command opened a new window rather than being
        // ignored.
        CWnd* about = CWnd::GetActiveWindow();
        ASSERT_NE(about, nullptr);
        ASSERT_NE(about->GetSafeHwnd(), dlg.GetSafeHwnd());
        // The picture at the top, 240 by 100.
        for (auto [x, y] : {std::pair{5, 5}, {200, 90}})
          EXPECT_EQ(ClientPixel(x, y), PicturePixel(IDR_JPEG_ABOUT, x, y)) << x << "," << y;
        // "Pocket Quillmere" in blue from y 120, "Version 1.0" in green from y 150.
        EXPECT_GT(CountClientPixels({30, 120, 240, 148}, RGB(0, 0, 255)), 50);
        EXPECT_GT(CountClientPixels({60, 150, 240, 178}, RGB(0, 128, 0)), 20);
        // The three-line notice.
        std::vector<std::u16string> notice;
        // Walks the box's child windows in z-order and collects each one's text. Because the whole
        // vector is compared, the box must have exactly these three children in this order. A text
        // of 64 or more characters would be cut by the buffer.
        for (HWND child = GetWindow(about->GetSafeHwnd(), GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
          WCHAR text[64] = {};
          GetWindowText(child, text, 64);
          notice.push_back(text);
        }
        EXPECT_EQ(notice, (std::vector<std::u16string>{u"Quillmere for Linux",
                                                        u"Bible texts: public domain",
                                                        u"Program: MIT licence"}));
        shown = true;
      })
      .Command(IDOK)
      .Then([&] { backToReader = CWnd::GetActiveWindow()->GetSafeHwnd() == dlg.GetSafeHwnd(); });
  dlg.DoModal();
  // The flags are checked after DoModal returns, because a failing ASSERT inside a callback only
  // leaves that callback. A callback that never ran would otherwise go unnoticed.
  EXPECT_TRUE(shown);
  EXPECT_TRUE(backToReader);
}
