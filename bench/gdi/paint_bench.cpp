// The reader's paint, measured: a 240 by 280 JPEG decoded and copied as the
// background, a 120-word paragraph in 16-pixel text measured word by word in
// two passes and drawn with DrawText, and a bold title with its rule. The
// limit is 1 ms per paint. Glyph drawing is timed separately around every
// DrawText call to give its share, and the page faults per paint are
// counted: each paint makes two screen-sized bitmaps, and when their memory
// came fresh from the system every time (as the C heap's large blocks may),
// their faults took the paint from 0.3 ms to several.
//
// Usage: bench_gdi_paint [--png FILE] [--seconds N]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/gdi/gdi.h"
#include "platform/image/imgdecmp.h"
#include "platform/image/png_io.h"
#include "tests/image/jpeg_maker.h"

namespace {

using Clock = std::chrono::steady_clock;

// The printed ratio is the median paint time divided by this limit, so a value below 1 means the
// paint is within it.
constexpr double kLimitMicros = 1000.0;
// The surface, the generated JPEG and the white fill all use this size.
constexpr int kWidth = 240;
constexpr int kHeight = 280;
// The reader's layout constants.
constexpr int kLeft = 5, kRight = 235, kTop = 25, kBottom = 270, kGap = 4;

// Split on single spaces in main, so the leading space yields the empty first word, and any
// doubled space would add another empty word.
const char16_t kParagraph[] =
    u" In the beginning was the Word, and the Word was with God, and the Word was God. "
    u"The same was in the beginning with God. All things were made by him; and without "
    u"him was not any thing made that was made. In him was life; and the life was the "
    u"light of men. And the light shineth in darkness; and the darkness comprehended it "
    u"not. There was a man sent from God, whose name was John. The same came for a "
    u"witness, to bear witness of the Light, that all men through him might believe. He "
    u"was not that Light, but was sent to bear witness of that Light. That was the true "
    u"Light, which lighteth every man that cometh into the world. He was in the world, "
    u"and the world was made by him, and the world knew him not.";

// Minor plus major faults of the whole process so far; callers subtract two readings to get the
// faults of the code between them.
long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// One paint's totals: glyphMicros sums the time spent inside every DrawText call, verse and title,
// while wordsDrawn counts only the verse's calls.
struct Timing {
  double glyphMicros = 0;
  int wordsDrawn = 0;
};

// Read cursor that the decoder's callback advances through the JPEG bytes.
struct Source {
  const std::vector<std::uint8_t>* bytes;
  size_t pos;
};

// Hands the decoder up to `max` further bytes and moves `pos` past them; since `n` is capped at
// what is left, `pos` never passes the end and calls after that return 0.
DWORD Read(LPSTR buffer, DWORD max, LPARAM lParam) {
  auto* s = reinterpret_cast<Source*>(lParam);
  const size_t n = std::min<size_t>(max, s->bytes->size() - s->pos);
  std::memcpy(buffer, s->bytes->data() + s->pos, n);
  s->pos += n;
  return static_cast<DWORD>(n);
}

void DrawBackground(HDC dc, const std::vector<std::uint8_t>& jpeg) {
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP screen = CreateCompatibleBitmap(dc, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));
  HGDIOBJ original = SelectObject(mem, screen);
  BYTE buffer[1024] = {};
  Source src{&jpeg, 0};
  HBITMAP picture = nullptr;
  // The decoder pulls its input through Read with `src` as its lParam, staging it in `buffer`, and
  // stores the resulting bitmap in `picture` at the screen's colour depth.
  DecompressImageInfo info{60, buffer, sizeof buffer, 0, &picture, nullptr, GetDeviceCaps(dc, BITSPIXEL),
                           reinterpret_cast<LPARAM>(&src), mem, 100, 10000, 10000, Read, nullptr,
                           static_cast<COLORREF>(-1)};
  if (DecompressImageIndirect(&info) == S_OK) {
    // SelectObject returns the screen-sized bitmap it replaces, so that bitmap is freed here and
    // `picture` stays selected for the copy.
    DeleteObject(SelectObject(mem, picture));
    BITMAP bm{};
    GetObject(picture, sizeof bm, &bm);
    // Copied at the picture's own size to the top left; the 240 by 280 JPEG covers the whole
    // surface.
    BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  }
  SelectObject(mem, original);
  DeleteDC(mem);
  // After a successful decode the screen bitmap is already gone, so the picture is the one left to
  // free.
  DeleteObject(picture ? HGDIOBJ(picture) : HGDIOBJ(screen));
}

