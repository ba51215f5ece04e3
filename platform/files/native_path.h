// Paths cross from the program's wide text to Linux file names here.
//
// The install folder behaves like the device's file system: names match
// without regard to letter case. ResolveNativePath finds the file a wide path
// means when its last component differs from the name on disk only in case.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/wintypes.h"

namespace qm {

// The path as a Linux file name: UTF-8, with the bytes of a name that was
// not UTF-8 restored (see qm::NativeToWide). Empty for a null path.
std::string ToNativePath(LPCTSTR path);

// True when two file names are equal without regard to letter case.
bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b);

// The existing file or folder that `path` names: `path` itself when it exists,
// otherwise the first entry of its folder (in the wild-card search's order)
// whose name equals the last component without regard to case. When nothing
// matches, `path` unchanged (so that a create makes the name as given).
std::string ResolveNativePath(const std::string& path);

// Splits at the last '/': "a/b/c" gives "a/b" and "c", "c" gives "." and "c",
// "/c" gives "/" and "c".
void SplitNativePath(const std::string& path, std::string& folder, std::string& name);

}  // namespace qm
