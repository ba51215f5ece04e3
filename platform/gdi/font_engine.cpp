// Font instances over FreeType: sizing from LOGFONT, metrics as the device
// reports them, synthetic bold and italic, and the glyph cache.
#include "platform/gdi/font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/base/cstring.h"
#include "platform/gdi/font_match.h"

namespace qm {
namespace {

// A LOGFONT height of 0 asks for the default character height.
constexpr int kDefaultEmPixels = 12;
constexpr int kMaxEmPixels = kMaxFontHeight;
// Synthetic italic: the slant of the shear, as a 16.16 fraction.
constexpr FT_Fixed kObliqueShear = 0x3333;  // 0.2
// Synthetic bold thickens strokes by one pixel per 24 pixels of em size.
constexpr int kEmboldenDivisor = 24;
// Fonts kept while no HFONT uses them.
constexpr size_t kCacheKeep = 48;
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT;
// Without the face's own strike-out position: this fraction of the em
// above the baseline, about half the height of a lower-case letter.
constexpr double kStrikeOutFraction = 0.3;

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    FT_Init_FreeType(&lib);
    return lib;
  }();
  return library;
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

// Why FreeType did not open a file, `errno` as the open left it: the
// system's reason when the file itself did not open ("Too many open
// files"), else FreeType's.
std::string OpenFailure(FT_Error error, int errorNumber) {
  if (error == FT_Err_Cannot_Open_Resource && errorNumber != 0) return std::strerror(errorNumber);
  // FreeType tries each of its formats in turn: memory that runs short
  // while it does shows as a file of no known format.
  if (error == FT_Err_Unknown_File_Format) return "FreeType reads no font in it (a damaged file, or too little memory)";
  if (error == FT_Err_Out_Of_Memory) return "too little memory";
  return "FreeType error " + std::to_string(error);
}

std::mutex failureLock;
std::string firstFailure;  // guarded by failureLock

void RecordFailure(const std::string& failure) {
  const std::lock_guard<std::mutex> hold(failureLock);
  if (firstFailure.empty()) firstFailure = failure;
}

}  // namespace

struct FontInstance::Impl {
  FT_Face face = nullptr;
  bool syntheticBold = false;
  bool syntheticItalic = false;
  FT_Pos emboldenStrength = 0;  // 26.6
  ~Impl() {
    if (face) FT_Done_Face(face);
  }
};

FontInstance::FontInstance(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl)), direct_(kDirect), directKnown_(kDirect, false) {}

std::string WhyNoFontOpens() {
  FaceMatch match;
  if (!MatchFace(u"System", false, false, FF_SWISS | DEFAULT_PITCH, &match) || match.path.empty()) {
    return "fontconfig finds no font (its configuration or its font folders could not be read)";
  }
  if (Library() == nullptr) return "the font engine FreeType cannot start (too little memory)";
  errno = 0;
  FT_Face face = nullptr;
  const FT_Error error = FT_New_Face(Library(), match.path.c_str(), match.index, &face);
  if (error == 0) {
    FT_Done_Face(face);
    return {};
  }
  return "the font file " + match.path + " cannot be opened: " + OpenFailure(error, errno);
}

std::string FirstFontFailure() {
  const std::lock_guard<std::mutex> hold(failureLock);
  return firstFailure;
}

FontInstance::~FontInstance() = default;

std::shared_ptr<FontInstance> FontInstance::ForLogFont(const LOGFONT& lf) {
  using Key = std::tuple<std::u16string, LONG, bool, bool, bool, bool, BYTE>;
  static auto* cache = new std::map<Key, std::shared_ptr<FontInstance>>();
  const bool bold = lf.lfWeight >= FW_SEMIBOLD;
  const bool italic = lf.lfItalic != 0;
  std::u16string face(lf.lfFaceName, std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, 0));
  for (auto& c : face) c = ToLowerWide(c);
  const Key key{face, lf.lfHeight, bold, italic, lf.lfUnderline != 0, lf.lfStrikeOut != 0,
                lf.lfPitchAndFamily};
  if (auto it = cache->find(key); it != cache->end()) return it->second;

  if (cache->size() >= kCacheKeep) {
    for (auto it = cache->begin(); it != cache->end();) {
      it = it->second.use_count() == 1 ? cache->erase(it) : std::next(it);
    }
  }

  FaceMatch match;
  const std::u16string requested(lf.lfFaceName,
                                 std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, 0));
  MatchFace(requested, bold, italic, lf.lfPitchAndFamily, &match);
  auto inst = FromFile(match.path, match.index, match.family, lf);
  (*cache)[key] = inst;
  return inst;
}

