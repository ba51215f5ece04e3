// What may be written as a database: checked before the work of a build or
// an import starts, and again just before the file is replaced.
#pragma once

#include <string>

// Why `path` cannot take a database, or empty when it can: it names
// nothing yet, a regular file, or (through links) one of those. A folder,
// a device, a FIFO or a socket is never replaced by a database.
std::string WhyNotAnOutput(const std::string& path);

// True when `path` (through any links, or as a second name of the same
// file) is one of the USFM files of `folder` that an import reads: writing
// the database there would destroy its own source.
bool IsOneOfTheUsfmFiles(const std::string& path, const std::string& folder);
