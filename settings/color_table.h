// ColorTable and BackgroundImages: the named colours and the built-in
// pictures that the settings refer to by index.
#pragma once

#include <array>

#include "platform/base/wintypes.h"

struct NamedColor {
  LPCWSTR name;
  COLORREF color;
};

// The 16 colours in the order the pages list them, so a position is an index.
inline constexpr std::array<NamedColor, 16> ColorTable = {{
    {u"Black", RGB(0, 0, 0)},       {u"Silver", RGB(192, 192, 192)},
    {u"Maroon", RGB(128, 0, 0)},    {u"Red", RGB(255, 0, 0)},
    {u"Green", RGB(0, 128, 0)},     {u"Lime", RGB(0, 255, 0)},
    {u"Olive", RGB(128, 128, 0)},   {u"Yellow", RGB(255, 255, 0)},
    {u"Navy", RGB(0, 0, 128)},      {u"Blue", RGB(0, 0, 255)},
    {u"Purple", RGB(128, 0, 128)},  {u"Fuchsia", RGB(255, 0, 255)},
    {u"Teal", RGB(0, 128, 128)},    {u"Aqua", RGB(0, 255, 255)},
    {u"Gray", RGB(128, 128, 128)},  {u"White", RGB(255, 255, 255)},
}};

inline constexpr int kColorCount = static_cast<int>(ColorTable.size());

// BackgroundImages: "Image 1" to "Image 5", JPEG resources 146 to 150.
inline constexpr int kBackgroundImageCount = 5;
inline constexpr UINT kFirstBackgroundImageId = 146;
inline constexpr UINT kAboutImageId = 151;

// A stored index may come from an edited or damaged registry. Where it is
// used it is brought into range: an index outside the table stands for the
// value the program starts with.
inline constexpr int ColorIndexOr(int index, int fallback) {
  return index >= 0 && index < kColorCount ? index : fallback;
}
inline constexpr int BackgroundImageIndex(int index) {
  return index >= 0 && index < kBackgroundImageCount ? index : 0;
}
inline constexpr UINT BackgroundImageId(int index) {
  return kFirstBackgroundImageId + static_cast<UINT>(BackgroundImageIndex(index));
}
