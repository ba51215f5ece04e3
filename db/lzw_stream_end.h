// Where an LZW stream of a ".gbd" body ends: codes are a fixed 13 bits, so
// the end code is found without expanding anything.
#pragma once

#include <cstddef>

#include "platform/base/wintypes.h"

struct LzwStreamEnd {
  bool hasEndCode = false;  // the stream holds its end code
  // The bytes the stream takes: up to the last byte that the writer's
  // padding after the end code (the 13 bits of a code 0) completes, or the
  // whole input when there is no end code.
  size_t length = 0;
};

// Input beyond its end reads as one bits, as the expander reads it, so a
// last code cut short and completed by them may be the end code.
LzwStreamEnd FindLzwStreamEnd(const BYTE* input, size_t length);
