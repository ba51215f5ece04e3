// EnumFontFamilies over the installed families.
#include <algorithm>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/font_match.h"

namespace {

// The size at which the enumeration describes each family.
constexpr LONG kEnumHeight = -12;

// Copies at most LF_FACESIZE - 1 characters, so a longer name is cut short and the
// value-initialized last slot of lfFaceName still ends it.
LOGFONT Describe(const std::u16string& family, LONG weight, bool italic) {
  LOGFONT lf{};
  lf.lfHeight = kEnumHeight;
  lf.lfWeight = weight;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfCharSet = ANSI_CHARSET;
  const size_t n = std::min(family.size(), static_cast<size_t>(LF_FACESIZE - 1));
  std::copy(family.begin(), family.begin() + static_cast<std::ptrdiff_t>(n), lf.lfFaceName);
  return lf;
}

// Reads the metrics of the font the description names; bit 0 of tmPitchAndFamily set becomes
// variable pitch, clear becomes fixed. Every face is reported as TrueType, and the callback's
// result is passed back.
int Report(const LOGFONT& lf, FONTENUMPROC proc, LPARAM lParam) {
  const TEXTMETRIC tm = qm::FontInstance::ForLogFont(lf)->metrics();
  LOGFONT copy = lf;
  copy.lfPitchAndFamily = static_cast<BYTE>((tm.tmPitchAndFamily & 1) ? VARIABLE_PITCH : FIXED_PITCH);
  return proc(&copy, &tm, TRUETYPE_FONTTYPE, lParam);
}

}  // namespace

// A null callback gives 0 without any call; an empty listing gives 1. Families are described at
// normal weight, upright; styles at their own weight and slant.
int EnumFontFamilies(HDC, LPCWSTR family, FONTENUMPROC proc, LPARAM lParam) {
  if (!proc) return 0;
  int result = 1;
  if (!family) {
    for (const std::u16string& name : qm::ListFamilies()) {
      result = Report(Describe(name, FW_NORMAL, false), proc, lParam);
      if (result == 0) break;
    }
    return result;
  }
  const std::u16string name(family);
  for (const qm::FaceStyle& style : qm::ListStyles(name)) {
    result = Report(Describe(name, style.weight, style.italic), proc, lParam);
    if (result == 0) break;
  }
  return result;
}
