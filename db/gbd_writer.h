// Writes ".gbd" files: the verse table and the texts, one after the other,
// compressed as one LZW stream behind the plain header.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

// Builds the bytes of a database holding `texts` (8-bit, in the code page),
// verse 0 first, with dwReserved 0. Returns false with a sentence in `error`
// when the texts would break the format's rules: no verse, a text longer
// than 4095 bytes, or a body that compresses more than three to one (the
// expander's limit) or is too large.
bool BuildGbd(const std::vector<std::string>& texts, std::vector<BYTE>& file, std::string& error);
