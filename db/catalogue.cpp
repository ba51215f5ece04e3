#include "db/catalogue.h"

#include <algorithm>

#include "platform/base/codepage.h"
#include "platform/files/file_system.h"
#include "platform/files/system_dir.h"

namespace {

constexpr WCHAR kSeparator = u'/';
constexpr WCHAR kExtension[] = u".gbd";
constexpr int kExtensionLength = 4;

// Runs the wild-card search for "*.gbd" and calls `take(name)` for each
// database whose name `accept` lets through, until `take` returns false.
template <typename Take>
void ForEachDatabase(const CString& folder, Take take, BOOL (*accept)(const CString&) = IsValidDatabaseName) {
  WIN32_FIND_DATA data;
  HANDLE search = FindFirstFile(folder + CString(u"/*") + CString(kExtension), &data);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    CString file(data.cFileName);
    CString name = file.Left(file.GetLength() - kExtensionLength);
    if (accept(name) && !take(name)) break;
  } while (FindNextFile(search, &data));
  FindClose(search);
}

std::vector<CString> NamesIn(const CString& folder, BOOL (*accept)(const CString&)) {
  std::vector<CString> names;
  ForEachDatabase(
      folder,
      [&](const CString& name) {
        names.push_back(name);
        return true;
      },
      accept);
  return names;
}

// The wild-card search's order for database files: by name, letter case
// folded (every extension is ".gbd").
bool ComesBefore(const CatalogueEntry& a, const CatalogueEntry& b) { return a.name.CompareNoCase(b.name) < 0; }

// Both folders' names in one list, in name order; the user's come first
// where names are equal. An installed name equal to a user's is marked
// shadowed, and left out unless `keepShadowed`.
std::vector<CatalogueEntry> Merge(const DatabaseFolders& folders, BOOL (*accept)(const CString&),
                                  bool keepShadowed) {
  std::vector<CatalogueEntry> user, installed;
  for (CString& name : NamesIn(folders.user, accept)) user.push_back({std::move(name), folders.user});
  for (CString& name : NamesIn(folders.install, accept)) {
    CatalogueEntry entry{std::move(name), folders.install};
    // Each list is sorted by the folded name, so equal names lie together.
    entry.shadowed = std::binary_search(user.begin(), user.end(), entry, ComesBefore);
    if (keepShadowed || !entry.shadowed) installed.push_back(std::move(entry));
  }
  std::vector<CatalogueEntry> merged;
  merged.reserve(user.size() + installed.size());
  std::merge(std::make_move_iterator(user.begin()), std::make_move_iterator(user.end()),
             std::make_move_iterator(installed.begin()), std::make_move_iterator(installed.end()),
             std::back_inserter(merged), ComesBefore);
  return merged;
}

}  // namespace

CString GetInstallDir() {
  // The device reads the path into MAX_PATH characters; Linux paths may be
  // longer, so the buffer grows until the whole path fits.
  for (DWORD size = MAX_PATH;; size *= 2) {
    CString path;
    DWORD length = GetModuleFileName(nullptr, path.GetBuffer(static_cast<int>(size)), size);
    if (length == 0) return CString();
    if (length < size) {
      path.ReleaseBuffer(static_cast<int>(length));
      int slash = path.ReverseFind(kSeparator);
      return slash > 0 ? path.Left(slash) : CString(u"/");
    }
  }
}

BOOL IsSafeDatabaseFileName(const CString& name) {
  // A name is one entry of the folder: without a separator, even ".." is
  // only part of a file name ("kjv..old" is "kjv..old.gbd").
  if (name.IsEmpty()) return FALSE;
  for (int i = 0; i < name.GetLength(); ++i) {
    WCHAR ch = name[i];
    if (ch == u'/' || ch == u'\\' || ch < 0x20 || ch == 0x7F) return FALSE;
    // A byte of a file name that was not UTF-8: such a name cannot be shown
    // or stored as text.
    if (qm::IsEscapedByte(ch)) return FALSE;
  }
  return TRUE;
}

BOOL IsValidDatabaseName(const CString& name) {
  return name.GetLength() <= kMaxDatabaseName ? IsSafeDatabaseFileName(name) : FALSE;
}

DatabaseFolders GetDatabaseFolders() { return DatabaseFolders{GetUserDatabaseDir(), GetInstallDir()}; }

std::vector<CatalogueEntry> ListCatalogueIn(const DatabaseFolders& folders) {
  return Merge(folders, IsValidDatabaseName, false);
}

std::vector<CatalogueEntry> ListCatalogue() { return ListCatalogueIn(GetDatabaseFolders()); }

std::vector<CatalogueEntry> ListCatalogueFilesIn(const DatabaseFolders& folders) {
  return Merge(folders, IsSafeDatabaseFileName, false);
}

std::vector<CatalogueEntry> ListEveryDatabaseFileIn(const DatabaseFolders& folders) {
  return Merge(folders, IsSafeDatabaseFileName, true);
}

CString DatabaseFolderIn(const DatabaseFolders& folders, const CString& name) {
  if (!IsSafeDatabaseFileName(name)) return folders.install;
  // The file is found as an open finds it, letter case ignored; a folder
  // of that name is no database.
  const DWORD attributes = GetFileAttributes(folders.user + kSeparator + name + CString(kExtension));
  const bool usersOwn = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  return usersOwn ? folders.user : folders.install;
}

CString DatabaseFolder(const CString& name) { return DatabaseFolderIn(GetDatabaseFolders(), name); }

CString DatabasePathIn(const CString& folder, const CString& name) {
  if (!IsValidDatabaseName(name)) return CString();
  return folder + kSeparator + name + CString(kExtension);
}

CString DatabasePath(const CString& name) {
  if (!IsValidDatabaseName(name)) return CString();
  return DatabasePathIn(DatabaseFolder(name), name);
}

CString DatabaseFilePath(const CString& name) {
  if (!IsSafeDatabaseFileName(name)) return CString();
  return DatabaseFolder(name) + kSeparator + name + CString(kExtension);
}

std::vector<CString> ListDatabasesIn(const CString& folder) { return NamesIn(folder, IsValidDatabaseName); }

std::vector<CString> ListDatabases() {
  std::vector<CString> names;
  for (CatalogueEntry& entry : ListCatalogue()) names.push_back(std::move(entry.name));
  return names;
}

std::vector<CString> ListDatabaseFilesIn(const CString& folder) { return NamesIn(folder, IsSafeDatabaseFileName); }

BOOL FindFirstDatabaseNameIn(const CString& folder, CString& name) {
  BOOL found = FALSE;
  ForEachDatabase(folder, [&](const CString& first) {
    name = first;
    found = TRUE;
    return false;
  });
  return found;
}

BOOL FindFirstDatabaseName(CString& name) {
  const std::vector<CatalogueEntry> catalogue = ListCatalogue();
  if (catalogue.empty()) return FALSE;
  name = catalogue.front().name;
  return TRUE;
}
