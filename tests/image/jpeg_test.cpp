// The picture decoder: good pictures in any piece size, scaling, and bad
// data that must fail without leaving a bitmap behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/image/imgdecmp.h"
#include "tests/image/jpeg_maker.h"

namespace qm::test {
namespace {

// Indexed by bottom-half * 2 + right-half: red at top left, green at top right, blue at bottom
// left, white at bottom right.
constexpr std::uint32_t kQuadrants[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// Four flat quadrants: red, green / blue, white.
std::vector<std::uint8_t> QuadrantJpeg(int w, int h, JpegOptions options = {}) {
  return MakeJpeg(w, h, [w, h](int x, int y) {
    // For 48 by 32, the point (36, 8) gives (0) * 2 + (1) = 1, which is green.
    return kQuadrants[(y >= h / 2) * 2 + (x >= w / 2)];
  }, options);
}

// The caller's side, as the picture class does it: a cursor over bytes.
struct Cursor {
  // Not owned; pos is the next byte to hand out.
  const std::vector<std::uint8_t>* data;
  size_t pos = 0;
  int progressCalls = 0;
  HBITMAP progressBitmap = nullptr;
  BOOL progressComplete = FALSE;
};

// Hands out at most max bytes and then 0 once the data is used up: with 10 bytes left and max 7,
// it returns 7, then 3, then 0.
DWORD ReadChunk(LPSTR buffer, DWORD max, LPARAM lParam) {
  auto* c = reinterpret_cast<Cursor*>(lParam);
  const size_t n = std::min<size_t>(max, c->data->size() - c->pos);
  if (n > 0) std::memcpy(buffer, c->data->data() + c->pos, n);
  c->pos += n;
  return static_cast<DWORD>(n);
}

// Counts the calls and keeps only the latest bitmap and flag.
void Progress(HBITMAP bitmap, BOOL complete, LPARAM lParam) {
  auto* c = reinterpret_cast<Cursor*>(lParam);
  ++c->progressCalls;
  c->progressBitmap = bitmap;
  c->progressComplete = complete;
}

struct Result {
  HRESULT hr;
  HBITMAP bitmap;
  Cursor cursor;
};

// A value that is neither null nor a real bitmap, so a test can tell whether the decoder wrote
// *phBM at all.
const HBITMAP kUntouched = reinterpret_cast<HBITMAP>(static_cast<std::uintptr_t>(0x5A5A));

Result Decode(const std::vector<std::uint8_t>& bytes, DWORD piece, int scale = 100,
              int maxWidth = 10000, int maxHeight = 10000) {
  Result r{E_FAIL, kUntouched, Cursor{&bytes}};
  // The decoder's read buffer is piece bytes long, so piece caps each ReadChunk; a piece of 1
  // feeds the decoder one byte at a time.
  std::vector<BYTE> buffer(piece, 0);
  DecompressImageInfo info{};
  info.dwSize = 60;
  info.pbBuffer = buffer.data();
  info.dwBufferMax = piece;
  info.dwBufferCurrent = 0;
  info.phBM = &r.bitmap;
  info.ppImageRender = nullptr;
  info.iBitDepth = 32;
  info.lParam = reinterpret_cast<LPARAM>(&r.cursor);
  info.hdc = nullptr;
  info.iScale = scale;
  info.iMaxWidth = maxWidth;
  info.iMaxHeight = maxHeight;
  info.pfnGetData = ReadChunk;
  info.pfnImageProgress = Progress;
  info.crTransparentOverride = static_cast<COLORREF>(-1);
  r.hr = DecompressImageIndirect(&info);
  return r;
}

// Compares only the three colour bytes, each within tolerance. 0xF50308 against 0xFF0000 differs
// by 10, 3 and 8, so it counts as near.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 10) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
      return false;
  }
  return true;
}

TEST(Jpeg, DecodesInAnyPieceSizeToTheRightSizeAndColours) {
  const auto bytes = QuadrantJpeg(48, 32);
  // Sizes of 1, 7 (which divides nothing neatly) and 1024 show that decoding does not depend on
  // how the data is split.
  for (DWORD piece : {1u, 7u, 1024u}) {
    Result r = Decode(bytes, piece);
    ASSERT_EQ(r.hr, S_OK) << "piece " << piece;
    ASSERT_NE(r.bitmap, kUntouched);
    BITMAP bm{};
    ASSERT_EQ(GetObject(r.bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 48);
    EXPECT_EQ(bm.bmHeight, 32);
    EXPECT_EQ(r.cursor.pos, bytes.size()) << "every byte was pulled";
    const Surface& s = *SurfaceOfBitmap(r.bitmap);
    // These are the quadrant centres for 48 by 32: a quarter and three quarters of each side.
    const POINT centres[4] = {{12, 8}, {36, 8}, {12, 24}, {36, 24}};
    for (int q = 0; q < 4; ++q) {
      const std::uint32_t p = s.Pixel(centres[q].x, centres[q].y);
      EXPECT_TRUE(Near(p, kQuadrants[q])) << std::hex << p << " in quadrant " << q;
      // The unused top byte of each decoded pixel is zero.
      EXPECT_EQ(p >> 24, 0u);
    }
    EXPECT_EQ(r.cursor.progressCalls, 1);
    EXPECT_EQ(r.cursor.progressBitmap, r.bitmap);
    EXPECT_TRUE(r.cursor.progressComplete);
    EXPECT_TRUE(DeleteObject(r.bitmap));
  }
}

TEST(Jpeg, GrayscaleProgressiveAndCmykPicturesDecode) {
  JpegOptions gray;
  gray.grayscale = true;
  JpegOptions progressive;
  progressive.progressive = true;
  JpegOptions cmyk;
  cmyk.cmyk = true;
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::uint32_t centre;
  };
  // Gray 0x808080 keeps every channel at 128; the other two cases probe the red top-left quadrant.
  const Case cases[] = {
      {MakeJpeg(16, 16, [](int, int) { return 0x808080u; }, gray), 0x808080},
      {QuadrantJpeg(32, 32, progressive), kQuadrants[0]},
      {QuadrantJpeg(32, 32, cmyk), kQuadrants[0]},
  };
  for (const Case& k : cases) {
    Result r = Decode(k.bytes, 1024);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_TRUE(Near(SurfaceOfBitmap(r.bitmap)->Pixel(4, 4), k.centre));
    DeleteObject(r.bitmap);
  }
}

TEST(Jpeg, ScaleAndLimitsShrinkThePicture) {
  const auto bytes = QuadrantJpeg(240, 280);
  struct Case {
    int scale, maxW, maxH, width, height;
  };
  // The scale is a percentage, and the limits shrink the picture proportionally. 45% of 240 by 280
  // is 108 by 126. A width limit of 120 halves the picture to 120 by 140. A height limit of 70
  // quarters it to 60 by 70.
  const Case cases[] = {
      {100, 10000, 10000, 240, 280},
      {50, 10000, 10000, 120, 140},
      {45, 10000, 10000, 108, 126},
      {100, 120, 10000, 120, 140},
      {100, 10000, 70, 60, 70},
      {0, 0, 0, 240, 280},  // no scale and no limits: full size
  };
  for (const Case& k : cases) {
    Result r = Decode(bytes, 1024, k.scale, k.maxW, k.maxH);
    ASSERT_EQ(r.hr, S_OK);
    BITMAP bm{};
    GetObject(r.bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, k.width) << k.scale << " " << k.maxW << " " << k.maxH;
    EXPECT_EQ(bm.bmHeight, k.height);
    // Reduced quadrants keep their colours away from the edges.
    EXPECT_TRUE(Near(SurfaceOfBitmap(r.bitmap)->Pixel(k.width / 4, k.height / 4), kQuadrants[0]));
    DeleteObject(r.bitmap);
  }
}

TEST(Jpeg, CorruptOrTruncatedDataFailsAndLeavesNoBitmap) {
  const auto good = QuadrantJpeg(64, 64);
  auto truncated = good;
  truncated.resize(good.size() / 2);
  auto headerOnly = good;
  headerOnly.resize(200);
  // An end-of-image marker in the middle of the compressed data.
  auto cutShort = good;
  cutShort.resize(good.size() * 3 / 4);
  cutShort.push_back(0xFF);
  cutShort.push_back(0xD9);
  auto badMarker = good;
  badMarker[3] = 0x00;  // the marker after start-of-image is no marker
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
      {"empty", {}},
      {"text", {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'}},
      {"start marker only", {0xFF, 0xD8}},
      {"header only", headerOnly},
      {"truncated", truncated},
      {"cut short", cutShort},
      {"bad marker", badMarker},
  };
  for (const auto& [name, bytes] : cases) {
    for (DWORD piece : {1u, 1024u}) {
      Result r = Decode(bytes, piece);
      EXPECT_TRUE(FAILED(r.hr)) << name;
      // A failed decode must leave *phBM as it was, not even set to null.
      EXPECT_EQ(r.bitmap, kUntouched) << name;
      EXPECT_EQ(r.cursor.progressCalls, 0) << name;
    }
  }
}

// The first 100 bytes are already in the buffer, with dwBufferCurrent saying so, and the cursor
// holds only the rest. Decoding can succeed only if those buffered bytes are read before ReadChunk
// is called. Every other field stays zero, including the progress callback.
TEST(Jpeg, DataAlreadyInTheBufferIsUsedFirst) {
  const auto bytes = QuadrantJpeg(16, 16);
  const size_t preloaded = 100;
  std::vector<std::uint8_t> rest(bytes.begin() + preloaded, bytes.end());
  Cursor cursor{&rest};
  std::vector<BYTE> buffer(1024);
  std::memcpy(buffer.data(), bytes.data(), preloaded);
  HBITMAP bitmap = nullptr;
  DecompressImageInfo info{};
  info.pbBuffer = buffer.data();
  info.dwBufferMax = 1024;
  info.dwBufferCurrent = preloaded;
  info.phBM = &bitmap;
  info.lParam = reinterpret_cast<LPARAM>(&cursor);
  info.iScale = 100;
  info.pfnGetData = ReadChunk;
  EXPECT_EQ(DecompressImageIndirect(&info), S_OK);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_TRUE(DeleteObject(bitmap));

  // A null info, or a null phBM, is rejected before any decoding.
  EXPECT_EQ(DecompressImageIndirect(nullptr), E_INVALIDARG);
  info.phBM = nullptr;
  EXPECT_EQ(DecompressImageIndirect(&info), E_INVALIDARG);
}

TEST(Jpeg, TheDecodedBitmapDrawsThroughAMemoryContext) {
  // The picture class's path: decode, select into a memory context, copy.
  const auto bytes = QuadrantJpeg(240, 280);
  Result r = Decode(bytes, 1024);
  ASSERT_EQ(r.hr, S_OK);
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP screenSized = CreateCompatibleBitmap(mem, GetDeviceCaps(mem, HORZRES), GetDeviceCaps(mem, VERTRES));
  HGDIOBJ original = SelectObject(mem, screenSized);
  // Selecting the decoded bitmap returns the screen-sized one, which is then no longer selected
  // and can be deleted.
  EXPECT_EQ(SelectObject(mem, r.bitmap), screenSized);
  DeleteObject(screenSized);
  Surface screen(240, 320, 0);
  // The surface DC draws at an offset of 26 rows and clips to rows 26 through 293. The 280-row
  // blit would reach row 305, so its bottom rows are cut off.
  HDC target = CreateSurfaceDC(screen, POINT{0, 26}, RECT{0, 26, 240, 294});
  BitBlt(target, 0, 0, 240, 280, mem, 0, 0, SRCCOPY);
  // (60, 96) is 70 rows into the picture, which is red; (180, 236) is 210 rows in and on the right
  // half, which is white.
  EXPECT_TRUE(Near(screen.Pixel(60, 26 + 70), kQuadrants[0]));
  EXPECT_TRUE(Near(screen.Pixel(180, 26 + 210), kQuadrants[3]));
  EXPECT_EQ(screen.Pixel(180, 295), 0u) << "clipped to the work area";
  DeleteDC(target);
  // The original bitmap is selected back before the context is deleted, and the decoded bitmap is
  // deleted only after that.
  SelectObject(mem, original);
  DeleteDC(mem);
  DeleteObject(r.bitmap);
}

}  // namespace
}  // namespace qm::test
