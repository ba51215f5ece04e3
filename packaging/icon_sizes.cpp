// Makes the desktop icon at a smaller size from the largest drawn one:
//   quillmere-icon-size IN.png SIZE OUT.png
// Each new pixel is the average of the area of the old picture it covers,
// weighed by alpha so that transparent edges do not darken.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Holds width times height pixels of four floats each, in rows from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<float> rgba;  // premultiplied, 0 to 1
};

bool Read(const char* path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  // Set after begin_read so that libpng converts any file layout to 8-bit RGBA before finish_read
  // fills the buffer.
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.resize(bytes.size());
  for (size_t i = 0; i < bytes.size(); i += 4) {
    const float alpha = bytes[i + 3] / 255.0f;
    // Premultiplying lets a transparent pixel add nothing to the colour average in main.
    for (size_t c = 0; c < 3; ++c) picture.rgba[i + c] = bytes[i + c] / 255.0f * alpha;
    picture.rgba[i + 3] = alpha;
  }
  return true;
}

// The share of the source cells [i, i+1) that the target cell covers.
std::vector<std::vector<std::pair<int, float>>> Weights(int from, int to) {
  // Builds one list per target cell of (source index, weight) pairs, shared by every row or
  // column.
  std::vector<std::vector<std::pair<int, float>>> weights(static_cast<size_t>(to));
  const double scale = static_cast<double>(from) / to;
  for (int t = 0; t < to; ++t) {
    const double start = t * scale, end = (t + 1) * scale;
    // The second bound stops a last end that rounds just above `from` from indexing past the
    // source.
    for (int s = static_cast<int>(std::floor(start)); s < static_cast<int>(std::ceil(end)) && s < from; ++s) {
      const double covered = std::min(end, s + 1.0) - std::max(start, static_cast<double>(s));
      // Dividing by scale makes each cell's weights sum to 1. For example, from 48 to 32 gives a
      // scale of 1.5: cell 0 spans [0, 1.5) and gets source 0 at 0.667 and source 1 at 0.333.
      if (covered > 0) weights[static_cast<size_t>(t)].push_back({s, static_cast<float>(covered / scale)});
    }
  }
  return weights;
}

bool Write(const char* path, const Picture& picture) {
  std::vector<png_byte> bytes(picture.rgba.size());
  for (size_t i = 0; i < bytes.size(); i += 4) {
    const float alpha = picture.rgba[i + 3];
    for (size_t c = 0; c < 3; ++c) {
      // Undoes the premultiplying; a pixel with no alpha is written as black and transparent.
      const float value = alpha > 0 ? picture.rgba[i + c] / alpha : 0;
      // Clamping catches float sums that land just past 1.
      bytes[i + c] = static_cast<png_byte>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
    }
    bytes[i + 3] = static_cast<png_byte>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path, 0, bytes.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 4 ? std::atoi(argv[2]) : 0;
  Picture source;
  // With argc not 4, size is 0 and the short-circuit keeps argv[1] from being read. Sizes above
  // the source are refused, so the program only shrinks.
  if (size <= 0 || !Read(argv[1], source) || size > source.width || size > source.height) {
    std::fprintf(stderr, "usage: quillmere-icon-size IN.png SIZE OUT.png (SIZE at most that of IN.png)\n");
    return 2;
  }
  Picture target;
  target.width = target.height = size;
  // Starts every channel at zero because the loop below only adds to it.
  target.rgba.assign(static_cast<size_t>(size) * size * 4, 0.0f);
  const auto across = Weights(source.width, size), down = Weights(source.height, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float* out = &target.rgba[(static_cast<size_t>(y) * size + x) * 4];
      for (const auto& [sy, wy] : down[static_cast<size_t>(y)]) {
        for (const auto& [sx, wx] : across[static_cast<size_t>(x)]) {
          const float* in = &source.rgba[(static_cast<size_t>(sy) * source.width + sx) * 4];
          // Because wx * wy sums to 1 over a cell, the premultiplied channels and alpha come out
          // as the covered area's average.
          for (int c = 0; c < 4; ++c) out[c] += in[c] * wx * wy;
        }
      }
    }
  }
  if (!Write(argv[3], target)) {
    std::fprintf(stderr, "quillmere-icon-size: %s cannot be written\n", argv[3]);
    return 1;
  }
  return 0;
}
