// PNG files of surfaces: screenshots and the tests' golden pictures.
#pragma once

#include <string>

#include "platform/gdi/surface.h"

namespace qm {

// Writes an 8-bit RGB PNG as WriteOutputFile does: a regular file is
// replaced whole, through links, and a device or a FIFO written into. False
// when it cannot be written, with the errno in `error` if given; a file
// that was there is then as it was.
bool WritePng(const Surface& surface, const std::string& path, int* error = nullptr);
// Reads any PNG as 0x00RRGGBB pixels (alpha is dropped); false and
// `surface` unchanged when the file is missing or not a valid PNG.
bool ReadPng(const std::string& path, Surface& surface);

}  // namespace qm
