// Exact pixels of fills, pens, blits and stretching; clip, origin and state.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "tests/gdi/canvas.h"

namespace qm::test {
namespace {

// FillRect treats the RECT as half-open: {1, 1, 4, 3} inks columns 1 to 3 and rows 1 to 2, a 3 by
// 2 block, so the right and bottom edges stay white.
TEST(Raster, FillRectCoversLeftTopButNotRightBottom) {
  Canvas c(6, 4);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT r{1, 1, 4, 3};
  EXPECT_TRUE(FillRect(c.dc(), &r, red));
  EXPECT_EQ(c.Ascii(),
            "......\n"
            ".###..\n"
            ".###..\n"
            "......\n");
  // Reading the stored pixel checks the colour itself: the brush's RGB(255, 0, 0) must arrive as
  // kRed, not merely as some ink.
  EXPECT_EQ(c.at(1, 1), kRed);
  // The brush was never selected into the context, so it can be deleted at once.
  DeleteObject(red);
}

// The pen never inks the last point of a line: 0 to 5 across row 1 inks x 0 to 4, the diagonal to
// (4, 4) stops at (3, 3), and a line from a point to itself inks nothing.
TEST(Raster, PenLinesLeaveOutTheirEndPoint) {
  struct Case {
    POINT from, to;
    const char* picture;
  };
  const Case cases[] = {
      {{0, 1}, {5, 1}, ".....\n#####\n.....\n.....\n"},
      {{2, 0}, {2, 3}, "..#..\n..#..\n..#..\n.....\n"},
      {{0, 0}, {4, 4}, "#....\n.#...\n..#..\n...#.\n"},
      {{3, 2}, {3, 2}, ".....\n.....\n.....\n.....\n"},
  };
  // A fresh canvas per case keeps earlier lines out of later pictures.
  for (const Case& k : cases) {
    Canvas c(5, 4);
    // MoveToEx only sets the current position; LineTo draws from it, so the two calls must come in
    // this order.
    MoveToEx(c.dc(), k.from.x, k.from.y, nullptr);
    LineTo(c.dc(), k.to.x, k.to.y);
    EXPECT_EQ(c.Ascii(), k.picture) << k.from.x << "," << k.from.y << " to " << k.to.x << "," << k.to.y;
  }
}

// A 3-pixel pen spreads one pixel on every side of the thin line's pixels x 1 to 4 on row 2,
// giving columns 0 to 5 and rows 1 to 3.
TEST(Raster, WidePenAndColouredPenAndNullPen) {
  Canvas c(8, 5);
  HPEN blue = CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
  // The previous pen is kept so it can be put back before blue is deleted.
  HGDIOBJ old = SelectObject(c.dc(), blue);
  MoveToEx(c.dc(), 1, 2, nullptr);
  LineTo(c.dc(), 5, 2);
  EXPECT_EQ(c.Ascii(),
            "........\n"
            "######..\n"
            "######..\n"
            "######..\n"
            "........\n");
  EXPECT_EQ(c.at(1, 2), kBlue);
  // With NULL_PEN, LineTo still moves from (5, 2) to (0, 0), but nothing is inked, so the whole
  // canvas counts zero.
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  c.surface().Fill(kWhite);
  LineTo(c.dc(), 0, 0);
  EXPECT_EQ(c.CountInk(RECT{0, 0, 8, 5}), 0);
  SelectObject(c.dc(), old);
  DeleteObject(blue);
}

// The default pen frames {0, 0, 5, 4} on x 0 to 4 and y 0 to 3 in black, column 5 stays white, and
// the brush fills the inside.
TEST(Raster, RectangleFramesWithPenAndFillsWithBrush) {
  Canvas c(6, 5);
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  HGDIOBJ oldBrush = SelectObject(c.dc(), green);
  Rectangle(c.dc(), 0, 0, 5, 4);
  EXPECT_EQ(c.at(0, 0), kBlack);
  EXPECT_EQ(c.at(4, 3), kBlack);
  EXPECT_EQ(c.at(5, 0), kWhite);
  // The interior, x 1 to 3 and y 1 to 2, holds the green brush.
  for (int x = 1; x <= 3; ++x) {
    EXPECT_EQ(c.at(x, 1), kGreen);
    EXPECT_EQ(c.at(x, 2), kGreen);
  }
  // Without a pen the fill stops one pixel short at the right and bottom.
  c.surface().Fill(kWhite);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  Rectangle(c.dc(), 0, 0, 5, 4);
  // Without a pen, {0, 0, 5, 4} fills columns 0 to 3 and rows 0 to 2, a 4 by 3 block instead of
  // the framed 5 by 4.
  EXPECT_EQ(c.Ascii(kWhite),
            "####..\n"
            "####..\n"
            "####..\n"
            "......\n"
            "......\n");
  SelectObject(c.dc(), oldBrush);
  DeleteObject(green);
}

TEST(Raster, ClipAndOriginOfASurfaceContext) {
  Surface screen(8, 6, kWhite);
  // Logical (0,0) at surface (2,1); drawing limited to x 2..6, y 1..4.
  HDC dc = CreateSurfaceDC(screen, POINT{2, 1}, RECT{2, 1, 6, 4});
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  // Logical {-10, -10, 100, 100} is surface {-8, -9, 102, 101}; only the clip, x 2 to 5 and y 1 to
  // 3, may change, as the loop below checks.
  RECT all{-10, -10, 100, 100};
  FillRect(dc, &all, black);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
      EXPECT_EQ(screen.Pixel(x, y), inside ? kBlack : kWhite) << x << "," << y;
    }
  }
  screen.Fill(kWhite);
  // Logical (0, 0) lands on surface (2, 1) through the origin given at creation.
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  EXPECT_EQ(screen.Pixel(2, 1), kRed);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  // Logical (5, 0) is surface (7, 1), right of the clip's edge at 6, so the stored white is not
  // reported.
  EXPECT_EQ(GetPixel(dc, 5, 0), static_cast<COLORREF>(CLR_INVALID));  // outside the clip

