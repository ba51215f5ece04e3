// Reading the source of a build: a text file, or anything that reads like
// one (a pipe), up to a size no verse source comes near.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// The most a source may hold: a dozen whole Bibles (one is about 5 MB), for
// a reader that holds its database in memory whole.
inline constexpr size_t kMaxSourceBytes = size_t{64} << 20;

struct SourceFile {
  std::string bytes;
  dev_t device = 0;  // of the file read, to tell it from the output
  ino_t inode = 0;
  bool tooLarge = false;  // refused for holding more than the limit
};

// Reads the file at `path` whole into `source`. False with a sentence in
// `error` (the system's reason where there is one) for a file that cannot
// be read, a folder, or a source larger than `limit`; a larger source is
// not read to its end.
bool ReadSourceFile(const std::string& path, SourceFile& source, std::string& error,
                    size_t limit = kMaxSourceBytes);
