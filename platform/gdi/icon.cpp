// Icons: images of several sizes with alpha, drawn blended.
#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "platform/gdi/raster.h"

namespace qm {
namespace {

// The large icon size of the device.
constexpr int kIconSize = 32;

// Every icon handle given out and not yet destroyed. The set is allocated once and never deleted,
// so lookups keep working to the end of the program.
std::unordered_set<HICON>& LiveIcons() {
  static auto* set = new std::unordered_set<HICON>();
  return *set;
}

// Turns a handle into its object only while the handle is in the live set. Null, destroyed and
// foreign handles give nullptr, so each entry point can refuse them.
IconObject* LiveIcon(HICON icon) {
  return (icon && LiveIcons().count(icon)) ? static_cast<IconObject*>(icon) : nullptr;
}

}  // namespace

HICON CreateIconFromPixels(std::vector<IconImage> images) {
  // Drops images whose pixel count is not width times height. For example, 16 by 16 needs exactly
  // 256 values. If nothing remains, no icon is made.
  std::erase_if(images, [](const IconImage& i) {
    return i.width <= 0 || i.height <= 0 ||
           i.argb.size() != static_cast<size_t>(i.width) * static_cast<size_t>(i.height);
  });
  if (images.empty()) return nullptr;
  // Sorts widest first with a stable sort, so front() is the largest image and images of equal
  // width keep the caller's order.
  std::stable_sort(images.begin(), images.end(),
                   [](const IconImage& a, const IconImage& b) { return a.width > b.width; });
  auto* icon = new IconObject();
  icon->images = std::move(images);
  LiveIcons().insert(icon);
  return icon;
}

HICON CreateSharedIconFromPixels(std::vector<IconImage> images) {
  HICON icon = CreateIconFromPixels(std::move(images));
  // A shared icon survives DestroyIcon, which then only reports success.
  if (icon != nullptr) static_cast<IconObject*>(icon)->shared = true;
  return icon;
}

const std::vector<IconImage>* IconImagesOf(HICON icon) {
  IconObject* i = LiveIcon(icon);
  return i ? &i->images : nullptr;
}

}  // namespace qm

using namespace qm;

BOOL DestroyIcon(HICON icon) {
  IconObject* i = LiveIcon(icon);
  if (!i) return FALSE;
  if (i->shared) return TRUE;
  LiveIcons().erase(icon);
  delete i;
  return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  return DrawIconEx(hdc, x, y, icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT) {
  DeviceContext* dc = LiveDC(hdc);
  IconObject* ic = LiveIcon(icon);
  if (!dc || !ic) return FALSE;
  // The image made for the nearest size in device pixels, preferring the
  // larger; width 0 asks for the largest image's own size.
  const int n = dc->Scale();
  const IconImage& largest = ic->images.front();
  // Target size in device pixels. At scale 2 a 16-wide request becomes 32, and with images 48, 32
  // and 16 the loop below settles on the 32.
  const int w = (width > 0 ? width : largest.width) * n;
  const int h = (height > 0 ? height : largest.height) * n;
  const IconImage* best = &largest;
  for (const IconImage& im : ic->images) {
    // With no size asked at scale 1, the largest image is drawn at its own size without searching.
    if (width <= 0 && n == 1) break;
    if (std::abs(im.width - w) <= std::abs(best->width - w)) best = &im;
  }
  Surface& s = dc->surface();
  const RECT clip = dc->ClipRect();
  const int left = dc->DevX(x), top = dc->DevY(y);
  for (int row = std::max<int>(top, clip.top); row < std::min<int>(top + h, clip.bottom); ++row) {
    // Nearest-neighbour sampling: each device pixel maps back to one image pixel. Only rows and
    // columns inside the clip are visited, and the top byte of each pixel is its alpha for the
    // blend.
    const int sy = (row - top) * best->height / h;
    std::uint32_t* out = s.Row(row);
    for (int col = std::max<int>(left, clip.left); col < std::min<int>(left + w, clip.right); ++col) {
      const int sx = (col - left) * best->width / w;
      const std::uint32_t p = best->argb[static_cast<size_t>(sy) * best->width + sx];
      out[col] = Blend(out[col], p & kPixelRgbMask, p >> 24);
    }
  }
  return TRUE;
}
