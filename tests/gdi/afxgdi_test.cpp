// The framework's drawing classes: ownership, the previous-object wrappers
// of SelectObject, and the calls the program's paint makes.
#include <gtest/gtest.h>

#include "platform/gdi/afxgdi.h"
#include "tests/gdi/canvas.h"

namespace qm::test {
namespace {

TEST(Framework, SelectObjectReturnsTheWrapperOfThePreviousObject) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 8, 8));
  CBitmap* oldBitmap = dc.SelectObject(&bitmap);
  ASSERT_NE(oldBitmap, nullptr);

  CFont font;
  LOGFONT lf{};
  lf.lfHeight = -16;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  CFont* stock = dc.SelectObject(&font);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->m_hObject, GetStockObject(SYSTEM_FONT));
  // Selecting the stock font back hands out the wrapper that owns ours.
  EXPECT_EQ(dc.SelectObject(stock), &font);
  EXPECT_EQ(dc.GetCurrentFont()->m_hObject, GetStockObject(SYSTEM_FONT));

  // The title bar's recipe: the current font's description made bold.
  LOGFONT current{};
  // GetLogFont copies the stock font's description, and only its weight is changed, so the bold
  // font matches the current one in every other way.
  dc.GetCurrentFont()->GetLogFont(&current);
  current.lfWeight = FW_BOLD;
  CFont bold;
  ASSERT_TRUE(bold.CreateFontIndirect(&current));
  CPen pen(PS_SOLID, 1, RGB(0, 0, 156));
  CPen* oldPen = dc.SelectObject(&pen);
  dc.MoveTo(0, 3);
  dc.LineTo(8, 3);
  dc.SelectObject(oldPen);
  // A line from (0, 3) to (8, 3) stops short of x = 8, so (7, 3) is its last pixel. Row 4 keeps
  // the fresh bitmap's black.
  EXPECT_EQ(dc.GetPixel(7, 3), RGB(0, 0, 156));
  EXPECT_EQ(dc.GetPixel(7, 4), RGB(0, 0, 0));

  dc.SelectObject(oldBitmap);
  // Stock objects survive the wrappers; the bitmap is freed by its owner.
  HGDIOBJ handle = bitmap.m_hObject;
  bitmap.DeleteObject();
  // GetObjectType gives 0 once a handle is deleted. The stock font's type is unchanged even though
  // a temporary wrapper for it was handed out.
  EXPECT_EQ(GetObjectType(handle), 0u);
  EXPECT_EQ(GetObjectType(GetStockObject(SYSTEM_FONT)), OBJ_FONT);
}

TEST(Framework, APaintWithWrappersLeavesNoObjectOrContextBehind) {
  // The live object and context counts are taken first, so the block's effect is measured as a
  // difference.
  const size_t objects = LiveGdiObjectCount();
  const size_t contexts = LiveDCCount();
  {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bm;
    bm.CreateCompatibleBitmap(&dc, 4, 4);
    CBitmap* oldBitmap = dc.SelectObject(&bm);
    CFont font;
    font.CreatePointFont(120, u"Courier New");
    CFont* oldFont = dc.SelectObject(&font);
    CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush brush(RGB(4, 5, 6));
    CRect r(0, 0, 4, 4);
    dc.FillRect(&r, &brush);
    dc.TextOut(0, 0, CString(u"x"));
    // The four new objects are the bitmap, the font, the pen and the brush.
    EXPECT_EQ(LiveGdiObjectCount(), objects + 4);
    // Each earlier object is selected back, so no wrapper's destructor frees an object still held
    // by the context.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBitmap);
  }
  EXPECT_EQ(LiveGdiObjectCount(), objects);
  EXPECT_EQ(LiveDCCount(), contexts);
}

TEST(Framework, WrappersDeleteWhatTheyOwnAndTemporariesNever) {
  HGDIOBJ handle;
  {
    CBrush brush(RGB(10, 20, 30));
    handle = brush.m_hObject;
    // For a handle a wrapper owns, FromHandle returns that wrapper itself.
    EXPECT_EQ(CBrush::FromHandle(static_cast<HBRUSH>(handle)), &brush);
  }
  EXPECT_EQ(GetObjectType(handle), 0u) << "the destructor deleted it";

  HBRUSH raw = CreateSolidBrush(RGB(1, 1, 1));
  // A handle with no wrapper gets a temporary one that does not own it. It must be freed with
  // DeleteObject, and after that FromHandle gives null.
  CBrush* temp = CBrush::FromHandle(raw);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(CBrush::FromHandle(raw), temp) << "one temporary per handle";
  EXPECT_TRUE(DeleteObject(raw));
  EXPECT_EQ(CBrush::FromHandle(raw), nullptr);
}

TEST(Framework, FillSolidRectAndBlitsThroughCDC) {
  Canvas target(6, 6);
  CDC* dc = CDC::FromHandle(target.dc());
  ASSERT_NE(dc, nullptr);
  CRect r(1, 1, 3, 3);
  dc->FillSolidRect(&r, RGB(255, 0, 0));
  EXPECT_EQ(dc->GetBkColor(), RGB(255, 0, 0)) << "as in the framework, the colour stays set";
  EXPECT_EQ(target.at(2, 2), kRed);
  CDC mem;
  mem.CreateCompatibleDC(dc);
  CBitmap bm;
  bm.CreateCompatibleBitmap(dc, 2, 2);
  CBitmap* old = mem.SelectObject(&bm);
  // This copies the red 2 x 2 square at (1, 1) of the target, so every pixel of mem is red.
  mem.BitBlt(0, 0, 2, 2, dc, 1, 1, SRCCOPY);
  EXPECT_EQ(mem.GetPixel(1, 1), RGB(255, 0, 0));
  CBrush blue(RGB(0, 0, 255));
  CRect whole(0, 0, 6, 6);
  dc->FillRect(&whole, &blue);
  // Stretching the 2 x 2 red copy over the whole 6 x 6 paints over the blue fill, so (5, 5) ends
  // up red.
  dc->StretchBlt(0, 0, 6, 6, &mem, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(target.at(5, 5), kRed);
  mem.SelectObject(old);
  EXPECT_EQ(dc->GetTextExtent(CString(u"")).cx, 0);
  EXPECT_GT(dc->GetTextExtent(CString(u"Word")).cx, 0);
}

TEST(Geometry, RectHelpers) {
  CRect a(0, 0, 10, 10), b(5, 5, 20, 20), c;
  EXPECT_TRUE(c.IntersectRect(&a, &b));
  EXPECT_EQ(c, CRect(5, 5, 10, 10));
  // Right and bottom edges are exclusive, so rectangles that only touch at x = 10 have an empty
  // intersection.
  EXPECT_FALSE(c.IntersectRect(&a, CRect(10, 0, 12, 5)));
  EXPECT_TRUE(c.IsRectEmpty());
  c.UnionRect(&a, &b);
  EXPECT_EQ(c, CRect(0, 0, 20, 20));
  EXPECT_TRUE(a.PtInRect(CPoint(0, 0)));
  EXPECT_FALSE(a.PtInRect(CPoint(10, 5)));
  // The rectangle grows by 1 on each side and 2 on top and bottom: (-1, -2, 11, 12). Offsetting by
  // 3 moves its top left to (2, 1).
  a.InflateRect(1, 2);
  EXPECT_EQ(a.Width(), 12);
  EXPECT_EQ(a.Height(), 14);
  a.OffsetRect(3, 3);
  EXPECT_EQ(a.TopLeft(), CPoint(2, 1));
}

}  // namespace
}  // namespace qm::test
