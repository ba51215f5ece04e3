// Fonts and text: measuring against FreeType, styles, backgrounds, DrawText
// layout and the family list.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/gdi.h"
#include "tests/gdi/canvas.h"

namespace qm::test {
namespace {

HFONT MakeFont(const char16_t* face, LONG height, LONG weight = FW_NORMAL, bool underline = false,
               bool italic = false) {
  // Only face, height, weight, underline and italic vary; width, angles and strike-out stay 0.
  return CreateFont(height, 0, 0, 0, weight, italic, underline, FALSE, ANSI_CHARSET, 0, 0, 0, 0,
                    face);
}

// The advances FreeType itself gives for the file, at the pixel size.
int FreeTypeWidth(const FontFile& file, const std::u16string& text) {
  FT_Library lib;
  // The library is opened here, apart from the engine under test, so both sides measure
  // independently.
  EXPECT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  EXPECT_EQ(FT_New_Face(lib, file.path.c_str(), file.index, &face), 0);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(file.pixelSize));
  int width = 0;
  for (char16_t ch : text) {
    FT_Load_Char(face, ch, FT_LOAD_DEFAULT);
    // Advances are 26.6 fixed point; adding 32 before shifting rounds each glyph to the nearest
    // pixel, e.g. 600 gives 632 >> 6 = 9, and the engine must round per glyph the same way to
    // match.
    width += static_cast<int>((face->glyph->advance.x + 32) >> 6);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return width;
}

TEST(Text, ExtentsAreTheSumOfFreeTypeAdvancesInTheMappedFace) {
  struct Case {
    const char16_t* face;
    LONG height;
    const char* file;  // part of the file name the classic face maps to
  };
  const Case cases[] = {
      {u"Courier New", -16, "LiberationMono"},
      {u"Arial", -16, "LiberationSans"},
      {u"Times New Roman", -12, "LiberationSerif"},
      {u"Arial", -27, "LiberationSans"},
  };
  // FT_Load_Char advances carry no kerning, so equality over pairs such as AV and Ta shows the
  // extent doesn't kern either.
  const std::u16string text = u"In the beginning God created the heaven, AVAV Ta.";
  for (const Case& k : cases) {
    Canvas c(10, 10);
    HFONT font = MakeFont(k.face, k.height);
    HGDIOBJ old = SelectObject(c.dc(), font);
    FontFile file;
    ASSERT_TRUE(ResolveFontFile(font, &file));
    EXPECT_NE(file.path.find(k.file), std::string::npos) << file.path;
    // A negative height is the pixel size asked for: -16 gives 16.
    EXPECT_EQ(file.pixelSize, -k.height);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32(c.dc(), text.c_str(), static_cast<int>(text.size()), &size));
    EXPECT_EQ(size.cx, FreeTypeWidth(file, text)) << file.path;
    TEXTMETRIC tm{};
    GetTextMetrics(c.dc(), &tm);
    EXPECT_EQ(size.cy, tm.tmHeight);
    // The extent's height is one cell, ascent plus descent, never below the pixel size asked for.
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GE(tm.tmHeight, -k.height);
    SelectObject(c.dc(), old);
    DeleteObject(font);
  }
}

TEST(Text, PositiveHeightIsTheCellHeight) {
  Canvas c(10, 10);
  for (LONG h : {12, 24, 31}) {
    HFONT font = MakeFont(u"Arial", h, FW_BOLD);
    SelectObject(c.dc(), font);
    TEXTMETRIC tm{};
    GetTextMetrics(c.dc(), &tm);
    // A positive height is the whole cell, internal leading included, so it comes back exactly and
    // the leading is above zero.
    EXPECT_EQ(tm.tmHeight, h);
    EXPECT_GT(tm.tmInternalLeading, 0);
    // The stock font is selected first so the made font is no longer selected when deleted.
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
}

// Heights the font engine cannot make are refused, not drawn as something
// else; every height up to the limit either way is made.
TEST(Text, AFontHeightBeyondTheEnginesLimitIsRefused) {
  const struct {
    LONG height;
    bool made;
  } cases[] = {{0, true},
               {-16, true},
               {-kMaxFontHeight, true},
               {kMaxFontHeight, true},
               {-kMaxFontHeight - 1, false},
               {kMaxFontHeight + 1, false},
               {std::numeric_limits<LONG>::min(), false},
               {std::numeric_limits<LONG>::max(), false},
               {0x00FFFFF0, false}};
  for (const auto& c : cases) {
    LOGFONT lf{};
    lf.lfHeight = c.height;
    HFONT font = CreateFontIndirect(&lf);
    // A refused height yields a null handle; both extremes of LONG fall on the refused side.
    EXPECT_EQ(font != nullptr, c.made) << c.height;
    if (font != nullptr) DeleteObject(font);
  }
}

TEST(Text, BoldIsWiderThanRegularAndUnknownFacesStillDraw) {
  const std::u16string text = u"Blessed are the meek";
  Canvas c(10, 10);
  // Each measurement selects its own font and then the stock font again, so every font is
  // deselected before it is deleted.
  auto width = [&](const char16_t* face, LONG weight) {
    HFONT font = MakeFont(face, -16, weight);
    SelectObject(c.dc(), font);
    SIZE s{};
    GetTextExtentPoint32(c.dc(), text.c_str(), static_cast<int>(text.size()), &s);
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    return s.cx;
  };
  EXPECT_GT(width(u"Arial", FW_BOLD), width(u"Arial", FW_NORMAL));
  EXPECT_GT(width(u"Tahoma", FW_BOLD), width(u"Tahoma", FW_NORMAL));
  // A face with no match still resolves to some file and measures wider than zero.
  EXPECT_GT(width(u"No Such Face Anywhere", FW_NORMAL), 0);
}

TEST(Text, UnderlineAndStrikeOutAreDrawnFromTheFontMetrics) {
  const std::u16string text = u"nnnn";  // no descenders, no ink mid-way between stems
  auto draw = [&](bool underline, bool strike, Canvas& c) {
    HFONT font = CreateFont(-20, 0, 0, 0, FW_NORMAL, FALSE, underline, strike, 0, 0, 0, 0, 0, u"Arial");
    SelectObject(c.dc(), font);
    SetBkMode(c.dc(), TRANSPARENT);
    TextOut(c.dc(), 0, 0, text.c_str(), static_cast<int>(text.size()));
    TEXTMETRIC tm{};
    GetTextMetrics(c.dc(), &tm);
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    return tm;
  };
  Canvas plain(60, 30), under(60, 30), struck(60, 30);
  const TEXTMETRIC tm = draw(false, false, plain);
  draw(true, false, under);
  draw(false, true, struck);
  // Below is from one past the ascent to the cell's bottom, where the text has no ink; an
  // underline must put 30 or more pixels there.
  const RECT below{0, tm.tmAscent + 1, 60, tm.tmHeight};
  EXPECT_EQ(plain.CountInk(below), 0);
  EXPECT_GE(under.CountInk(below), 30) << "a line under the baseline across the text";
  // tm comes from the plain call, so it reports no underline.
  EXPECT_EQ(tm.tmUnderlined, 0);
  // Strike-out adds ink above the baseline, not below it.
  const RECT above{0, 0, 60, tm.tmAscent};
  // The strike line adds more than 20 pixels above the baseline.
  EXPECT_GT(struck.CountInk(above), plain.CountInk(above) + 20);
  EXPECT_EQ(struck.CountInk(below), 0);
}

TEST(Text, OpaqueModeFillsTheCellAndTransparentModeDoesNot) {
  for (int mode : {OPAQUE, TRANSPARENT}) {
    Canvas c(60, 30);
    SetBkMode(c.dc(), mode);
    SetBkColor(c.dc(), RGB(0, 0, 255));
    SetTextColor(c.dc(), RGB(255, 0, 0));
    TextOut(c.dc(), 2, 2, u"ii", 2);
    SIZE s{};
    GetTextExtentPoint32(c.dc(), u"ii", 2, &s);
    // Top-left corner of the cell holds no glyph ink.
    EXPECT_EQ(c.at(2, 2), mode == OPAQUE ? kBlue : kWhite);
    EXPECT_EQ(c.at(2 + s.cx, 2), kWhite) << "nothing right of the cell";
    // The red glyphs leave ink inside the cell, counted against the background colour of each
    // mode.
    EXPECT_GT(c.CountInk(RECT{2, 2, 2 + s.cx, 2 + s.cy}, mode == OPAQUE ? kBlue : kWhite), 0);
  }
  // ETO_OPAQUE fills its rectangle whatever the mode.
  Canvas c(20, 20);
  SetBkMode(c.dc(), TRANSPARENT);
  SetBkColor(c.dc(), RGB(0, 255, 0));
  RECT r{5, 5, 10, 10};
  // No text is given, only the rectangle: {5, 5, 10, 10} is 5 by 5, so 25 green pixels.
  ExtTextOut(c.dc(), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  EXPECT_EQ(c.CountInk(RECT{0, 0, 20, 20}), 25);
  EXPECT_EQ(c.at(5, 5), kGreen);
}

TEST(Text, FitAndPartialExtents) {
  Canvas c(10, 10);
  const std::u16string text = u"abcd";
  SIZE ab{}, all{};
  GetTextExtentPoint32(c.dc(), text.c_str(), 2, &ab);
  int fit = -1;
  // Entries start at -1 so the test can tell which ones were written.
  int dx[4] = {-1, -1, -1, -1};
  // The limit equals the width of "ab", so exactly two characters fit; dx holds running widths, so
  // dx[1] is that of "ab".
  ASSERT_TRUE(GetTextExtentExPoint(c.dc(), text.c_str(), 4, ab.cx, &fit, dx, &all));
  EXPECT_EQ(fit, 2);
  EXPECT_EQ(dx[1], ab.cx);
  EXPECT_EQ(dx[2], -1) << "entries past the fit are left alone";
  SIZE full{};
  GetTextExtentPoint32(c.dc(), text.c_str(), 4, &full);
  EXPECT_EQ(all.cx, full.cx) << "the size covers the whole text";
  // Without a fit pointer the limit is ignored and every entry is filled.
  GetTextExtentExPoint(c.dc(), text.c_str(), 4, 0, nullptr, dx, &all);
  EXPECT_EQ(dx[3], full.cx);
  // A lone surrogate measures as the replacement character.
  SIZE lone{}, replacement{};
  const char16_t loneText[] = {0xD800, 0};
  const char16_t replacementText[] = {0xFFFD, 0};
  GetTextExtentPoint32(c.dc(), loneText, 1, &lone);
  GetTextExtentPoint32(c.dc(), replacementText, 1, &replacement);
  EXPECT_EQ(lone.cx, replacement.cx);
}

// Draws `text` with DrawText into `rect` and, on a second canvas, the lines
// with TextOut at the positions the flags ask for; the pictures must match.
struct Layout {
  // The expected x is in pixels; the second member is a line index, multiplied by the line height
  // when drawn.
  UINT flags;
  RECT rect;
  std::u16string text;
  std::vector<std::pair<std::u16string, POINT>> expectedLines;  // POINT: x, line index
};

TEST(Text, DrawTextAlignsAndBreaksLikeExplicitTextOut) {
  Canvas probe(1, 1);
  HFONT font = MakeFont(u"Arial", -16);
  SelectObject(probe.dc(), font);
  TEXTMETRIC tm{};
  GetTextMetrics(probe.dc(), &tm);
  auto width = [&](const std::u16string& s) {
    SIZE z{};
    GetTextExtentPoint32(probe.dc(), s.c_str(), static_cast<int>(s.size()), &z);
    return static_cast<int>(z.cx);
  };
  const RECT box{10, 5, 150, 65};
  const int boxW = box.right - box.left;
  const std::u16string word = u"Grace";
  const int twoWords = width(u"alpha beta");
  // Two pixels wider than "alpha beta": that pair fits on one line and "gamma" wraps.
  const RECT narrow{0, 0, twoWords + 2, 100};
  const std::vector<Layout> layouts = {
      {DT_LEFT | DT_SINGLELINE, box, word, {{word, {box.left, 0}}}},
      {DT_CENTER | DT_SINGLELINE, box, word, {{word, {box.left + (boxW - width(word)) / 2, 0}}}},
      {DT_RIGHT | DT_SINGLELINE, box, word, {{word, {box.right - width(word), 0}}}},
      {DT_WORDBREAK, narrow, u"alpha beta gamma", {{u"alpha beta", {0, 0}}, {u"gamma", {0, 1}}}},
      {DT_WORDBREAK | DT_CENTER, narrow, u"alpha beta gamma",
       {{u"alpha beta", {(narrow.right - twoWords) / 2, 0}},
        {u"gamma", {(narrow.right - width(u"gamma")) / 2, 1}}}},
      {0, box, u"one\r\ntwo", {{u"one", {box.left, 0}}, {u"two", {box.left, 1}}}},
      // A word wider than the line breaks at the edge; a long path breaks
      // after a separator, between names, never inside one.
      {DT_WORDBREAK, RECT{0, 0, width(u"alpha") + 2, 100}, u"alphabeta",
       {{u"alpha", {0, 0}}, {u"beta", {0, 1}}}},
      {DT_WORDBREAK, RECT{0, 0, width(u"/home/ann/regis") + 2, 100}, u"/home/ann/registry.reg",
       {{u"/home/ann/", {0, 0}}, {u"registry.reg", {0, 1}}}},
      {DT_WORDBREAK, RECT{0, 0, width(u"at /home/ann/regis") + 2, 100}, u"at /home/ann/registry.reg",
       {{u"at", {0, 0}}, {u"/home/ann/", {0, 1}}, {u"registry.reg", {0, 2}}}},
      {DT_SINGLELINE, box, u"&File", {{u"File", {box.left, 0}}}},
  };
  for (const Layout& l : layouts) {
    Canvas a(160, 100), b(160, 100);
    for (Canvas* c : {&a, &b}) {
      SelectObject(c->dc(), font);
      SetBkMode(c->dc(), TRANSPARENT);
    }
    RECT r = l.rect;
    // DT_NOPREFIX keeps the ampersand as text here; the return is the height drawn, one cell per
    // line.
    const int height = DrawText(a.dc(), l.text.c_str(), -1, &r, l.flags | DT_NOPREFIX);
    EXPECT_EQ(height, static_cast<int>(l.expectedLines.size()) * tm.tmHeight);
    for (const auto& [line, at] : l.expectedLines) {
      // Each line's top is the rectangle's top plus its index times the cell height.
      TextOut(b.dc(), at.x, l.rect.top + at.y * tm.tmHeight, line.c_str(), static_cast<int>(line.size()));
    }
    // The TextOut picture of "File" has no underline, so here the unprefixed drawing must carry
    // more ink than it and ink under the baseline beneath the F.
    if (l.text[0] == u'&') {
      // Without DT_NOPREFIX the mark is removed and the F underlined.
      Canvas p(160, 100);
      SelectObject(p.dc(), font);
      r = l.rect;
      DrawText(p.dc(), l.text.c_str(), -1, &r, l.flags);
      EXPECT_EQ(p.CountInk(RECT{0, 0, 160, 100}) - b.CountInk(RECT{0, 0, 160, 100}) > 0, true);
      EXPECT_GT(p.CountInk(RECT{box.left, box.top + tm.tmAscent + 1, box.left + width(u"F"), box.top + tm.tmHeight}), 0);
      continue;
    }
    EXPECT_EQ(a.Ascii(), b.Ascii()) << "flags " << l.flags;
    for (Canvas* c : {&a, &b}) SelectObject(c->dc(), GetStockObject(SYSTEM_FONT));
  }
  SelectObject(probe.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST(Text, DrawTextVerticalCentringAndCalcRect) {
  Canvas a(100, 60), b(100, 60);
  TEXTMETRIC tm{};
  GetTextMetrics(a.dc(), &tm);
  RECT r{0, 0, 100, 60};
  // The line's top is (60 - tmHeight) / 2, and the returned height runs from the rectangle's top
  // to the line's bottom.
  EXPECT_EQ(DrawText(a.dc(), u"Title", -1, &r, DT_SINGLELINE | DT_VCENTER),
            (60 - tm.tmHeight) / 2 + tm.tmHeight);
  TextOut(b.dc(), 0, (60 - tm.tmHeight) / 2, u"Title", 5);
  EXPECT_EQ(a.Ascii(), b.Ascii());
  // DT_CALCRECT only measures: the empty rectangle at (3, 4) grows to the text's width and one
  // line's height.
  RECT calc{3, 4, 3, 4};
  const int h = DrawText(a.dc(), u"alpha beta", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
  SIZE s{};
  GetTextExtentPoint32(a.dc(), u"alpha beta", 10, &s);
  EXPECT_EQ(h, tm.tmHeight);
  EXPECT_EQ(calc.right, 3 + s.cx);
  EXPECT_EQ(calc.bottom, 4 + tm.tmHeight);
  // An ellipsis keeps a too-long single line inside its rectangle.
  Canvas e(200, 20);
  RECT tight{0, 0, 40, 20};
  // With clipping off, only the ellipsis keeps the ink inside the 40-pixel width.
  DrawText(e.dc(), u"A very long caption indeed", -1, &tight, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  EXPECT_EQ(e.CountInk(RECT{41, 0, 200, 20}), 0);
  EXPECT_GT(e.CountInk(RECT{0, 0, 40, 20}), 0);
}

TEST(Text, TheDefaultFontIsTheEightPointSystemFont) {
  Canvas c(1, 1);
  LOGFONT lf{};
  GetObject(GetCurrentObject(c.dc(), OBJ_FONT), sizeof lf, &lf);
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"System");
  // The default font's description is the "System" face at height -11.
  EXPECT_EQ(lf.lfHeight, -11);
}

// The regular face of a family, loaded with a bold or italic description,
// as happens for a family installed without those faces.
TEST(Text, MissingBoldAndItalicFacesAreSynthesised) {
  HFONT arial = MakeFont(u"Arial", -20);
  FontFile regular;
  ASSERT_TRUE(ResolveFontFile(arial, &regular));
  DeleteObject(arial);
  LOGFONT lf{};
  lf.lfHeight = -20;
  lf.lfWeight = FW_NORMAL;
  // The regular file is loaded with each description; the instance marks as synthetic each style
  // the description asks for that the file doesn't hold.
  auto plain = FontInstance::FromFile(regular.path, regular.index, u"Liberation Sans", lf);
  lf.lfWeight = FW_BOLD;
  auto bold = FontInstance::FromFile(regular.path, regular.index, u"Liberation Sans", lf);
  lf.lfWeight = FW_NORMAL;
  lf.lfItalic = 1;
  auto italic = FontInstance::FromFile(regular.path, regular.index, u"Liberation Sans", lf);
  EXPECT_FALSE(plain->file().syntheticBold);
  EXPECT_TRUE(bold->file().syntheticBold);
  EXPECT_TRUE(italic->file().syntheticItalic);
  EXPECT_FALSE(italic->file().syntheticBold);
  auto ink = [](const Glyph& g) {
    long sum = 0;
    for (auto c : g.coverage) sum += c;
    return sum;
  };
  for (char32_t ch : {U'm', U'l', U'A'}) {
    // Emboldening thickens strokes by a pixel at this size and advances a
    // pixel further; the slant keeps the advance.
    EXPECT_EQ(bold->Advance(ch), plain->Advance(ch) + 1);
    EXPECT_EQ(italic->Advance(ch), plain->Advance(ch));
    const Glyph& p = plain->Rendered(ch);
    const Glyph& b = bold->Rendered(ch);
    const Glyph& i = italic->Rendered(ch);
    // Bold must carry more than 6/5 of the plain glyph's coverage.
    EXPECT_GT(ink(b), ink(p) * 6 / 5) << static_cast<char>(ch);
    EXPECT_NE(i.coverage, p.coverage) << static_cast<char>(ch);
    if (ch != U'A') {  // upright stems lean out to the right
      EXPECT_GT(i.left + i.width, p.left + p.width) << static_cast<char>(ch);
    }
  }
  // A real bold face needs no synthesis.
  HFONT arialBold = MakeFont(u"Arial", -20, FW_BOLD);
  FontFile boldFile;
  ResolveFontFile(arialBold, &boldFile);
  EXPECT_FALSE(boldFile.syntheticBold);
  EXPECT_NE(boldFile.path, regular.path);
  DeleteObject(arialBold);
}

struct Families {
  std::vector<std::u16string> names;
  // stopAfter makes the callback return 0 once that many names are in, which ends the enumeration.
  int stopAfter = 0;  // 0: never stop
};

int CollectFamily(const LOGFONT* lf, const TEXTMETRIC* tm, DWORD type, LPARAM param) {
  auto* f = reinterpret_cast<Families*>(param);
  EXPECT_EQ(type, TRUETYPE_FONTTYPE);
  EXPECT_GT(tm->tmHeight, 0);
  f->names.emplace_back(lf->lfFaceName);
  // EnumFontFamilies returns the callback's last answer: 1 when it ran to the end, 0 when stopped.
  return (f->stopAfter && static_cast<int>(f->names.size()) >= f->stopAfter) ? 0 : 1;
}

TEST(Text, EnumFontFamiliesListsTheClassicNamesSortedAndOnce) {
  Families all;
  // With no family named, each family is listed once.
  EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, CollectFamily, reinterpret_cast<LPARAM>(&all)), 1);
  for (const char16_t* name : {u"Courier New", u"Arial", u"Times New Roman", u"Liberation Mono"}) {
    EXPECT_EQ(std::count(all.names.begin(), all.names.end(), std::u16string(name)), 1)
        << CString(std::u16string(name)).ToUtf8();
  }
  auto lower = [](std::u16string s) {
    for (auto& ch : s) ch = ToLowerWide(ch);
    return s;
  };
  for (size_t i = 1; i < all.names.size(); ++i) {
    // Strictly increasing, compared without case, so no name comes twice.
    EXPECT_LT(lower(all.names[i - 1]), lower(all.names[i]));
  }
  Families first;
  first.stopAfter = 1;
  EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, CollectFamily, reinterpret_cast<LPARAM>(&first)), 0);
  EXPECT_EQ(first.names.size(), 1u);
  // One family's styles: a classic name lists its stand-in's faces.
  Families styles;
  // A family named lists its faces, each under the name asked for.
  EnumFontFamilies(nullptr, u"Courier New", CollectFamily, reinterpret_cast<LPARAM>(&styles));
  EXPECT_GE(styles.names.size(), 2u);
  EXPECT_EQ(styles.names.front(), u"Courier New");
}

}  // namespace
}  // namespace qm::test
