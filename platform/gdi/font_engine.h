// FontInstance: one face at one pixel size and style, with its metrics and
// a glyph cache. Advances are measured from outlines; bitmaps are rendered
// only when a glyph is first drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi.h"

namespace qm {

struct Glyph {
  int advance = 0;     // pixels
  bool rendered = false;
  int left = 0;        // bitmap origin relative to the pen position
  int top = 0;         // rows above the baseline
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;  // width * height, 0..255
};

// Why no text can be drawn at all, in a sentence; empty when fontconfig
// finds a face for the dialogs' font and FreeType opens it. Without one
// every glyph is blank: a program says so rather than show empty windows
// (a limit of open files or of memory, a broken font configuration).
std::string WhyNoFontOpens();

// The first font since the start that could not be opened, in a sentence
// as WhyNoFontOpens gives; empty when every one opened. Its text was drawn
// blank.
std::string FirstFontFailure();

class FontInstance {
 public:
  // The shared instance for a font description (cached by description).
  static std::shared_ptr<FontInstance> ForLogFont(const LOGFONT& lf);
  // An instance of face `index` of the file at the description's size and
  // style, uncached; bold and italic are synthesised when the face is not.
  // With `deviceScale` n above 1 its glyphs are rendered n times as large
  // (synthetic bold n times as strong); its metrics stay the unscaled ones.
  static std::shared_ptr<FontInstance> FromFile(const std::string& path, int index,
                                                const std::u16string& family, const LOGFONT& lf,
                                                int deviceScale = 1);
  ~FontInstance();
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;

  const TEXTMETRIC& metrics() const { return metrics_; }
  const FontFile& file() const { return file_; }
  const std::u16string& familyName() const { return family_; }
  bool underline() const { return underline_; }
  bool strikeOut() const { return strikeOut_; }
  // Rows below the baseline of the underline's top and its thickness.
  int underlinePosition() const { return underlinePos_; }
  int underlineThickness() const { return underlineThickness_; }
  // Rows above the baseline of the strike-out's top and its thickness.
  int strikeOutPosition() const { return strikePos_; }
  int strikeOutThickness() const { return strikeThickness_; }

  // Advance of a character in pixels (control characters: 0).
  int Advance(char32_t ch);
  // The rendered glyph (loaded and rendered on first use).
  const Glyph& Rendered(char32_t ch);
  // The same font for drawing on a surface of device scale n: this one at
  // 1, else one whose glyphs are rendered n times as large (made on first
  // use, kept with this one). Text is measured with this one at any scale.
  FontInstance& AtScale(int n);

 private:
  struct Impl;
  explicit FontInstance(std::unique_ptr<Impl> impl);
  Glyph& Entry(char32_t ch);
  void Load(char32_t ch, Glyph& g, bool render);

  std::unique_ptr<Impl> impl_;
  LOGFONT logFont_{};
  std::vector<std::shared_ptr<FontInstance>> scaled_;  // by device scale
  TEXTMETRIC metrics_{};
  FontFile file_;
  std::u16string family_;
  bool underline_ = false;
  bool strikeOut_ = false;
  int underlinePos_ = 1;
  int underlineThickness_ = 1;
  int strikePos_ = 3;
  int strikeThickness_ = 1;
  static constexpr int kDirect = 256;  // Latin-1 glyphs are looked up directly
  std::vector<Glyph> direct_;
  std::vector<bool> directKnown_;
  std::unordered_map<char32_t, Glyph> others_;
};

// Decodes UTF-16: a surrogate pair gives one character of two units; a lone
// surrogate gives U+FFFD. Returns the units consumed (1 or 2).
int DecodeUtf16(const WCHAR* text, int remaining, char32_t* out);

}  // namespace qm
