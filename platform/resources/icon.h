// Icon groups among the resources: .ico files whose images are PNG data,
// turned into the drawing library's icons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/gdi/gdi.h"

namespace qm {

// The images of an icon file (.ico layout) whose entries hold PNG data;
// entries that are not readable PNG images are left out.
std::vector<IconImage> DecodeIconFile(const void* data, std::size_t size);

// The image of the icon that best fits a size: the smallest at least that
// wide, else the largest. Null when icon is null or not an icon of ours.
const IconImage* IconImageFor(HICON icon, int size);

}  // namespace qm