SIZE WordSize(HDC dc, const std::u16string& w) {
  SIZE s{};
  // A zero maximum extent and null fit arrays ask only for the size of the whole word.
  GetTextExtentExPoint(dc, w.c_str(), static_cast<int>(w.size()), 0, nullptr, nullptr, &s);
  return s;
}

// The reader's two passes: justification gaps, then drawing.
void DrawVerse(HDC dc, const std::vector<std::u16string>& words, Timing& t) {
  std::vector<int> gaps;
  int x = kLeft, first = 0;
  for (int i = 0; i < static_cast<int>(words.size()); ++i) {
    const int w = WordSize(dc, words[i]).cx;
    // A word that does not fit still goes on a line that has no word yet (`i == first`), so an
    // over-wide word cannot loop forever.
    if (x + w <= kRight || i == first) {
      x += w + kGap;
      continue;
    }
    // `r` is the right edge of the line's last word and `g` the gaps between its words; the unused
    // width is spread evenly over them. For example, four words ending at r = 211 give g = 3 and
    // gaps of 4 + 24 / 3 = 12.
    const int r = x - kGap, g = i - first - 1;
    // A one-word line keeps the plain gap, and the last line never gets an entry, so the drawing
    // pass falls back to kGap there.
    gaps.push_back(g >= 1 ? kGap + (kRight - r) / g : kGap);
    x = kLeft + w + kGap;
    first = i;
  }
  x = kLeft;
  int y = kTop, line = 0;
  for (const std::u16string& word : words) {
    const SIZE s = WordSize(dc, word);
    int right = x + s.cx;
    // Breaks where the widened gaps push a word past kRight; integer division leaves each
    // justified line ending at or before kRight.
    if (right > kRight) {
      y += s.cy;
      ++line;
      x = kLeft;
      right = kLeft + s.cx;
    }
    // Once a line would cross kBottom every remaining word is skipped, which is why wordsDrawn
    // counts only words above that limit.
    if (y + s.cy > kBottom) return;
    RECT r{x, y, right, y + s.cy};
    // Only the DrawText call is timed, so layout and measuring stay out of the glyph share.
    const auto start = Clock::now();
    DrawText(dc, word.c_str(), static_cast<int>(word.size()), &r, DT_CENTER | DT_VCENTER);
    t.glyphMicros += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    ++t.wordsDrawn;
    x = right + (line < static_cast<int>(gaps.size()) ? gaps[static_cast<size_t>(line)] : kGap);
  }
}

void DrawTitle(HDC dc, const std::u16string& title, Timing& t) {
  LOGFONT lf{};
  // The DC's current font here is the one Paint restored, copied and made bold.
  GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf);
  lf.lfWeight = FW_BOLD;
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, RGB(0, 0, 156));
  // The title fills the 24-pixel band above the rule drawn at y = 24, just above kTop where the
  // verse starts.
  RECT r{8, 0, GetDeviceCaps(dc, HORZRES), 24};
  const auto start = Clock::now();
  DrawText(dc, title.c_str(), static_cast<int>(title.size()), &r, DT_SINGLELINE | DT_VCENTER);
  t.glyphMicros += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  SelectObject(dc, old);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 156));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  MoveToEx(dc, 0, 24, nullptr);
  LineTo(dc, GetDeviceCaps(dc, HORZRES), 24);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  DeleteObject(font);
}

Timing Paint(qm::Surface& screen, const std::vector<std::uint8_t>* jpeg,
             const std::vector<std::u16string>& words) {
  Timing t;
  HDC dc = qm::CreateSurfaceDC(screen, POINT{0, 0}, RECT{0, 0, kWidth, kHeight});
  // Transparent mode keeps text from painting boxes over the background.
  SetBkMode(dc, TRANSPARENT);
  if (jpeg) {
    DrawBackground(dc, *jpeg);
  } else {
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
  }
  // In GDI a negative height asks for a 16-pixel character height, not cell height.
  HFONT font = CreateFont(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0,
                          u"Courier New");
  HGDIOBJ old = SelectObject(dc, font);
  const COLORREF oldColor = SetTextColor(dc, RGB(0, 128, 0));
  DrawVerse(dc, words, t);
  SetTextColor(dc, oldColor);
  SelectObject(dc, old);
  DeleteObject(font);
  DrawTitle(dc, u"(KJV) John 1:1-10", t);
  DeleteDC(dc);
  return t;
}

