// PNG files of surfaces: screenshots and the tests' golden pictures.
#pragma once

#include <string>

#include "platform/gdi/surface.h"

namespace qm {

// Writes an 8-bit RGB PNG; false when the file cannot be written.
bool WritePng(const Surface& surface, const std::string& path);
// Reads any PNG as 0x00RRGGBB pixels (alpha is dropped); false and
// `surface` unchanged when the file is missing or not a valid PNG.
bool ReadPng(const std::string& path, Surface& surface);

}  // namespace qm
