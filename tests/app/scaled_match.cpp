// qm-scaled-match ONE.png SCALED.png N: whether SCALED, the same screen
// drawn at device scale N, is ONE drawn sharper: reduced by N with a box
// filter it matches ONE within a small tolerance (the same layout), and
// where ONE has a sharp edge (text, mostly) SCALED's N x N square holds
// more than one value often enough (drawn at its own resolution, not
// enlarged in blocks). Prints the figures; exit 0 when both hold, 1 when
// not, 2 for bad arguments or unreadable pictures.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/image/png_io.h"

namespace {

// Mean difference over the channels of every pixel, in levels of 255.
constexpr double kMeanLimit = 3.0;
// Share of pixels of which a channel differs by more than kFarLevels.
constexpr int kFarLevels = 96;
constexpr double kFarShareLimit = 0.01;
// An edge: neighbours differing by more than this in a channel.
constexpr int kEdgeLevels = 96;
// Share of edge pixels whose square is not one value.
constexpr double kSplitShareLimit = 0.2;

int Channel(std::uint32_t p, int c) { return static_cast<int>((p >> (8 * c)) & 0xFF); }

int MaxChannelDifference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(Channel(a, c) - Channel(b, c)));
  return most;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: qm-scaled-match ONE.png SCALED.png N\n");
    return 2;
  }
  qm::Surface one, scaled;
  const int n = std::atoi(argv[3]);
  if (!qm::ReadPng(argv[1], one) || !qm::ReadPng(argv[2], scaled) || n < 1) {
    std::fprintf(stderr, "qm-scaled-match: cannot read the pictures\n");
    return 2;
  }
  if (scaled.width() != one.width() * n || scaled.height() != one.height() * n) {
    std::printf("%s is %dx%d, not %d times %dx%d\n", argv[2], scaled.width(), scaled.height(), n, one.width(),
                one.height());
    return 1;
  }
  double total = 0;
  long far = 0, edges = 0, split = 0;
  for (int y = 0; y < one.height(); ++y) {
    for (int x = 0; x < one.width(); ++x) {
      int sum[3] = {0, 0, 0};
      bool uniform = true;
      const std::uint32_t first = scaled.Pixel(x * n, y * n) & qm::kPixelRgbMask;
      for (int dy = 0; dy < n; ++dy) {
        for (int dx = 0; dx < n; ++dx) {
          const std::uint32_t p = scaled.Pixel(x * n + dx, y * n + dy) & qm::kPixelRgbMask;
          uniform = uniform && p == first;
          for (int c = 0; c < 3; ++c) sum[c] += Channel(p, c);
        }
      }
      const std::uint32_t want = one.Pixel(x, y);
      int farthest = 0;
      for (int c = 0; c < 3; ++c) {
        const int reduced = (sum[c] + n * n / 2) / (n * n);
        const int difference = std::abs(reduced - Channel(want, c));
        total += difference;
        farthest = std::max(farthest, difference);
      }
      far += farthest > kFarLevels;
      const bool edge = (x + 1 < one.width() && MaxChannelDifference(want, one.Pixel(x + 1, y)) > kEdgeLevels) ||
                        (y + 1 < one.height() && MaxChannelDifference(want, one.Pixel(x, y + 1)) > kEdgeLevels);
      if (edge) {
        ++edges;
        split += !uniform;
      }
    }
  }
  const double pixels = static_cast<double>(one.width()) * one.height();
  const double mean = total / (pixels * 3);
  const double farShare = static_cast<double>(far) / pixels;
  const double splitShare = edges ? static_cast<double>(split) / static_cast<double>(edges) : 0;
  const bool matches = mean <= kMeanLimit && farShare <= kFarShareLimit;
  const bool sharp = n == 1 || splitShare >= kSplitShareLimit;
  std::printf("%s: reduced by %d, mean difference %.2f (limit %.1f), %.2f%% of pixels off by more than %d "
              "(limit %.0f%%); %.0f%% of %ld edge pixels drawn finer than their square (at least %.0f%%)%s\n",
              argv[2], n, mean, kMeanLimit, farShare * 100, kFarLevels, kFarShareLimit * 100, splitShare * 100,
              edges, kSplitShareLimit * 100, matches && sharp ? "" : ": FAIL");
  return matches && sharp ? 0 : 1;
}
