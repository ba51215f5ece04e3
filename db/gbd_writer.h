// Writes ".gbd" files: the verse table and the texts, one after the other,
// compressed as one LZW stream behind the plain header.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "db/gbd_format.h"
#include "platform/base/wintypes.h"

// Why texts cannot make a database the reader opens.
enum class GbdBuildError {
  kNone,
  kNoVerses,         // no text at all
  kVerseTooLong,     // a text longer than 4095 bytes
  kTooLarge,         // the compressed body is larger than the reader takes
  kTooRepetitive,    // the body compresses more than three to one
  kCannotCompress,   // out of memory, or the compressor failed
};

// Builds the bytes of a database holding `texts` (8-bit, in the code page),
// verse 0 first, with dwReserved 0. On an error `file` is left empty.
// `maxBodySize` is the largest compressed body allowed: by default the
// reader's own limit, so that every database built here also opens.
GbdBuildError BuildGbdFile(const std::vector<std::string>& texts, std::vector<BYTE>& file,
                           size_t maxBodySize = kGbdMaxBodySize);

// As BuildGbdFile; false with a sentence in `error` when the texts would
// break the format's rules.
bool BuildGbd(const std::vector<std::string>& texts, std::vector<BYTE>& file, std::string& error);

// A sentence for messages, naming the first verse too long where it helps.
std::string DescribeGbdBuildError(GbdBuildError error, const std::vector<std::string>& texts);
