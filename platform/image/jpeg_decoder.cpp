// DecompressImageIndirect over libjpeg-turbo: the caller's callback feeds a
// source manager piece by piece; libjpeg's errors and warnings end the
// decoding through longjmp, and nothing is kept after a failure.
#include "platform/image/imgdecmp.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>

#include <algorithm>
#include <memory>
#include <new>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"

namespace {

// Pictures larger than this are refused rather than decoded.
constexpr long long kMaxPixels = 4096LL * 4096LL;
constexpr int kFullScale = 100;
// libjpeg scales by M/8.
constexpr int kScaleDenominator = 8;
// Read buffer when the caller gives none.
constexpr DWORD kOwnBufferSize = 4096;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

struct SourceManager {
  jpeg_source_mgr pub;
  DecompressImageInfo* info;
  JOCTET* buffer;
  DWORD capacity;
};

// Errors and warnings alike end the decoding: a warning means corrupt or
// missing data, and a partial picture is not a picture.
[[noreturn]] void FailDecoding(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0) FailDecoding(cinfo);
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
  const DWORD n = src->info->pfnGetData(reinterpret_cast<LPSTR>(src->buffer), src->capacity,
                                         src->info->lParam);
  // No more data before the picture ended, or a callback that claims to
  // have written past the buffer: either way the picture is not whole.
  if (n == 0 || n > src->capacity) FailDecoding(reinterpret_cast<j_common_ptr>(cinfo));
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = n;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
  while (count > static_cast<long>(src->pub.bytes_in_buffer)) {
    count -= static_cast<long>(src->pub.bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  if (count > 0) {
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= static_cast<size_t>(count);
  }
}

struct Target {
  int width;
  int height;
};

Target TargetSize(int width, int height, const DecompressImageInfo& info) {
  const int scale = info.iScale > 0 ? info.iScale : kFullScale;
  long long w = std::max(1LL, static_cast<long long>(width) * scale / kFullScale);
  long long h = std::max(1LL, static_cast<long long>(height) * scale / kFullScale);
  if (info.iMaxWidth > 0 && w > info.iMaxWidth) {
    h = std::max(1LL, h * info.iMaxWidth / w);
    w = info.iMaxWidth;
  }
  if (info.iMaxHeight > 0 && h > info.iMaxHeight) {
    w = std::max(1LL, w * info.iMaxHeight / h);
    h = info.iMaxHeight;
  }
  return Target{static_cast<int>(w), static_cast<int>(h)};
}

// A picture whose JFIF density is k times the screen's 96 dots per inch
// (k from 2 to kMaxDeviceScale) was drawn k times as large as it is meant
// to be seen: its size in screen pixels is its size in pixels over k.
constexpr unsigned kScreenDotsPerInch = 96;
int DrawnScale(const jpeg_decompress_struct& cinfo) {
  if (!cinfo.saw_JFIF_marker || cinfo.density_unit != 1 || cinfo.X_density != cinfo.Y_density) return 1;
  const unsigned k = cinfo.X_density / kScreenDotsPerInch;
  const bool whole = cinfo.X_density % kScreenDotsPerInch == 0;
  return whole && k >= 2 && k <= static_cast<unsigned>(qm::kMaxDeviceScale) ? static_cast<int>(k) : 1;
}

// Everything the decoding owns, outside the frames that longjmp crosses.
struct Decoding {
  jpeg_decompress_struct cinfo{};
  ErrorManager error{};
  SourceManager source{};
  std::unique_ptr<JOCTET[]> ownBuffer;
  qm::Surface decoded;
  int deviceScale = 1;  // of the bitmap made: the caller's context's
  bool created = false;

  ~Decoding() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

void StoreCmykRow(const JSAMPLE* in, std::uint32_t* out, int width, bool inverted) {
  for (int x = 0; x < width; ++x, in += 4) {
    // Adobe's files store the inks inverted.
    const unsigned c = inverted ? in[0] : 255 - in[0];
    const unsigned m = inverted ? in[1] : 255 - in[1];
    const unsigned y = inverted ? in[2] : 255 - in[2];
    const unsigned k = inverted ? in[3] : 255 - in[3];
    out[x] = ((c * k / 255) << 16) | ((m * k / 255) << 8) | (y * k / 255);
  }
}

// Decodes into d.decoded at libjpeg's nearest scale not below `want` (in
// screen pixels) times d.deviceScale. Returns false on any libjpeg failure.
bool Decode(Decoding& d, DecompressImageInfo& info, Target* want) {
  jpeg_decompress_struct& cinfo = d.cinfo;
  cinfo.err = jpeg_std_error(&d.error.pub);
  d.error.pub.error_exit = FailDecoding;
  d.error.pub.emit_message = EmitMessage;
  if (setjmp(d.error.jump)) return false;
  jpeg_create_decompress(&cinfo);
  d.created = true;

  d.source.info = &info;
  d.source.pub.init_source = InitSource;
  d.source.pub.fill_input_buffer = FillInputBuffer;
  d.source.pub.skip_input_data = SkipInputData;
  d.source.pub.resync_to_restart = jpeg_resync_to_restart;
  d.source.pub.term_source = TermSource;
  if (info.pbBuffer && info.dwBufferMax > 0) {
    d.source.buffer = info.pbBuffer;
    d.source.capacity = info.dwBufferMax;
    if (info.dwBufferCurrent > 0 && info.dwBufferCurrent <= info.dwBufferMax) {
      d.source.pub.next_input_byte = info.pbBuffer;
      d.source.pub.bytes_in_buffer = info.dwBufferCurrent;
    }
  } else {
    d.source.buffer = d.ownBuffer.get();
    d.source.capacity = kOwnBufferSize;
  }
  cinfo.src = &d.source.pub;

  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
  if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
      static_cast<long long>(cinfo.image_width) * cinfo.image_height > kMaxPixels) {
    return false;
  }
  const int drawn = DrawnScale(cinfo);
  const int shownWidth = std::max(1, static_cast<int>((cinfo.image_width + drawn / 2) / drawn));
  const int shownHeight = std::max(1, static_cast<int>((cinfo.image_height + drawn / 2) / drawn));
  *want = TargetSize(shownWidth, shownHeight, info);
  const long long wantWidth = static_cast<long long>(want->width) * d.deviceScale;
  const long long wantHeight = static_cast<long long>(want->height) * d.deviceScale;
  int m = kScaleDenominator;
  while (m > 1 &&
         (static_cast<long long>(cinfo.image_width) * (m - 1) + kScaleDenominator - 1) / kScaleDenominator >= wantWidth &&
         (static_cast<long long>(cinfo.image_height) * (m - 1) + kScaleDenominator - 1) / kScaleDenominator >= wantHeight) {
    --m;
  }
  cinfo.scale_num = static_cast<unsigned>(m);
  cinfo.scale_denom = kScaleDenominator;
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  if (!jpeg_start_decompress(&cinfo)) return false;

  const int width = static_cast<int>(cinfo.output_width);
  const int height = static_cast<int>(cinfo.output_height);
  d.decoded.ResizeForOverwrite(width, height);  // libjpeg writes every row
  JSAMPARRAY cmykRow = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                          JPOOL_IMAGE, cinfo.output_width * 4, 1)
                            : nullptr;
  const bool inverted = cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    if (cmyk) {
      jpeg_read_scanlines(&cinfo, cmykRow, 1);
      StoreCmykRow(cmykRow[0], d.decoded.Row(y), width, inverted);
    } else {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(d.decoded.Row(y));
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

HRESULT DecompressImageIndirect(DecompressImageInfo* info) {
  if (!info || !info->phBM || !info->pfnGetData) return E_INVALIDARG;
  if (info->ppImageRender) *info->ppImageRender = nullptr;
  HBITMAP bitmap = nullptr;
  try {
    auto d = std::make_unique<Decoding>();
    if (!info->pbBuffer || info->dwBufferMax == 0) {
      d->ownBuffer = std::make_unique<JOCTET[]>(kOwnBufferSize);
    }
    const qm::Surface* target = qm::SurfaceOfDC(info->hdc);
    d->deviceScale = target ? target->scale() : qm::DeviceScale();
    Target want{};
    if (!Decode(*d, *info, &want)) return E_FAIL;
    qm::Surface& s = d->decoded;
    // libjpeg fills the fourth byte; the surface keeps it 0.
    std::uint32_t* p = s.data();
    for (size_t i = 0, n = static_cast<size_t>(s.width()) * s.height(); i < n; ++i) {
      p[i] &= qm::kPixelRgbMask;
    }
    const int n = d->deviceScale;
    if (s.width() != want.width * n || s.height() != want.height * n) {
      qm::Surface scaled = qm::Surface::Scaled(want.width, want.height, n);
      const RECT to{0, 0, scaled.width(), scaled.height()};
      // A picture too small for the screen's scale is enlarged smoothly,
      // not in blocks; otherwise each pixel averages what it covers.
      if (n > 1 && (s.width() < scaled.width() || s.height() < scaled.height())) {
        qm::StretchSmooth(s, scaled);
      } else {
        qm::StretchAverage(s, RECT{0, 0, s.width(), s.height()}, scaled, to, to);
      }
      bitmap = qm::CreateBitmapFromSurface(std::move(scaled));
    } else {
      s.SetScale(n);
      bitmap = qm::CreateBitmapFromSurface(std::move(s));
    }
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (!bitmap) return E_FAIL;
  *info->phBM = bitmap;
  if (info->pfnImageProgress) info->pfnImageProgress(bitmap, TRUE, info->lParam);
  return S_OK;
}
