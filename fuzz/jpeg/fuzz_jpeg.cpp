// Feeds arbitrary bytes to DecompressImageIndirect. The first byte picks
// the piece size of the callback and the second the scale, so that the
// source manager's refills and skips and the scaling paths are all reached.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/image/imgdecmp.h"

namespace {

struct Feed {
  const std::uint8_t* data;
  size_t size;
  size_t pos;
};

DWORD Read(LPSTR buffer, DWORD max, LPARAM lParam) {
  auto* f = reinterpret_cast<Feed*>(lParam);
  const size_t n = std::min<size_t>(max, f->size - f->pos);
  if (n) std::memcpy(buffer, f->data + f->pos, n);
  f->pos += n;
  return static_cast<DWORD>(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const DWORD piece = 1 + data[0] % 64 * 16;
  const int scale = data[1] % 4 == 0 ? 100 : data[1] % 101 + 1;
  Feed feed{data + 2, size - 2, 0};
  BYTE buffer[1024];
  HBITMAP bitmap = nullptr;
  DecompressImageInfo info{};
  info.dwSize = 60;
  info.pbBuffer = buffer;
  info.dwBufferMax = std::min<DWORD>(piece, sizeof buffer);
  info.phBM = &bitmap;
  info.iBitDepth = 32;
  info.lParam = reinterpret_cast<LPARAM>(&feed);
  info.iScale = scale;
  info.iMaxWidth = 10000;
  info.iMaxHeight = 10000;
  info.pfnGetData = Read;
  const HRESULT hr = DecompressImageIndirect(&info);
  if (hr == S_OK) {
    BITMAP bm{};
    if (GetObject(bitmap, sizeof bm, &bm) != sizeof bm || bm.bmWidth <= 0) __builtin_trap();
    DeleteObject(bitmap);
  } else if (bitmap != nullptr) {
    __builtin_trap();  // a failure must leave no bitmap
  }
  return 0;
}
