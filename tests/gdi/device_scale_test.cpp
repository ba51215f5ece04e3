// Drawing at a device scale: the same drawing calls on a surface of scale n
// give n x n device pixels for each screen pixel, text is rendered n times
// as large at n times its place, and everything the program measures stays
// as at scale 1.
#include <gtest/gtest.h>

#include <unistd.h>
#include <sys/wait.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/image/imgdecmp.h"
#include "tests/gdi/canvas.h"
#include "tests/image/jpeg_maker.h"

namespace qm::test {
namespace {

// Sets the device scale for one test and puts it back.
class AtScale {
 public:
  explicit AtScale(int scale) : before_(DeviceScale()) { SetDeviceScale(scale); }
  ~AtScale() { SetDeviceScale(before_); }

 private:
  int before_;
};

// What `draw` gives on a white canvas of 40 x 30 screen pixels at `scale`.
Surface Drawn(int scale, const std::function<void(HDC)>& draw) {
  AtScale at(scale);
  Canvas c(40, 30);
  draw(c.dc());
  return c.surface();
}

// Whether each n x n block of `big` is one colour, the colour of the pixel
// of `small` it stands for.
::testing::AssertionResult BlocksOf(const Surface& small, const Surface& big, int n) {
  if (big.width() != small.width() * n || big.height() != small.height() * n) {
    return ::testing::AssertionFailure() << "sizes " << big.width() << "x" << big.height();
  }
  for (int y = 0; y < big.height(); ++y) {
    for (int x = 0; x < big.width(); ++x) {
      const std::uint32_t want = small.Pixel(x / n, y / n) & kPixelRgbMask;
      const std::uint32_t got = big.Pixel(x, y) & kPixelRgbMask;
      if (want != got) {
        return ::testing::AssertionFailure()
               << "device pixel (" << x << ", " << y << ") is " << std::hex << got << ", screen pixel ("
               << std::dec << x / n << ", " << y / n << ") " << std::hex << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

struct Shape {
  const char* name;
  std::function<void(HDC)> draw;
};

void WithPen(HDC dc, int style, int width, COLORREF color, const std::function<void()>& draw) {
  HPEN pen = CreatePen(style, width, color);
  HGDIOBJ old = SelectObject(dc, pen);
  draw();
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Straight lines, frames and fills cover exactly the device pixels of the
// screen pixels they cover at scale 1, at every scale.
TEST(DeviceScale, LinesFramesAndFillsCoverTheirScreenPixelsAtEveryScale) {
  const std::vector<Shape> shapes = {
      {"FillRect", [](HDC dc) {
         HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
         RECT r{3, 4, 17, 9};
         FillRect(dc, &r, b);
         DeleteObject(b);
       }},
      {"FrameRect", [](HDC dc) {
         HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
         RECT r{2, 2, 30, 20};
         FrameRect(dc, &r, b);
         DeleteObject(b);
       }},
      {"horizontal and vertical LineTo", [](HDC dc) {
         WithPen(dc, PS_SOLID, 1, RGB(0, 0, 156), [&] {
           MoveToEx(dc, 0, 24, nullptr);
           LineTo(dc, 40, 24);
           MoveToEx(dc, 7, 29, nullptr);
           LineTo(dc, 7, 3);
         });
       }},
      {"a dashed line", [](HDC dc) {
         WithPen(dc, PS_DASH, 1, RGB(0, 0, 0), [&] {
           MoveToEx(dc, 1, 5, nullptr);
           LineTo(dc, 39, 5);
         });
       }},
      {"a thick pen", [](HDC dc) {
         WithPen(dc, PS_SOLID, 3, RGB(0, 128, 0), [&] {
           MoveToEx(dc, 5, 10, nullptr);
           LineTo(dc, 35, 10);
         });
       }},
      {"Rectangle with pen and brush", [](HDC dc) {
         WithPen(dc, PS_SOLID, 2, RGB(0, 0, 0), [&] {
           HBRUSH b = CreateSolidBrush(RGB(200, 200, 0));
           HGDIOBJ old = SelectObject(dc, b);
           Rectangle(dc, 4, 4, 25, 19);
           SelectObject(dc, old);
           DeleteObject(b);
         });
       }},
      {"Rectangle without a pen", [](HDC dc) {
         HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_PEN));
         SelectObject(dc, GetStockObject(BLACK_BRUSH));
         Rectangle(dc, 10, 10, 20, 20);
         SelectObject(dc, old);
       }},
      {"InvertRect and PatBlt", [](HDC dc) {
         RECT r{5, 5, 15, 25};
         InvertRect(dc, &r);
         PatBlt(dc, 20, 1, 6, 6, BLACKNESS);
       }},
      {"DrawFocusRect", [](HDC dc) {
         RECT r{3, 3, 33, 21};
         DrawFocusRect(dc, &r);
       }},
      {"SetPixel", [](HDC dc) {
         SetPixel(dc, 0, 0, RGB(1, 2, 3));
         SetPixel(dc, 39, 29, RGB(4, 5, 6));
       }},
      {"viewport origin and clip", [](HDC dc) {
         SetViewportOrgEx(dc, 5, 3, nullptr);
         IntersectClipRect(dc, 0, 0, 12, 10);
         HBRUSH b = CreateSolidBrush(RGB(0, 200, 200));
         RECT r{-5, -5, 30, 30};
         FillRect(dc, &r, b);
         DeleteObject(b);
       }},
  };
  for (const Shape& shape : shapes) {
    const Surface one = Drawn(1, shape.draw);
    for (int n = 2; n <= kMaxDeviceScale; ++n) {
      EXPECT_TRUE(BlocksOf(one, Drawn(n, shape.draw), n)) << shape.name << " at scale " << n;
    }
  }
}

// A diagonal line at 3x is traced in device pixels: thinner steps than 3x3
// blocks, but inside the screen pixels' band and ending where they end.
TEST(DeviceScale, DiagonalLinesAreTracedInDevicePixels) {
  auto diagonal = [](HDC dc) {
    WithPen(dc, PS_SOLID, 1, RGB(0, 0, 0), [&] {
      MoveToEx(dc, 2, 2, nullptr);
      LineTo(dc, 22, 12);
    });
  };
  const Surface one = Drawn(1, diagonal);
  const Surface three = Drawn(3, diagonal);
  int blocksSplit = 0;
  for (int y = 0; y < three.height(); ++y) {
    for (int x = 0; x < three.width(); ++x) {
      if ((three.Pixel(x, y) & kPixelRgbMask) != kBlack) continue;
      // Every device pixel drawn lies within a screen pixel of one drawn at 1x.
      bool near = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int sx = x / 3 + dx, sy = y / 3 + dy;
          near = near || (one.Contains(sx, sy) && (one.Pixel(sx, sy) & kPixelRgbMask) == kBlack);
        }
      EXPECT_TRUE(near) << x << ", " << y;
    }
  }
  for (int by = 0; by < 30; ++by)
    for (int bx = 0; bx < 40; ++bx) {
      int black = 0;
      for (int k = 0; k < 9; ++k) black += (three.Pixel(bx * 3 + k % 3, by * 3 + k / 3) & kPixelRgbMask) == kBlack;
      blocksSplit += black > 0 && black < 9;
    }
  EXPECT_GT(blocksSplit, 5) << "the line is made of whole 3x3 blocks";
  // Nothing at or past the end point (22, 12), as at 1x.
  EXPECT_EQ(three.Pixel(22 * 3 + 1, 12 * 3 + 1) & kPixelRgbMask, kWhite);
}

HFONT Font(LONG height, LONG weight = FW_NORMAL, bool underline = false) {
  return CreateFont(height, 0, 0, 0, weight, FALSE, underline, FALSE, ANSI_CHARSET, 0, 0, 0, 0, u"DejaVu Sans");
}

// Text measures the same at every scale; lines break where they break at 1x.
TEST(DeviceScale, TextMeasuresAndBreaksAsAtScaleOne) {
  const std::u16string text = u"In the beginning was the Word, and the Word was with God.";
  struct Measured {
    SIZE extent;
    TEXTMETRIC metrics;
    RECT wrapped;
    int fit;
  };
  auto measure = [&](int scale) {
    AtScale at(scale);
    Canvas c(200, 100);
    HFONT font = Font(-13, FW_BOLD);
    HGDIOBJ old = SelectObject(c.dc(), font);
    Measured m{};
    GetTextExtentPoint32(c.dc(), text.c_str(), static_cast<int>(text.size()), &m.extent);
    GetTextMetrics(c.dc(), &m.metrics);
    m.wrapped = RECT{0, 0, 97, 0};
    DrawText(c.dc(), text.c_str(), -1, &m.wrapped, DT_WORDBREAK | DT_CALCRECT);
    GetTextExtentExPoint(c.dc(), text.c_str(), static_cast<int>(text.size()), 120, &m.fit, nullptr, nullptr);
    SelectObject(c.dc(), old);
    DeleteObject(font);
    return m;
  };
  const Measured one = measure(1);
  for (int n = 2; n <= kMaxDeviceScale; ++n) {
    const Measured m = measure(n);
    EXPECT_EQ(m.extent.cx, one.extent.cx) << n;
    EXPECT_EQ(m.extent.cy, one.extent.cy) << n;
    EXPECT_EQ(m.metrics.tmAscent, one.metrics.tmAscent) << n;
    EXPECT_EQ(m.metrics.tmAveCharWidth, one.metrics.tmAveCharWidth) << n;
    EXPECT_TRUE(EqualRect(&m.wrapped, &one.wrapped)) << n;
    EXPECT_EQ(m.fit, one.fit) << n;
  }
}

// The ink of a run at scale n lies where n times the 1x ink lies, drawn
// from glyphs rendered n times as large: edges with values between the
// text's and the background's, not blocks of n x n.
TEST(DeviceScale, TextIsRenderedAtTheDeviceScaleInItsPlace) {
  auto draw = [](HDC dc) {
    HFONT font = Font(-14, FW_NORMAL, true);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT r{2, 1, 38, 29};
    DrawText(dc, u"Wg &ox", -1, &r, DT_LEFT);
    SelectObject(dc, old);
    DeleteObject(font);
  };
  const Surface one = Drawn(1, draw);
  const Surface three = Drawn(3, draw);
  // The ink's bounds at 3x are 3 times the 1x bounds, give or take what a
  // glyph rendered larger adds at its edges.
  auto bounds = [](const Surface& s) {
    RECT b{s.width(), s.height(), -1, -1};
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x)
        if ((s.Pixel(x, y) & kPixelRgbMask) != kWhite) {
          b.left = std::min<LONG>(b.left, x);
          b.top = std::min<LONG>(b.top, y);
          b.right = std::max<LONG>(b.right, x + 1);
          b.bottom = std::max<LONG>(b.bottom, y + 1);
        }
    return b;
  };
  const RECT b1 = bounds(one), b3 = bounds(three);
  EXPECT_LE(std::abs(b3.left - b1.left * 3), 3);
  EXPECT_LE(std::abs(b3.right - b1.right * 3), 3);
  EXPECT_LE(std::abs(b3.top - b1.top * 3), 3);
  EXPECT_LE(std::abs(b3.bottom - b1.bottom * 3), 3);
  int grey = 0, splitBlocks = 0;
  for (int y = 0; y < three.height(); ++y)
    for (int x = 0; x < three.width(); ++x) {
      const std::uint32_t p = three.Pixel(x, y) & kPixelRgbMask;
      grey += p != kWhite && p != kBlack;
    }
  for (int by = 0; by < 30; ++by)
    for (int bx = 0; bx < 40; ++bx) {
      const std::uint32_t first = three.Pixel(bx * 3, by * 3);
      bool uniform = true;
      for (int k = 1; k < 9; ++k) uniform = uniform && three.Pixel(bx * 3 + k % 3, by * 3 + k / 3) == first;
      splitBlocks += !uniform;
    }
  EXPECT_GT(grey, 40) << "no edge values between ink and paper";
  EXPECT_GT(splitBlocks, 40) << "the text is made of 3x3 blocks";
}

TEST(DeviceScale, BitmapsAreMadeAtTheDeviceScaleAndReportScreenPixels) {
  AtScale at(3);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 24, 10);
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm{};
  ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 24);
  EXPECT_EQ(bm.bmHeight, 10);
  EXPECT_EQ(bm.bmWidthBytes, 24 * 3 * 4);
  EXPECT_EQ(SurfaceOfBitmap(bitmap)->width(), 72);
  HGDIOBJ old = SelectObject(dc, bitmap);
  IntersectClipRect(dc, 2, 3, 50, 7);
  RECT clip{};
  EXPECT_EQ(GetClipBox(dc, &clip), SIMPLEREGION);
  EXPECT_EQ(clip.left, 2);
  EXPECT_EQ(clip.top, 3);
  EXPECT_EQ(clip.right, 24);
  EXPECT_EQ(clip.bottom, 7);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

// Pixels given to CreateBitmap are screen pixels: copied to a context of
// scale 3, each becomes a 3x3 square, whatever the raster operation.
TEST(DeviceScale, GivenPixelsBecomeSquaresOnAScaledContext) {
  const std::uint32_t pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000};
  HBITMAP given = CreateBitmap(2, 2, 1, 32, pixels);
  ASSERT_NE(given, nullptr);
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSource = SelectObject(source, given);
  // The whole bitmap, and a copy reaching past its edges, where the target
  // keeps its own pixels.
  for (int size : {2, 5}) {
    auto copy = [&](DWORD rop) {
      return [&, rop, size](HDC dc) { BitBlt(dc, 5, 6, size, size, source, -1 + 2 / size, 0, rop); };
    };
    for (DWORD rop : {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT}) {
      const Surface one = Drawn(1, copy(rop));
      EXPECT_TRUE(BlocksOf(one, Drawn(3, copy(rop)), 3)) << std::hex << rop << std::dec << " size " << size;
    }
  }
  SelectObject(source, oldSource);
  DeleteDC(source);
  DeleteObject(given);
}

DWORD ReadBytes(LPSTR buffer, DWORD max, LPARAM lParam) {
  auto* bytes = reinterpret_cast<std::pair<const std::vector<std::uint8_t>*, size_t>*>(lParam);
  const size_t n = std::min<size_t>(max, bytes->first->size() - bytes->second);
  std::copy_n(bytes->first->data() + bytes->second, n, buffer);
  bytes->second += n;
  return static_cast<DWORD>(n);
}

// The bitmap a JPEG decodes to: its size in screen pixels and its scale.
struct Decoded {
  int width = 0, height = 0, scale = 0;
  Surface pixels;
};
Decoded Decode(const std::vector<std::uint8_t>& jpeg, int scale) {
  AtScale at(scale);
  std::pair<const std::vector<std::uint8_t>*, size_t> cursor{&jpeg, 0};
  HBITMAP bitmap = nullptr;
  DecompressImageInfo info{60, nullptr, 0, 0, &bitmap, nullptr, 32, reinterpret_cast<LPARAM>(&cursor),
                           nullptr, 100, 0, 0, ReadBytes, nullptr, static_cast<COLORREF>(-1)};
  Decoded d;
  if (DecompressImageIndirect(&info) != S_OK) return d;
  BITMAP bm{};
  GetObject(bitmap, sizeof bm, &bm);
  d.width = bm.bmWidth;
  d.height = bm.bmHeight;
  d.scale = SurfaceOfBitmap(bitmap)->scale();
  d.pixels = *SurfaceOfBitmap(bitmap);
  DeleteObject(bitmap);
  return d;
}

// A picture drawn four times as large says so by its density (4 x 96 dots
// per inch): it is a picture of a quarter its pixels, decoded at the
// screen's scale; an ordinary picture at a scale above 1 is enlarged
// smoothly, not in blocks.
TEST(DeviceScale, PicturesDecodeToTheirScreenSizeAtTheDeviceScale) {
  auto gradient = [](int x, int y) {
    return static_cast<std::uint32_t>(((x * 4) & 0xFF) << 16 | ((y * 3) & 0xFF) << 8 | 0x80);
  };
  JpegOptions large{90};
  large.dotsPerInch = 384;
  const std::vector<std::uint8_t> drawnLarge = MakeJpeg(80, 40, gradient, large);
  const std::vector<std::uint8_t> plain = MakeJpeg(20, 10, gradient, JpegOptions{90});
  struct Case {
    const std::vector<std::uint8_t>* jpeg;
    int scale, width, height, devicePixelsWide;
  } cases[] = {
      {&drawnLarge, 1, 20, 10, 20}, {&drawnLarge, 2, 20, 10, 40}, {&drawnLarge, 3, 20, 10, 60},
      {&drawnLarge, 4, 20, 10, 80}, {&drawnLarge, 6, 20, 10, 120}, {&plain, 1, 20, 10, 20},
      {&plain, 3, 20, 10, 60},
  };
  for (const Case& c : cases) {
    const Decoded d = Decode(*c.jpeg, c.scale);
    EXPECT_EQ(d.width, c.width) << c.scale;
    EXPECT_EQ(d.height, c.height) << c.scale;
    EXPECT_EQ(d.scale, c.scale);
    EXPECT_EQ(d.pixels.width(), c.devicePixelsWide) << c.scale;
  }
  // Enlarged smoothly: neighbours inside a 3x3 block differ.
  const Decoded smooth = Decode(plain, 3);
  int differing = 0;
  for (int y = 0; y < smooth.pixels.height(); ++y)
    for (int x = 1; x < smooth.pixels.width(); ++x)
      differing += (x % 3 != 0) && smooth.pixels.Pixel(x, y) != smooth.pixels.Pixel(x - 1, y);
  EXPECT_GT(differing, smooth.pixels.width() * smooth.pixels.height() / 4);
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// The first logical x past the end of int once multiplied by `scale`: the
// product would wrap round onto the surface's first columns. Scales of 1
// and 2 have none within int; INT_MAX stands for it there.
int WrappingX(int scale) {
  const long long first = ((1LL << 32) + scale - 1) / scale;
  return first <= INT_MAX ? static_cast<int>(first) : INT_MAX;
}

void Fill(HDC dc, long long left, long long top, long long right, long long bottom) {
  HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
  const RECT r{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
               static_cast<LONG>(bottom)};
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// Coordinates far outside the screen, where the device scale takes them
// past the end of int: what lies over the surface is drawn, and nothing
// else lands on it.
TEST(DeviceScale, FarCoordinatesDrawWhatTheyCoverAtEveryScale) {
  constexpr long long kFar = 400'000'000;  // past int's end at scales 6 and up
  enum class Expect { kAllRed, kAllInverted, kUntouched };
  struct Case {
    const char* name;
    std::function<void(HDC, int scale)> draw;
    Expect expect;
  };
  const std::vector<Case> cases = {
      {"covering FillRect", [](HDC dc, int) { Fill(dc, -kFar, -kFar, kFar, kFar); }, Expect::kAllRed},
      {"FillRect of all int", [](HDC dc, int) { Fill(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, Expect::kAllRed},
      {"covering clip, then FillRect",
       [](HDC dc, int) {
         IntersectClipRect(dc, -kFar, -kFar, kFar, kFar);
         Fill(dc, 0, 0, 40, 30);
       },
       Expect::kAllRed},
      {"covering PatBlt",
       [](HDC dc, int) {
         HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
         PatBlt(dc, static_cast<int>(-kFar), static_cast<int>(-kFar), static_cast<int>(2 * kFar),
                static_cast<int>(2 * kFar), DSTINVERT);
         SelectObject(dc, old);
       },
       Expect::kAllInverted},
      {"FillRect past int's end",
       [](HDC dc, int scale) {
         const long long x = WrappingX(scale);
         Fill(dc, x, 0, std::min<long long>(x + 5, INT_MAX), 30);
       },
       Expect::kUntouched},
      {"SetPixel past int's end",
       [](HDC dc, int scale) {
         EXPECT_EQ(SetPixel(dc, WrappingX(scale), 0, RGB(255, 0, 0)), static_cast<COLORREF>(CLR_INVALID));
       },
       Expect::kUntouched},
      {"FillRect moved by the viewport past int's end",
       [](HDC dc, int scale) {
         SetViewportOrgEx(dc, WrappingX(scale), 0, nullptr);
         Fill(dc, 0, 0, 5, 30);
       },
       Expect::kUntouched},
  };
  for (int scale = 1; scale <= kMaxDeviceScale; ++scale) {
    for (const Case& c : cases) {
      const Surface drawn = Drawn(scale, [&](HDC dc) { c.draw(dc, scale); });
      int red = 0, white = 0;
      for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
          red += (drawn.Pixel(x, y) & kPixelRgbMask) == kRed;
          white += (drawn.Pixel(x, y) & kPixelRgbMask) == kWhite;
        }
      }
      const int all = drawn.width() * drawn.height();
      switch (c.expect) {
        case Expect::kAllRed: EXPECT_EQ(red, all) << c.name << " at scale " << scale; break;
        case Expect::kAllInverted: EXPECT_EQ(white, 0) << c.name << " at scale " << scale; break;
        case Expect::kUntouched: EXPECT_EQ(white, all) << c.name << " at scale " << scale; break;
      }
    }
  }
}

// Kilobytes of a /proc/self/status line ("VmRSS:", "VmHWM:").
long StatusKb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
  }
  return -1;
}

// How far the resident memory of a child process rises above where it
// starts while it runs `work`, in kilobytes; -1 when it cannot be learned.
long PeakGrowthKb(const std::function<void()>& work) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    long growth = -1;
    // Writing 5 sets the peak back to the present size.
    if (std::ofstream("/proc/self/clear_refs") << "5" << std::flush) {
      const long before = StatusKb("VmRSS:");
      work();
      growth = StatusKb("VmHWM:") - before;
    }
    const bool sent = ::write(fds[1], &growth, sizeof growth) == static_cast<ssize_t>(sizeof growth);
    ::_exit(sent ? 0 : 1);
  }
  ::close(fds[1]);
  long growth = -1;
  if (child < 0 || ::read(fds[0], &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth)) growth = -1;
  ::close(fds[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  return growth;
}

// A copy of pixels of another scale costs memory for what it draws on the
// target, not for the size the caller named: a 1000 x 1000 copy onto a
// small bitmap at scale 6 would take 144 MB at the target's scale.
TEST(DeviceScale, CopyBetweenScalesTakesMemoryForTheTargetOnly) {
  HDC source = CreateCompatibleDC(nullptr);
  HBITMAP given = [] {
    AtScale one(1);
    std::vector<std::uint32_t> pixels(1000 * 1000, 0x00FF00);
    return CreateBitmap(1000, 1000, 1, 32, pixels.data());
  }();
  ASSERT_NE(given, nullptr);
  HGDIOBJ oldSource = SelectObject(source, given);
  AtScale six(6);
  Canvas target(40, 30);
  for (DWORD rop : {SRCAND, SRCPAINT, SRCINVERT, SRCCOPY}) {
    target.surface().Fill(kWhite);
    const long growth = PeakGrowthKb([&] { BitBlt(target.dc(), 0, 0, 1000, 1000, source, 0, 0, rop); });
    ASSERT_GE(growth, 0) << "the child's memory could not be measured";
    EXPECT_LT(growth, 8 * 1024) << std::hex << rop << std::dec << ": " << growth << " kB";
  }
  // And it does draw, in the child as here.
  BitBlt(target.dc(), 0, 0, 1000, 1000, source, 0, 0, SRCAND);
  EXPECT_EQ(target.at(0, 0), kGreen);
  EXPECT_EQ(target.at(239, 179), kGreen);
  SelectObject(source, oldSource);
  DeleteDC(source);
  DeleteObject(given);
}

}  // namespace
}  // namespace qm::test
