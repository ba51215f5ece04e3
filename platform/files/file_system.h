// File-system calls of the device: the program's own path, deleting a file,
// a file's attributes. Paths use "/" and match the last component without
// regard to letter case, as CFile does.
#pragma once

#include <string>

#include "platform/base/wintypes.h"
#include "platform/files/find_file.h"  // FILE_ATTRIBUTE_*

namespace qm {
// The running executable's path as the system spells it; empty on failure.
std::string ExecutablePath();
// True when the permissions of `folder` (a native path) keep this user from
// adding or removing its entries: an administrator's folder. False where
// they allow it, and where something else stands in the way (a read-only
// file system, a missing folder), which an attempt then reports.
bool FolderDeniesChanges(const std::string& folder);
}  // namespace qm

// The full path of the running executable when `module` is null (the
// program's own module; there are no others). Copies at most size - 1
// characters and a terminating zero. Returns the path's length, or `size`
// when the path did not fit (then cut and terminated), or 0 on failure.
DWORD GetModuleFileName(HMODULE module, LPWSTR buffer, DWORD size);

// Deletes a file (never a folder). FALSE when it does not exist or cannot be
// deleted.
BOOL DeleteFile(LPCTSTR path);

// FILE_ATTRIBUTE_DIRECTORY or FILE_ATTRIBUTE_ARCHIVE, with
// FILE_ATTRIBUTE_READONLY when nobody may write it; INVALID_FILE_ATTRIBUTES
// when the path does not exist.
DWORD GetFileAttributes(LPCTSTR path);
