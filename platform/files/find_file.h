// The wild-card search over a folder: FindFirstFile, FindNextFile, FindClose.
//
// Patterns take '*' (any run of characters) and '?' (one character) in the
// last path component and match names without regard to letter case, as the
// device's file system does: "*.gbd" finds "NIV.GBD". Names come in ascending
// order, so "the first file found" is the same on every machine: by the name
// before the last dot, then by the extension, both letter case folded, and
// ties broken by the bytes of the UTF-8 names.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

struct WIN32_FIND_DATA {
  DWORD dwFileAttributes;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  WCHAR cFileName[MAX_PATH];
};
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;

// Starts a search on "folder/pattern". Fills `data` with the first match and
// returns a handle for FindNextFile, or INVALID_HANDLE_VALUE when nothing
// matches or the folder cannot be read. "." and ".." are never returned;
// names that are not valid UTF-8 or longer than MAX_PATH - 1 wide
// characters are passed over, since no path could be built from them.
HANDLE FindFirstFile(LPCTSTR pattern, LPWIN32_FIND_DATA data);
// The next match; FALSE when there is none left.
BOOL FindNextFile(HANDLE search, LPWIN32_FIND_DATA data);
// Ends a search. FALSE for a handle that is not an open search.
BOOL FindClose(HANDLE search);

namespace qm {

// True when `name` matches the wild-card `pattern`, letter case ignored.
bool MatchWildcard(std::u16string_view pattern, std::u16string_view name);
// The names in a folder ("." and ".." left out) in the search's order.
std::vector<std::string> ListFolderSorted(const std::string& folder);

}  // namespace qm
