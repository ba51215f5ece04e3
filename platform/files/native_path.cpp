/*
 * Turns wide paths into Linux names and, when a path does not exist as given, looks for a
 * case-insensitive match of its last component. ResolveNativePath splits the path with
 * SplitNativePath, lists the folder with ListFolderSorted and compares each entry, turned back to
 * wide text, with SameNameIgnoringCase; the first match in that order wins.
 */
#include "platform/files/native_path.h"

#include <sys/stat.h>

#include "platform/base/codepage.h"
#include "platform/base/cstring.h"
#include "platform/files/find_file.h"

namespace qm {

std::string ToNativePath(LPCTSTR path) {
  if (path == nullptr) return {};
  return WideToNative(std::u16string_view(path, wcslen16(path)));
}

bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToLowerWide(a[i]) != ToLowerWide(b[i])) return false;
  }
  return true;
}

void SplitNativePath(const std::string& path, std::string& folder, std::string& name) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder.assign(1, '.');  // assign, not "=": GCC 12 warns falsely on the literal
    name = path;
  } else {
    folder = path.substr(0, slash == 0 ? 1 : slash);
    name = path.substr(slash + 1);
  }
}

std::string ResolveNativePath(const std::string& path) {
  struct stat st;
  // lstat, not stat: a dangling symbolic link counts as existing and is returned as it is, not
  // swapped for another entry.
  if (path.empty() || ::lstat(path.c_str(), &st) == 0) return path;
  std::string folder, name;
  SplitNativePath(path, folder, name);
  // A path ending in '/' leaves no name to match.
  if (name.empty()) return path;
  std::u16string wanted = NativeToWide(name);
  for (const std::string& entry : ListFolderSorted(folder)) {
    if (SameNameIgnoringCase(NativeToWide(entry), wanted)) {
      // For the root folder, "/" + "Foo" gives "/Foo", not "//Foo".
      return folder == "/" ? "/" + entry : folder + "/" + entry;
    }
  }
  return path;
}

}  // namespace qm
