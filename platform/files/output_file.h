// A file a person names for the program to write, as `--screenshot FILE`:
// a new file or a regular one is replaced whole (ReplaceFile), through
// any links, and a device or a FIFO (/dev/stdout, a pipe) is written into.
// Nothing the program did not make is ever removed, and a failed write
// leaves a regular file as it was.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// Whether WriteOutputFile(path, ...) can be expected to succeed, found
// without making or changing anything: 0, or the errno that tells why not
// (ENOENT for a missing folder, EISDIR for a folder, EACCES, EROFS ...).
int OutputFileProblem(const std::string& path);

// Writes `bytes` to `path`. What the path leads to decides: a device, a
// FIFO or a pipe (/dev/stdout) is written into; otherwise a symbolic link,
// dangling or not, is followed and stays, and its target is made or
// replaced. A new file gets 0666 less the
// umask, a replaced one keeps its permissions. Returns 0 or the errno of
// the step that failed.
int WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace qm