  // The viewport origin moves logical coordinates further; IntersectClipRect narrows.
  SetViewportOrgEx(dc, 1, 1, nullptr);
  SetPixel(dc, 0, 0, RGB(0, 0, 255));
  EXPECT_EQ(screen.Pixel(3, 2), kBlue);
  // The new rectangle is in logical coordinates: {0, 0, 1, 1} is surface {3, 2, 4, 3}, inside the
  // old clip, so one pixel is left and the region stays simple.
  EXPECT_EQ(IntersectClipRect(dc, 0, 0, 1, 1), SIMPLEREGION);
  RECT box;
  GetClipBox(dc, &box);
  // GetClipBox answers in logical coordinates, {0, 0, 1, 1}, not in surface ones.
  EXPECT_TRUE(EqualRect(&box, std::array<RECT, 1>{RECT{0, 0, 1, 1}}.data()));
  screen.Fill(kWhite);
  FillRect(dc, &all, black);
  int ink = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) ink += screen.Pixel(x, y) != kWhite;
  // The fill that covers everything now inks just the one pixel the clip leaves.
  EXPECT_EQ(ink, 1);
  EXPECT_EQ(screen.Pixel(3, 2), kBlack);
  // The context goes first; screen is a local declared before it and is destroyed after it.
  DeleteDC(dc);
}

// SaveDC returns 1 for the first level; RestoreDC(-1) pops the latest level and undoes every
// change made after it.
TEST(Raster, SaveAndRestoreBringBackObjectsColoursOriginAndClip) {
  Canvas c(4, 4);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const int level = SaveDC(c.dc());
  EXPECT_EQ(level, 1);
  SelectObject(c.dc(), red);
  SetTextColor(c.dc(), RGB(1, 2, 3));
  SetBkMode(c.dc(), TRANSPARENT);
  SetViewportOrgEx(c.dc(), 2, 2, nullptr);
  IntersectClipRect(c.dc(), 0, 0, 1, 1);
  EXPECT_TRUE(RestoreDC(c.dc(), -1));
  // Each value is back to a fresh canvas context's default: white brush, black text, opaque
  // background, origin 0.
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetTextColor(c.dc()), RGB(0, 0, 0));
  EXPECT_EQ(GetBkMode(c.dc()), OPAQUE);
  POINT org;
  GetViewportOrgEx(c.dc(), &org);
  EXPECT_EQ(org.x, 0);
  RECT box;
  GetClipBox(c.dc(), &box);
  // A right edge of 4 is the full canvas, not the one-pixel clip set after the save.
  EXPECT_EQ(box.right, 4);
  EXPECT_FALSE(RestoreDC(c.dc(), -1));  // nothing left to restore
  EXPECT_TRUE(DeleteObject(red));
}

