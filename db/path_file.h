// The path file, "quillmere.pth" in the system folder: the install folder
// recorded at every start for other software. Layout: a 4-byte little-endian
// byte count (twice the number of characters), then the folder in UTF-16LE,
// without a terminating zero.
#pragma once

#include "platform/base/cstring.h"

inline constexpr WCHAR kPathFileName[] = u"quillmere.pth";

// The path file's full path.
CString GetPathFilePath();
// Writes `installDir` to the path file, replacing the file whole (a file or
// link in its place is replaced, never written through); makes the system
// folder when missing. A file that already holds exactly these bytes is left
// as it is, not rewritten. FALSE when the file could not be written whole: the
// file is then as it was.
BOOL WritePathFileFor(const CString& installDir);
// Writes the install folder (GetInstallDir) to the path file.
BOOL WritePathFile();
