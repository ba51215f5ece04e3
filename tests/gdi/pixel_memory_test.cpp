// Pixel memory: blocks never overlap and keep what is written in them
// whatever is taken and given back around them; screen-sized blocks come
// from the region of huge pages, which takes back what is given back.
#include "platform/gdi/pixel_memory.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/gdi/surface.h"

namespace qm {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRegionInUse = false;  // the sanitizer watches heap blocks
#else
constexpr bool kRegionInUse = true;
#endif

struct Block {
  std::uint32_t* pixels;
  size_t count;
  std::uint32_t mark;
};

bool Intact(const Block& b) {
  for (size_t i = 0; i < b.count; ++i) {
    if (b.pixels[i] != b.mark + static_cast<std::uint32_t>(i)) return false;
  }
  return true;
}

TEST(PixelMemory, BlocksKeepTheirPixelsThroughAnyOrderOfTakingAndGiving) {
  std::mt19937 rng(21);
  // Sizes of surfaces: icons, bars, screens, pictures, and ones larger
  // than all the region holds.
  const size_t counts[] = {16, 240 * 26, 240 * 268, 240 * 320, 240 * 280, 1000 * 1000, 5000 * 1000};
  std::vector<Block> live;
  for (int step = 0; step < 150; ++step) {
    if (!live.empty() && (rng() % 3 == 0 || live.size() > 40)) {
      const size_t which = rng() % live.size();
      ASSERT_TRUE(Intact(live[which])) << "step " << step;
      FreePixelBytes(live[which].pixels, live[which].count * 4);
      live.erase(live.begin() + static_cast<long>(which));
      continue;
    }
    Block b{nullptr, counts[rng() % std::size(counts)], static_cast<std::uint32_t>(rng())};
    b.pixels = static_cast<std::uint32_t*>(AllocatePixelBytes(b.count * 4));
    for (size_t i = 0; i < b.count; ++i) b.pixels[i] = b.mark + static_cast<std::uint32_t>(i);
    live.push_back(b);
  }
  for (const Block& b : live) {
    EXPECT_TRUE(Intact(b));
    FreePixelBytes(b.pixels, b.count * 4);
  }
}

TEST(PixelMemory, ScreensComeFromTheRegionAndItsFreedBlocksJoinAgain) {
  Surface screen(240, 320);
  EXPECT_EQ(IsInPixelRegion(screen.data()), kRegionInUse);
  Surface icon(16, 16);
  EXPECT_FALSE(IsInPixelRegion(icon.data()));  // small: the C heap
  // Fill the region with screens, and more: the rest come from the heap.
  std::vector<Surface> many;
  for (int i = 0; i < 80; ++i) many.emplace_back(240, 320, static_cast<std::uint32_t>(i));
  EXPECT_FALSE(IsInPixelRegion(many.back().data()));
  for (int i = 0; i < 80; ++i) ASSERT_EQ(many[static_cast<size_t>(i)].Pixel(239, 319), static_cast<std::uint32_t>(i));
  many.clear();
  // Given back, the neighbours are one block again: room for a large picture.
  Surface large(1900, 1900);
  EXPECT_EQ(IsInPixelRegion(large.data()), kRegionInUse);
}

}  // namespace
}  // namespace qm
