// PNG files: a surface survives a write and a read; bad files are refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "platform/image/png_io.h"

namespace qm::test {
namespace {

std::string TempPath(const char* name) {
  return ::testing::TempDir() + "/quillmere_png_" + std::to_string(::getpid()) + "_" + name;
}

TEST(Png, WriteThenReadGivesTheSamePixels) {
  Surface s(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) s.SetPixel(x, y, static_cast<std::uint32_t>((x * 37) << 16 | (y * 51) << 8 | (x + y)));
  const std::string path = TempPath("round.png");
  ASSERT_TRUE(WritePng(s, path));
  Surface back;
  ASSERT_TRUE(ReadPng(path, back));
  ASSERT_EQ(back.width(), 7);
  ASSERT_EQ(back.height(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(back.Pixel(x, y), s.Pixel(x, y));
  std::remove(path.c_str());
}

// The screen's size and odd sizes, with every byte of every pixel drawn at
// random: the unused top byte is dropped, the colours come back exactly.
TEST(Png, EveryColourOfAScreenComesBack) {
  std::mt19937 rng(12);
  const std::pair<int, int> sizes[] = {{240, 320}, {1, 1}, {3, 700}, {513, 2}};
  for (const auto& [width, height] : sizes) {
    Surface s(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) s.SetPixel(x, y, static_cast<std::uint32_t>(rng()));
    const std::string path = TempPath("screen.png");
    ASSERT_TRUE(WritePng(s, path));
    Surface back;
    ASSERT_TRUE(ReadPng(path, back));
    ASSERT_EQ(back.width(), width);
    ASSERT_EQ(back.height(), height);
    int wrong = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) wrong += back.Pixel(x, y) != (s.Pixel(x, y) & kPixelRgbMask);
    EXPECT_EQ(wrong, 0) << width << "x" << height;
    std::remove(path.c_str());
  }
}

TEST(Png, MissingOrInvalidFilesLeaveTheSurfaceAlone) {
  const std::string bad = TempPath("bad.png");
  std::ofstream(bad) << "\x89PNG\r\n\x1a\n but then nonsense";
  Surface s(2, 2, 0x123456);
  for (const std::string& path : {bad, TempPath("missing.png")}) {
    EXPECT_FALSE(ReadPng(path, s));
    EXPECT_EQ(s.width(), 2);
    EXPECT_EQ(s.Pixel(1, 1), 0x123456u);
  }
  EXPECT_FALSE(WritePng(s, "/nonexistent-dir/x.png"));
  std::remove(bad.c_str());
}

}  // namespace
}  // namespace qm::test
