// Reads a folder of USFM files, one book a file, into one Bible.
#pragma once

#include <filesystem>
#include <string>

#include "tools/quillmere-db/imported_bible.h"
#include "tools/quillmere-db/sword_import.h"

// Reads every *.usfm and *.sfm file of `folder` (letter case ignored) and
// puts the books in canonical order. A file that is not a book of the Bible
// (front matter, glossary) and a second file of the same book are skipped
// with a notice; warnings of the reader are passed on naming file and line.
// Returns false with a sentence in `error` when a file cannot be read or is
// not USFM, or when no book was found.
bool ImportUsfmFolder(const std::string& folder, const ImportProgress& progress, ImportedBible& bible,
                      std::string& error);

// Whether the import reads a file of this name: .usfm or .sfm, in any case.
bool IsUsfmFile(const std::filesystem::path& path);
