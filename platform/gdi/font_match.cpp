// Face look-up and family listing over fontconfig.
#include "platform/gdi/font_match.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

#include "platform/base/cstring.h"

namespace qm {
namespace {

struct ClassicFace {
  const char16_t* name;
  const char* family;   // metric-compatible family
  const char* generic;  // fontconfig's generic name if that one is missing
};

// The device's face names and the faces that stand in for them.
constexpr ClassicFace kClassicFaces[] = {
    {u"Courier New", "Liberation Mono", "monospace"},
    {u"Courier", "Liberation Mono", "monospace"},
    {u"Arial", "Liberation Sans", "sans-serif"},
    {u"Helvetica", "Liberation Sans", "sans-serif"},
    {u"Times New Roman", "Liberation Serif", "serif"},
    {u"Times", "Liberation Serif", "serif"},
    {u"Tahoma", "DejaVu Sans", "sans-serif"},
    // The device's system face is Tahoma.
    {u"System", "DejaVu Sans", "sans-serif"},
    {u"MS Sans Serif", "Liberation Sans", "sans-serif"},
};

// Lower-cases one code unit at a time with ToLowerWide, so the look-ups built on it ignore case.
std::u16string Lower(const std::u16string& s) {
  std::u16string out = s;
  for (auto& c : out) c = ToLowerWide(c);
  return out;
}

// Linear, case-insensitive search that lower-cases each row on every call; returns a pointer into
// the static table or null, so "courier new" finds the Courier New row.
const ClassicFace* FindClassic(const std::u16string& face) {
  const std::u16string lower = Lower(face);
  for (const ClassicFace& c : kClassicFaces) {
    if (Lower(c.name) == lower) return &c;
  }
  return nullptr;
}

std::string Utf8(const std::u16string& s) { return CString(s).ToUtf8(); }
// A null string converts as empty, so a match without a family name yields an empty family.
std::u16string Utf16(const char* s) { return CString::FromUtf8(s ? s : "").str(); }

// A function-local static runs the set-up once and concurrent first callers wait for it, so
// StartFontMatching can run it ahead of the first font.
FcConfig* Config() {
  static FcConfig* config = [] {
    FcInit();
    // Releases fontconfig's own tables at exit; nothing here holds on to
    // fontconfig objects between calls.
    std::atexit(FcFini);
    return FcConfigGetCurrent();
  }();
  return config;
}

}  // namespace

void StartFontMatching() { Config(); }

namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

struct ObjectSetDeleter {
  void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};

// The high nibble picks serif for roman and monospace for modern families; any other family falls
// to the low two pitch bits, fixed pitch giving monospace and anything else sans-serif.
const char* GenericFor(BYTE pitchAndFamily) {
  switch (pitchAndFamily & 0xF0) {
    case FF_ROMAN: return "serif";
    case FF_MODERN: return "monospace";
    default: return (pitchAndFamily & 0x03) == FIXED_PITCH ? "monospace" : "sans-serif";
  }
}

// Converts fontconfig's weight scale to the OpenType 100-900 scale that LOGFONT uses:
// FC_WEIGHT_REGULAR 80 gives 400, FC_WEIGHT_BOLD 200 gives 700.
LONG WinWeight(int fcWeight) {
  return static_cast<LONG>(FcWeightToOpenType(fcWeight));
}

// Only the named properties come back; the result may be null, which callers test before reading
// nfont.
FontSet ListFonts(FcPattern* pattern, std::initializer_list<const char*> objects) {
  std::unique_ptr<FcObjectSet, ObjectSetDeleter> os(FcObjectSetCreate());
  for (const char* o : objects) FcObjectSetAdd(os.get(), o);
  return FontSet(FcFontList(Config(), pattern, os.get()));
}

}  // namespace

std::u16string MappedFamily(const std::u16string& face) {
  const ClassicFace* c = FindClassic(face);
  return c ? Utf16(c->family) : face;
}

bool MatchFace(const std::u16string& face, bool bold, bool italic, BYTE pitchAndFamily,
               FaceMatch* out) {
  Config();
  Pattern pattern(FcPatternCreate());
  const ClassicFace* classic = FindClassic(face);
  if (classic) {
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(classic->family));
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(classic->generic));
  } else {
    if (!face.empty()) {
      const std::string name = Utf8(face);
      FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    }
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(GenericFor(pitchAndFamily)));
  }
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // Configuration rules, then defaults for unset properties, complete the pattern before
  // FcFontMatch reads it.
  FcConfigSubstitute(Config(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result;
  Pattern match(FcFontMatch(Config(), pattern.get(), &result));
  // On either false return, out is left untouched.
  if (!match) return false;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return false;
  // The getters' results go unchecked, so these defaults stand for any property the match lacks.
  int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
  FcChar8* family = nullptr;
  FcPatternGetString(match.get(), FC_FAMILY, 0, &family);
  // The strings belong to match, which is destroyed on return; assigning them copies them into
  // out.
  out->path = reinterpret_cast<const char*>(file);
  out->index = index;
  out->family = Utf16(reinterpret_cast<const char*>(family));
  // These describe the file found, not the request: demibold and heavier count as bold, oblique as
  // italic.
  out->bold = weight >= FC_WEIGHT_DEMIBOLD;
  out->italic = slant != FC_SLANT_ROMAN;
  return true;
}

// The map keeps the first spelling met for each lower-case key, and its order sorts the result
// without regard to case. Names that do not fit lfFaceName with its terminator are dropped.
std::vector<std::u16string> ListFamilies() {
  Config();
  Pattern pattern(FcPatternCreate());
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FontSet set = ListFonts(pattern.get(), {FC_FAMILY});
  // Keyed by the lower-case name so that each family appears once.
  std::map<std::u16string, std::u16string> families;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
    const std::u16string name = Utf16(reinterpret_cast<const char*>(family));
    if (name.empty() || name.size() >= static_cast<size_t>(LF_FACESIZE)) continue;
    families.emplace(Lower(name), name);
  }
  for (const ClassicFace& c : kClassicFaces) {
    const std::u16string name = c.name;
    if (name == u"System" || name == u"MS Sans Serif") continue;  // not a family one picks
    if (families.count(Lower(Utf16(c.family)))) families.emplace(Lower(name), name);
  }
  std::vector<std::u16string> out;
  out.reserve(families.size());
  for (auto& [key, name] : families) out.push_back(name);
  return out;
}

std::vector<FaceStyle> ListStyles(const std::u16string& family) {
  Config();
  Pattern pattern(FcPatternCreate());
  const std::string name = Utf8(MappedFamily(family));
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FontSet set = ListFonts(pattern.get(), {FC_WEIGHT, FC_SLANT});
  std::set<std::pair<LONG, bool>> seen;
  std::vector<FaceStyle> out;
  for (int i = 0; set && i < set->nfont; ++i) {
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
    FaceStyle style{WinWeight(weight), slant != FC_SLANT_ROMAN};
    if (seen.insert({style.weight, style.italic}).second) out.push_back(style);
  }
  std::sort(out.begin(), out.end(), [](const FaceStyle& a, const FaceStyle& b) {
    return a.weight != b.weight ? a.weight < b.weight : a.italic < b.italic;
  });
  return out;
}

}  // namespace qm