std::shared_ptr<FontInstance> FontInstance::FromFile(const std::string& path, int index,
                                                     const std::u16string& family, const LOGFONT& lf,
                                                     int deviceScale) {
  const bool bold = lf.lfWeight >= FW_SEMIBOLD;
  const bool italic = lf.lfItalic != 0;
  auto impl = std::make_unique<Impl>();
  errno = 0;
  const FT_Error error = path.empty() ? FT_Err_Ok : FT_New_Face(Library(), path.c_str(), index, &impl->face);
  if (path.empty() || error != 0) {
    // No usable font file: every glyph is empty and the metrics are the
    // requested size, so that layout still works; the program is told.
    impl->face = nullptr;
    const std::u16string face(lf.lfFaceName, std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, 0));
    RecordFailure(path.empty() ? "fontconfig finds no font for \"" + CString(face).ToUtf8() + "\""
                               : "the font file " + path + " cannot be opened: " + OpenFailure(error, errno));
  }
  std::shared_ptr<FontInstance> inst(new FontInstance(std::move(impl)));
  FT_Face f = inst->impl_->face;
  TEXTMETRIC& tm = inst->metrics_;
  inst->family_ = family;
  inst->underline_ = lf.lfUnderline != 0;
  inst->strikeOut_ = lf.lfStrikeOut != 0;
  inst->file_.path = path;
  inst->file_.index = index;
  inst->logFont_ = lf;
  const int n = std::max(1, deviceScale);

  // Ascent and descent in font units, as the device takes them.
  double units = 1, ascent = 0.8, descent = 0.2, lineGap = 0;
  const TT_OS2* os2 = f ? static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2)) : nullptr;
  const TT_HoriHeader* hhea = f ? static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA)) : nullptr;
  if (f) {
    units = f->units_per_EM ? f->units_per_EM : 2048;
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
      ascent = os2->usWinAscent;
      descent = os2->usWinDescent;
    } else {
      ascent = f->ascender;
      descent = -f->descender;
    }
    if (hhea) {
      lineGap = std::max(0.0, hhea->Line_Gap - ((ascent + descent) - (hhea->Ascender - hhea->Descender)));
    }
    if (ascent + descent <= 0) { ascent = units * 0.8; descent = units * 0.2; }
  }
  double em;  // pixels
  if (lf.lfHeight > 0) {
    em = lf.lfHeight * units / (ascent + descent);
  } else {
    em = lf.lfHeight < 0 ? -static_cast<double>(lf.lfHeight) : kDefaultEmPixels;
  }
  em = std::clamp(em, 1.0, static_cast<double>(kMaxEmPixels));
  const double scale = em / units;
  if (f) FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)) * n, 72, 72);

  tm.tmAscent = Round(ascent * scale);
  tm.tmDescent = lf.lfHeight > 0 ? lf.lfHeight - tm.tmAscent : Round(descent * scale);
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max(0, tm.tmHeight - Round(em));
  tm.tmExternalLeading = Round(lineGap * scale);
  tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  tm.tmItalic = italic;
  tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFFFC;
  tm.tmDefaultChar = u'?';
  tm.tmBreakChar = u' ';
  tm.tmCharSet = lf.lfCharSet;
  tm.tmDigitizedAspectX = kLogPixelsX;
  tm.tmDigitizedAspectY = kLogPixelsY;
  // Low bit set means a variable pitch; 2: outline font; 4: TrueType.
  const bool fixed = f && FT_IS_FIXED_WIDTH(f);
  tm.tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : 1) | 2 | 4 | (lf.lfPitchAndFamily & 0xF0));
  tm.tmMaxCharWidth = f ? Round(f->max_advance_width * scale) : Round(em);

  Impl& impl2 = *inst->impl_;
  // The face's own tables say whether it is bold or italic; what fontconfig
  // reports may be the request echoed back for faces that do not say.
  const bool faceBold = f && ((f->style_flags & FT_STYLE_FLAG_BOLD) ||
                              (os2 && os2->version != 0xFFFF && os2->usWeightClass >= FW_SEMIBOLD));
  const bool faceItalic = f && (f->style_flags & FT_STYLE_FLAG_ITALIC);
  impl2.syntheticBold = bold && f && !faceBold;
  impl2.syntheticItalic = italic && f && !faceItalic;
  impl2.emboldenStrength = 64 * n * std::max(1, Round(em / kEmboldenDivisor));
  inst->file_.pixelSize = Round(em);
  inst->file_.syntheticBold = impl2.syntheticBold;
  inst->file_.syntheticItalic = impl2.syntheticItalic;

  tm.tmAveCharWidth = (os2 && os2->xAvgCharWidth > 0) ? Round(os2->xAvgCharWidth * scale)
                                                       : inst->Advance(U'x') / n;
  if (impl2.syntheticBold) tm.tmAveCharWidth += static_cast<LONG>(impl2.emboldenStrength / 64 / n);

  // Underline and strike-out from the face's own tables.
  const int thick = f ? std::max(1, Round(f->underline_thickness * scale)) : 1;
  int under = f ? Round(-f->underline_position * scale - thick / 2.0) : 1;
  under = std::max(1, under);
  if (under + thick > tm.tmDescent) under = std::max(1, static_cast<int>(tm.tmDescent) - thick);
  inst->underlinePos_ = under;
  inst->underlineThickness_ = thick;
  if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
    inst->strikeThickness_ = std::max(1, Round(os2->yStrikeoutSize * scale));
    inst->strikePos_ = Round(os2->yStrikeoutPosition * scale);
  } else {
    inst->strikeThickness_ = thick;
    inst->strikePos_ = Round(em * kStrikeOutFraction);
  }
  return inst;
}

