// The program's icon, group 128, decoded from its PNG images.
#include <gtest/gtest.h>

#include "platform/resources/icon.h"
#include "platform/resources/resources.h"

namespace {

// 16 and 32 pixels for the screen, 128 for the 32-pixel icon on a screen
// drawn at 4 times.
TEST(Icons, ProgramIconHasItsSizes) {
  HICON icon = LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(128));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(128)), icon) << "icons are shared";

  struct Case {
    int asked;
    int given;
  } cases[] = {{32, 32}, {16, 16}, {20, 32}, {8, 16}, {48, 128}, {96, 128}, {128, 128}, {300, 128}};
  for (const Case& c : cases) {
    const qm::IconImage* image = qm::IconImageFor(icon, c.asked);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, c.given) << c.asked;
    EXPECT_EQ(image->height, c.given) << c.asked;
    ASSERT_EQ(image->argb.size(), static_cast<size_t>(c.given * c.given));
  }
  // A rounded square: clear corners, an opaque middle.
  const qm::IconImage& big = *qm::IconImageFor(icon, 32);
  EXPECT_EQ(big.argb[0] >> 24, 0u);
  EXPECT_EQ(big.argb[16 * 32 + 2] >> 24, 0xFFu);
  EXPECT_EQ(DestroyIcon(icon), TRUE);
  EXPECT_NE(qm::IconImageFor(LoadIcon(nullptr, MAKEINTRESOURCE(128)), 16), nullptr);
}

TEST(Icons, UnreadableIconsGiveNothing) {
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(200)), nullptr);  // PNG signature, then garbage
  EXPECT_EQ(qm::IconImageFor(nullptr, 16), nullptr);
  const BYTE truncated[] = {0, 0, 1, 0, 5, 0, 32, 32};
  const BYTE notIcon[] = {0, 0, 2, 0, 0, 0};
  const BYTE offsetPastEnd[] = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 8, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF};
  EXPECT_TRUE(qm::DecodeIconFile(truncated, sizeof truncated).empty());
  EXPECT_TRUE(qm::DecodeIconFile(notIcon, sizeof notIcon).empty());
  EXPECT_TRUE(qm::DecodeIconFile(offsetPastEnd, sizeof offsetPastEnd).empty());
  EXPECT_TRUE(qm::DecodeIconFile(nullptr, 0).empty());
}

}  // namespace