// The copy asks for 10 by 10, but the source holds only 3 by 2, so just that much lands at (1, 1);
// source (2, 1), the blue pixel, arrives at (3, 2).
TEST(Raster, BitBltCopiesAndClipsToSource) {
  Canvas src(3, 2, kRed);
  src.surface().SetPixel(2, 1, kBlue);
  Canvas dst(5, 4);
  EXPECT_TRUE(BitBlt(dst.dc(), 1, 1, 10, 10, src.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(dst.Ascii(),
            ".....\n"
            ".###.\n"
            ".###.\n"
            ".....\n");
  EXPECT_EQ(dst.at(3, 2), kBlue);
  EXPECT_EQ(dst.at(1, 1), kRed);
  // Overlapping copy within one surface keeps the source intact while copying.
  Canvas same(4, 1);
  for (int x = 0; x < 4; ++x) same.surface().SetPixel(x, 0, static_cast<std::uint32_t>(x + 1));
  // Copying x 0 to 2 onto x 1 to 3 of the same row gives 1, 1, 2, 3: every source value is read
  // before it is overwritten.
  BitBlt(same.dc(), 1, 0, 3, 1, same.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(same.at(1, 0), 1u);
  EXPECT_EQ(same.at(2, 0), 2u);
  EXPECT_EQ(same.at(3, 0), 3u);
  // Pattern operations.
  BitBlt(dst.dc(), 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS);
  EXPECT_EQ(dst.at(0, 0), kBlack);
  PatBlt(dst.dc(), 0, 0, 1, 1, DSTINVERT);
  EXPECT_EQ(dst.at(0, 0), kWhite);
}

TEST(Raster, StretchReductionAveragesAndEnlargementRepeats) {
  // A 4 by 2 stripe pattern of black and white columns.
  Canvas src(4, 2);
  // Columns 0 and 2 are black; columns 1 and 3 stay white.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; x += 2) src.surface().SetPixel(x, y, kBlack);
  Canvas half(2, 1);
  // Halving both ways averages each 2 by 2 block, which holds one black and one white column.
  EXPECT_TRUE(StretchBlt(half.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 4, 2, SRCCOPY));
  EXPECT_EQ(half.at(0, 0), 0x808080u);  // (0 + 255) / 2 rounded, per channel
  EXPECT_EQ(half.at(1, 0), 0x808080u);

  Canvas big(4, 2);
  Canvas two(2, 1);
  two.surface().SetPixel(0, 0, kRed);
  two.surface().SetPixel(1, 0, kBlue);
  // Doubling both ways repeats each source pixel as a 2 by 2 block: red on columns 0 and 1, blue
  // on columns 2 and 3.
  StretchBlt(big.dc(), 0, 0, 4, 2, two.dc(), 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(big.at(0, 0), kRed);
  EXPECT_EQ(big.at(1, 1), kRed);
  EXPECT_EQ(big.at(2, 0), kBlue);
  EXPECT_EQ(big.at(3, 1), kBlue);

  // The options page's preview: 240 by 280 into 108 by 126, a uniform
  // picture stays uniform and fills the target exactly.
  Canvas bg(240, 280, 0x336699);
  Canvas page(120, 130);
  // An ink count of exactly 108 * 126 means only the target rectangle changed; (113, 127) is its
  // last pixel, 6 + 108 - 1 and 2 + 126 - 1.
  StretchBlt(page.dc(), 6, 2, 108, 126, bg.dc(), 0, 0, 240, 280, SRCCOPY);
  EXPECT_EQ(page.CountInk(RECT{0, 0, 120, 130}), 108 * 126);
  EXPECT_EQ(page.at(6, 2), 0x336699u);
  EXPECT_EQ(page.at(113, 127), 0x336699u);
}

// GetObject copies back the description each kind was made from and returns the bytes written, or
// 0 if it can't.
TEST(Objects, GetObjectRoundTrips) {
  LOGFONT lf{};
  lf.lfHeight = -16;
  lf.lfWeight = FW_BOLD;
  lf.lfItalic = 1;
  std::u16string face = u"Courier New";
  // lf was value-initialised, so the copied name stays terminated by the zeros after it.
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  HFONT font = CreateFontIndirect(&lf);
  LOGFONT back{};
  EXPECT_EQ(GetObject(font, sizeof back, &back), static_cast<int>(sizeof(LOGFONT)));
  EXPECT_EQ(back.lfHeight, -16);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  EXPECT_EQ(std::u16string(back.lfFaceName), face);
  // A 4-byte buffer is smaller than a LOGFONT, so nothing is copied.
  EXPECT_EQ(GetObject(font, 4, &back), 0);  // buffer too small

  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  LOGBRUSH lb{};
  GetObject(brush, sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
  EXPECT_EQ(lb.lbStyle, BS_SOLID);

  HPEN pen = CreatePen(PS_SOLID, 2, RGB(4, 5, 6));
  LOGPEN lp{};
  GetObject(pen, sizeof lp, &lp);
  EXPECT_EQ(lp.lopnWidth.x, 2);
  EXPECT_EQ(lp.lopnColor, RGB(4, 5, 6));

  // A bitmap made without a context is 32 bits a pixel: 240 * 4 = 960 bytes a row, and bmBits
  // points at the surface's own pixels.
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 240, 280);
  BITMAP bm{};
  EXPECT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(bm.bmWidth, 240);
  EXPECT_EQ(bm.bmHeight, 280);
  EXPECT_EQ(bm.bmWidthBytes, 960);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmBits, SurfaceOfBitmap(bitmap)->data());

  // Every kind of handle, once deleted, is refused by GetObject.
  for (HGDIOBJ obj : {HGDIOBJ(font), HGDIOBJ(brush), HGDIOBJ(pen), HGDIOBJ(bitmap)}) {
    EXPECT_TRUE(DeleteObject(obj));
    EXPECT_EQ(GetObject(obj, sizeof bm, &bm), 0) << "a deleted handle is refused";
  }
}

TEST(Objects, StockObjectsSurviveDeleteAndDeletedSelectionsWaitForRelease) {
  HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  // Deleting a stock object reports success but leaves it in use, as the read below shows.
  EXPECT_TRUE(DeleteObject(white));
  LOGBRUSH lb{};
  EXPECT_EQ(GetObject(white, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(255, 255, 255));
  EXPECT_EQ(GetObjectType(GetStockObject(SYSTEM_FONT)), OBJ_FONT);

  // A brush deleted while selected stays usable by the context until let go.
  Canvas c(2, 2);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(c.dc(), red);
  EXPECT_TRUE(DeleteObject(red));
  // PATCOPY paints with the selected brush, which is still red although deleted.
  PatBlt(c.dc(), 0, 0, 1, 1, PATCOPY);
  EXPECT_EQ(c.at(0, 0), kRed);
  // Selecting another brush hands back the deleted one, and only then is it freed.
  EXPECT_EQ(SelectObject(c.dc(), white), red);
  EXPECT_EQ(GetObjectType(red), 0u) << "freed once deselected";

  // The screen is what every context reports.
  EXPECT_EQ(GetDeviceCaps(c.dc(), HORZRES), 240);
  EXPECT_EQ(GetDeviceCaps(c.dc(), VERTRES), 320);
  EXPECT_EQ(GetDeviceCaps(c.dc(), LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(c.dc(), BITSPIXEL), 32);
}

// The red brush is still held by the saved level after black replaces it; DeleteDC drops the saved
// levels and so frees it.
TEST(Objects, AContextDeletedWithSavedLevelsLetsGoOfTheirObjects) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(dc, red);
  SaveDC(dc);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_EQ(GetObjectType(red), OBJ_BRUSH) << "kept for the saved level";
  DeleteDC(dc);
  EXPECT_EQ(GetObjectType(red), 0u);
}

TEST(Objects, ABitmapIsInOneMemoryContextAtATime) {
  Canvas a(2, 2);
  HDC other = CreateCompatibleDC(nullptr);
  // The bitmap is already selected into a's context, so another context is refused it and a keeps
  // it.
  EXPECT_EQ(SelectObject(other, a.bitmap()), nullptr);
  EXPECT_EQ(GetCurrentObject(a.dc(), OBJ_BITMAP), a.bitmap());
  DeleteDC(other);
}

TEST(Icons, DrawIconBlendsAlphaAndPicksTheNearestSize) {
  IconImage big{32, 32, std::vector<std::uint32_t>(32 * 32, 0xFFFF0000u)};
  IconImage small{16, 16, std::vector<std::uint32_t>(16 * 16, 0x800000FFu)};
  small.argb[0] = 0x00000000u;  // fully transparent corner
  HICON icon = CreateIconFromPixels({small, big});
  ASSERT_NE(icon, nullptr);
  // Images are kept largest first: the 32-pixel one is at the front though it was passed second.
  EXPECT_EQ(IconImagesOf(icon)->front().width, 32);
  Canvas c(40, 40);
  // Asked for 16 by 16, the 16-pixel image is used at its own size: its transparent corner leaves
  // white, and alpha 0x80 blue over white leaves 0x7F in red and green.
  DrawIconEx(c.dc(), 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(c.at(0, 0), kWhite);
  EXPECT_EQ(c.at(5, 5), 0x7F7FFFu);  // half blue over white
  EXPECT_EQ(c.at(16, 16), kWhite);
  // DrawIcon uses the 32-pixel image at (4, 4), so (35, 35) is its last pixel and (36, 36) is
  // outside.
  DrawIcon(c.dc(), 4, 4, icon);
  EXPECT_EQ(c.at(35, 35), kRed);
  EXPECT_EQ(c.at(36, 36), kWhite);
  EXPECT_TRUE(DestroyIcon(icon));
  // A destroyed icon can't be destroyed twice.
  EXPECT_FALSE(DestroyIcon(icon));
  // An image that claims 2 by 2 with no pixels makes no icon.
  EXPECT_EQ(CreateIconFromPixels({IconImage{2, 2, {}}}), nullptr);
}

}  // namespace
}  // namespace qm::test