// The value below which `share` of `v` lies (0.5: the median).
double Percentile(std::vector<double> v, double share) {
  std::sort(v.begin(), v.end());
  // Picks the sorted element at floor(share × (n − 1)) without interpolating: with 10 samples, 0.9
  // gives index 8 and 0.5 gives index 4.
  return v[static_cast<size_t>(share * static_cast<double>(v.size() - 1))];
}

double Median(const std::vector<double>& v) { return Percentile(v, 0.5); }

}  // namespace

int main(int argc, char** argv) {
  std::string png;
  double seconds = 1.0;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--png") && i + 1 < argc) png = argv[++i];
    else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
  }
  // A soft picture with detail, as a background photograph would have.
  const std::vector<std::uint8_t> jpeg = qm::test::MakeJpeg(kWidth, kHeight, [](int x, int y) {
    const int r = 150 + static_cast<int>(60 * std::sin(x / 23.0));
    const int g = 170 + static_cast<int>(50 * std::cos(y / 31.0));
    const int b = 200 + static_cast<int>(40 * std::sin((x + y) / 17.0));
    // The channels stay within 90..210, 120..220 and 160..240, so each fits its byte of the packed
    // colour.
    return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
  }, qm::test::JpegOptions{85});

  std::vector<std::u16string> words(1);
  for (const char16_t* p = kParagraph; *p; ++p) {
    if (*p == u' ') words.emplace_back();
    else words.back() += *p;
  }
  // The paragraph starts with a space, as a verse's words do: one empty
  // word, then the 120 words.
  constexpr size_t kWords = 120;
  // Keeps the empty leading word and at most 120 real words.
  words.resize(std::min(words.size(), kWords + 1));
  const int realWords = static_cast<int>(words.size()) - 1;

  qm::Surface screen(kWidth, kHeight);
  struct Run {
    const char* name;
    const std::vector<std::uint8_t>* jpeg;
    std::vector<double> micros;
    double glyphs = 0;
    int drawn = 0;
    long faults = 0;
  };
  Run runs[] = {{"paint with JPEG background", &jpeg, {}}, {"paint on a colour background", nullptr, {}}};
  for (Run& run : runs) {
    // Warm-up paints are neither timed nor counted in the faults, which are read only after them.
    for (int i = 0; i < 20; ++i) Paint(screen, run.jpeg, words);  // warm the glyph cache
    const long faults = PageFaults();
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      const auto start = Clock::now();
      const Timing t = Paint(screen, run.jpeg, words);
      run.micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      run.glyphs += t.glyphMicros;
      // Every paint draws the same words, so the last paint's count stands for all of them.
      run.drawn = t.wordsDrawn;
    }
    run.faults = PageFaults() - faults;
  }
  if (!png.empty()) {
    // A fresh paint with the JPEG, so the PNG shows the first run's picture whatever the second
    // run left on the surface.
    Paint(screen, &jpeg, words);
    if (!qm::WritePng(screen, png)) std::fprintf(stderr, "cannot write %s\n", png.c_str());
  }
  std::printf("paragraph: %d words, 16-pixel bold Courier New, %d by %d surface\n", realWords, kWidth, kHeight);
  for (const Run& run : runs) {
    double total = 0;
    for (double m : run.micros) total += m;
    const double mean = total / static_cast<double>(run.micros.size());
    const double median = Median(run.micros);
    std::printf("%-30s %8.1f us/paint median, %8.1f mean (%zu paints); limit %.0f us: ratio %.3f\n",
                run.name, median, mean, run.micros.size(), kLimitMicros, median / kLimitMicros);
    std::printf("%-30s spread: %.1f us at the 10th percentile, %.1f at the 90th\n", "",
                Percentile(run.micros, 0.1), Percentile(run.micros, 0.9));
    std::printf("%-30s glyph drawing %.1f us/paint = %.0f%% of the paint; %d words drawn above the bottom limit\n",
                "", run.glyphs / static_cast<double>(run.micros.size()),
                100.0 * run.glyphs / total, run.drawn);
    std::printf("%-30s %.2f page faults/paint\n", "",
                static_cast<double>(run.faults) / static_cast<double>(run.micros.size()));
  }
  // Both runs paint the same text, so the gap between their medians is what the JPEG background
  // adds.
  std::printf("%-30s %8.1f us/paint for decoding and copying the background (difference of the medians)\n",
              "JPEG background", Median(runs[0].micros) - Median(runs[1].micros));
  return 0;
}
