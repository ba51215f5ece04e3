// DrawText: lines, word breaks, alignment, prefixes and end ellipsis.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/text_run.h"

using namespace qm;

namespace {

struct Line {
  std::u16string text;
  int prefixAt = -1;  // index of the character a '&' marks, or -1
  int width = 0;
};

// Removes the '&' marks: "&x" marks x, "&&" is one '&'.
Line StripPrefix(const std::u16string& text) {
  Line line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 >= text.size()) break;
      ++i;
      if (text[i] != u'&') line.prefixAt = static_cast<int>(line.text.size());
    }
    line.text += text[i];
  }
  return line;
}

std::vector<std::u16string> SplitParagraphs(const std::u16string& text) {
  std::vector<std::u16string> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// The end of the longest start of t[start, end) that fits `width`: at least
// one character (a surrogate pair kept whole). Widths add up character by
// character (no kerning), so one pass finds it.
size_t FittingEnd(FontInstance& font, const std::u16string& t, size_t start, size_t end, int width) {
  size_t cut = start;
  int used = 0;
  while (cut < end) {
    char32_t ch;
    const int units = DecodeUtf16(t.data() + cut, static_cast<int>(end - cut), &ch);
    used += MeasureRun(font, t.data() + cut, units);
    if (used > width && cut > start) break;
    cut += static_cast<size_t>(units);
  }
  return cut;
}

// Where a word wider than the whole line is broken, given the longest start
// t[start, fits) that fits: just after its last path separator, so that a
// long path breaks between names ("~/.config/quillmere/" and
// "registry.reg"), else at the edge.
size_t WordBreak(const std::u16string& t, size_t start, size_t fits) {
  for (size_t i = fits; i > start + 1; --i) {
    if (t[i - 1] == u'/' || t[i - 1] == u'\\') return i;
  }
  return fits;
}

// Greedy breaking at spaces: a word that would pass `width` starts a new
// line; spaces at a break are dropped; a word wider than the whole line (a
// long path, say) is broken after a separator, else where it reaches the
// edge.
void WrapInto(FontInstance& font, const Line& para, int width, std::vector<Line>& out) {
  const std::u16string& t = para.text;
  size_t start = 0;
  while (true) {
    size_t end = start;      // end of the last word that fits
    size_t pos = start;
    while (pos < t.size()) {
      size_t wordEnd = pos;
      while (wordEnd < t.size() && t[wordEnd] == u' ') ++wordEnd;
      while (wordEnd < t.size() && t[wordEnd] != u' ') ++wordEnd;
      const int w = MeasureRun(font, t.data() + start, static_cast<int>(wordEnd - start));
      if (w > width && end > start) break;
      if (w > width) {  // a lone word wider than the line
        end = WordBreak(t, start, FittingEnd(font, t, start, wordEnd, width));
        break;
      }
      end = wordEnd;
      pos = wordEnd;
    }
    if (end == start) end = t.size();
    Line line;
    line.text = t.substr(start, end - start);
    while (!line.text.empty() && line.text.back() == u' ') line.text.pop_back();
    if (para.prefixAt >= static_cast<int>(start) && para.prefixAt < static_cast<int>(end)) {
      line.prefixAt = para.prefixAt - static_cast<int>(start);
    }
    out.push_back(std::move(line));
    start = end;
    while (start < t.size() && t[start] == u' ') ++start;
    if (start >= t.size()) break;
  }
}

// Keeps the longest start of the line that fits before "..." and adds the
// dots. Widths add up character by character (no kerning), so one pass over
// the characters finds it, however long the line.
void AddEllipsis(FontInstance& font, Line& line, int width) {
  static const std::u16string kEllipsis = u"...";
  if (line.width <= width) return;
  const int room = width - MeasureRun(font, kEllipsis.data(), static_cast<int>(kEllipsis.size()));
  std::u16string& t = line.text;
  size_t keep = 0;
  int used = 0;
  while (keep < t.size()) {
    char32_t ch;
    const int units = DecodeUtf16(t.data() + keep, static_cast<int>(t.size() - keep), &ch);
    const int w = MeasureRun(font, t.data() + keep, units);
    if (used + w > room) break;
    used += w;
    keep += static_cast<size_t>(units);
  }
  t.resize(keep);
  if (line.prefixAt >= static_cast<int>(t.size())) line.prefixAt = -1;
  t += kEllipsis;
  line.width = MeasureRun(font, t.data(), static_cast<int>(t.size()));
}

}  // namespace

int DrawText(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc || !text || !rect) return 0;
  if (count < 0) count = static_cast<int>(wcslen16(text));
  FontInstance& font = SelectedFont(*dc);
  const TEXTMETRIC& tm = font.metrics();
  const int boxWidth = rect->right - rect->left;

  std::u16string all(text, static_cast<size_t>(count));
  std::vector<Line> lines;
  if (format & DT_SINGLELINE) {
    std::erase_if(all, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    lines.push_back((format & DT_NOPREFIX) ? Line{all, -1, 0} : StripPrefix(all));
  } else {
    for (const std::u16string& p : SplitParagraphs(all)) {
      Line para = (format & DT_NOPREFIX) ? Line{p, -1, 0} : StripPrefix(p);
      if (format & DT_WORDBREAK) WrapInto(font, para, boxWidth, lines);
      else lines.push_back(std::move(para));
    }
  }
  int widest = 0;
  for (Line& l : lines) {
    l.width = MeasureRun(font, l.text.data(), static_cast<int>(l.text.size()));
    if (format & DT_END_ELLIPSIS) AddEllipsis(font, l, boxWidth);
    widest = std::max(widest, l.width);
  }
  const int height = static_cast<int>(lines.size()) * tm.tmHeight;

  if (format & DT_CALCRECT) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }

  int y = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - height) / 2;
    else if (format & DT_BOTTOM) y = rect->bottom - height;
  }
  Surface& s = dc->surface();
  RECT clip = dc->ClipRect();
  if (!(format & DT_NOCLIP)) {
    const RECT box = dc->DevRect(*rect);
    if (!IntersectRect(&clip, &clip, &box)) return (y - rect->top) + height;
  }
  const std::uint32_t color = PixelFromColor(dc->state.textColor);
  for (const Line& l : lines) {
    int x = rect->left;
    if (format & DT_CENTER) x = rect->left + (boxWidth - l.width) / 2;
    else if (format & DT_RIGHT) x = rect->right - l.width;
    if (dc->state.bkMode == OPAQUE) {
      FillClipped(s, clip, dc->DevRect(RECT{x, y, x + l.width, y + tm.tmHeight}),
                  PixelFromColor(dc->state.bkColor));
    }
    const int baseline = y + tm.tmAscent;
    DrawRun(s, clip, font, dc->DevX(x), dc->DevY(baseline), l.text.data(),
            static_cast<int>(l.text.size()), nullptr, color);
    if (l.prefixAt >= 0) {
      const int before = MeasureRun(font, l.text.data(), l.prefixAt);
      const int w = MeasureRun(font, l.text.data() + l.prefixAt, 1);
      const int uy = baseline + font.underlinePosition();
      FillClipped(s, clip, dc->DevRect(RECT{x + before, uy, x + before + w, uy + font.underlineThickness()}),
                  color);
    }
    y += tm.tmHeight;
  }
  // Centred or bottom-aligned text reports where its bottom is, as the
  // device does.
  return y - rect->top;
}
