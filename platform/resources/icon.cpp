// Icons: an icon group is an .ico file whose images are PNG data, decoded
// with libpng into ARGB pixels.
#include "platform/resources/icon.h"

#include <png.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/resources/resources.h"

namespace qm {
namespace {

// The .ico header is three little-endian words (reserved 0, type 1, image count), followed by one
// 16-byte directory entry per image.
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr WORD kIconFileType = 1;
constexpr int kLargestIcon = 256;  // an entry's size byte 0 stands for 256
constexpr BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Little-endian reads, as the .ico layout stores its numbers; the callers check that 2 or 4 bytes
// lie within size before calling.
WORD ReadWord(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD ReadDword(const BYTE* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
}

// The signature is checked before libpng sees the data, so non-PNG entries fail here and are
// dropped. Images wider or taller than kLargestIcon are refused once only the header is read, so
// no buffer is made for them.
bool DecodePng(const BYTE* data, std::size_t size, IconImage& out) {
  if (size < sizeof kPngSignature || std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0) {
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  if (image.width == 0 || image.height == 0 || image.width > kLargestIcon ||
      image.height > kLargestIcon) {
    png_image_free(&image);
    return false;
  }
  // Asking for RGBA makes libpng convert any input format to 4 bytes per pixel, so PNG_IMAGE_SIZE
  // is width * height * 4: a 32x32 image needs 4096 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::vector<BYTE> rgba(PNG_IMAGE_SIZE(image));
  // Row stride 0 means rows packed top to bottom with no padding, matching the index i * 4 below.
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  for (std::size_t i = 0; i < out.pixels.size(); ++i) {
    const BYTE* p = &rgba[i * 4];
    // Reorders the R, G, B, A bytes into 0xAARRGGBB: bytes 0x11 0x22 0x33 0x80 become 0x80112233.
    // Alpha is widened to 32 bits before the shift by 24 so it cannot overflow a signed int.
    out.pixels[i] = (static_cast<std::uint32_t>(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
  }
  return true;
}

}  // namespace

// Empty for null data, a header shorter than 6 bytes, a nonzero reserved word or a type other than
// icon. A directory claiming more entries than fit stops at the last whole entry; an entry whose
// data runs past the end is skipped, not fatal.
std::vector<IconImage> DecodeIconFile(const void* data, std::size_t size) {
  std::vector<IconImage> images;
  const auto* bytes = static_cast<const BYTE*>(data);
  if (bytes == nullptr || size < kDirectorySize || ReadWord(bytes) != 0 ||
      ReadWord(bytes + 2) != kIconFileType) {
    return images;
  }
  const WORD count = ReadWord(bytes + 4);
  for (WORD i = 0; i < count; ++i) {
    const std::size_t at = kDirectorySize + i * kEntrySize;
    if (at + kEntrySize > size) break;
    const DWORD length = ReadDword(bytes + at + 8);
    const DWORD offset = ReadDword(bytes + at + 12);
    // Written as length > size - offset so that offset + length cannot overflow; offset is checked
    // first so the subtraction cannot wrap.
    if (offset > size || length > size - offset) continue;
    IconImage image;
    if (DecodePng(bytes + offset, length, image)) images.push_back(std::move(image));
  }
  return images;
}

// Two passes over width only, not height: first the narrowest image at least size wide, so for
// images 16, 32 and 48 wide and size 20 it picks 32; if none is that wide, the widest, so size 64
// picks 48. The pointer is into the icon's own vector.
const IconImage* IconImageFor(HICON icon, int size) {
  const auto* ours = dynamic_cast<const Icon*>(icon);
  if (ours == nullptr || ours->images().empty()) return nullptr;
  const IconImage* best = nullptr;
  for (const IconImage& image : ours->images()) {
    if (image.width >= size && (best == nullptr || image.width < best->width)) best = &image;
  }
  if (best != nullptr) return best;
  for (const IconImage& image : ours->images()) {
    if (best == nullptr || image.width > best->width) best = &image;
  }
  return best;
}

}  // namespace qm

namespace {

// Loaded icons are shared and live until the program ends.
struct IconCache {
  std::mutex mutex;
  // Keyed by the resource handle, so each icon group is decoded once and every later LoadIcon for
  // it returns the same Icon.
  std::map<HRSRC, std::unique_ptr<qm::Icon>> icons;
};

IconCache& TheIconCache() {
  static IconCache cache;
  return cache;
}

}  // namespace

// The lock is held across decoding so two threads loading one group cannot both decode and insert
// it. A group that yields no images is not cached, so each later call decodes it again and returns
// null.
HICON LoadIcon(HINSTANCE hInstance, LPCWSTR lpIconName) {
  HRSRC found = FindResource(hInstance, lpIconName, RT_GROUP_ICON);
  if (found == nullptr) return nullptr;
  IconCache& cache = TheIconCache();
  std::lock_guard guard(cache.mutex);
  auto it = cache.icons.find(found);
  if (it == cache.icons.end()) {
    auto images = qm::DecodeIconFile(LockResource(LoadResource(hInstance, found)),
                                     SizeofResource(hInstance, found));
    if (images.empty()) return nullptr;
    it = cache.icons.emplace(found, std::make_unique<qm::Icon>(std::move(images))).first;
  }
  return it->second.get();
}

BOOL DestroyIcon(HICON hIcon) { return hIcon != nullptr ? TRUE : FALSE; }