FontInstance& FontInstance::AtScale(int n) {
  n = std::clamp(n, 1, kMaxDeviceScale);
  if (n == 1) return *this;
  if (scaled_.size() < static_cast<size_t>(n) + 1) scaled_.resize(static_cast<size_t>(n) + 1);
  std::shared_ptr<FontInstance>& inst = scaled_[static_cast<size_t>(n)];
  if (!inst) inst = FromFile(file_.path, file_.index, family_, logFont_, n);
  return *inst;
}

Glyph& FontInstance::Entry(char32_t ch) {
  if (ch < static_cast<char32_t>(kDirect)) {
    Glyph& g = direct_[ch];
    if (!directKnown_[ch]) {
      Load(ch, g, false);
      directKnown_[ch] = true;
    }
    return g;
  }
  auto [it, inserted] = others_.try_emplace(ch);
  if (inserted) Load(ch, it->second, false);
  return it->second;
}

int FontInstance::Advance(char32_t ch) { return Entry(ch).advance; }

const Glyph& FontInstance::Rendered(char32_t ch) {
  Glyph& g = Entry(ch);
  if (!g.rendered) Load(ch, g, true);
  return g;
}

void FontInstance::Load(char32_t ch, Glyph& g, bool render) {
  g.rendered = true;  // nothing more to render if loading fails
  FT_Face f = impl_->face;
  if (!f || ch < 0x20) return;
  const FT_UInt index = FT_Get_Char_Index(f, ch);
  if (FT_Load_Glyph(f, index, kLoadFlags) != 0) return;
  FT_GlyphSlot slot = f->glyph;
  FT_Pos advance = slot->advance.x;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (impl_->syntheticBold) {
      FT_Outline_EmboldenXY(&slot->outline, impl_->emboldenStrength, 0);
      advance += impl_->emboldenStrength;
    }
    if (impl_->syntheticItalic) {
      FT_Matrix shear{0x10000, kObliqueShear, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
  }
  g.advance = static_cast<int>((advance + 32) >> 6);
  if (!render) {
    g.rendered = false;
    return;
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) return;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
  for (int y = 0; y < g.height; ++y) {
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < g.width; ++x) {
      g.coverage[static_cast<size_t>(y) * g.width + x] =
          bm.pixel_mode == FT_PIXEL_MODE_GRAY
              ? row[x]
              : ((row[x / 8] >> (7 - x % 8)) & 1) ? 255 : 0;
    }
  }
}

int DecodeUtf16(const WCHAR* text, int remaining, char32_t* out) {
  const char32_t u = text[0];
  if (u >= 0xD800 && u <= 0xDBFF && remaining >= 2 && text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
    *out = 0x10000 + ((u - 0xD800) << 10) + (static_cast<char32_t>(text[1]) - 0xDC00);
    return 2;
  }
  *out = (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u;
  return 1;
}

}  // namespace qm
