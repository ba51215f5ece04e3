#include "db/catalogue.h"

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

CString DatabasePathIn(const CString& folder, const CString& name) {
  if (!IsValidDatabaseName(name)) return CString();
  return folder + kSeparator + name + CString(kExtension);
}

// A database of the user's own folder comes before an installed one of the
// same name, as a user's data files shadow the system's.
CString DatabasePath(const CString& name) {
  const CString own = DatabasePathIn(GetUserDatabaseDir(), name);
  if (!own.IsEmpty() && GetFileAttributes(own) != INVALID_FILE_ATTRIBUTES) return own;
  return DatabasePathIn(GetInstallDir(), name);
}

CString DatabaseFilePath(const CString& name) {
  if (!IsSafeDatabaseFileName(name)) return CString();
  return GetInstallDir() + kSeparator + name + CString(kExtension);
}

std::vector<CString> ListDatabasesIn(const CString& folder) {
  std::vector<CString> names;
  ForEachDatabase(folder, [&](const CString& name) {
    names.push_back(name);
    return true;
  });
  return names;
}

std::vector<CString> ListDatabases() { return ListDatabasesIn(GetInstallDir()); }

std::vector<CString> ListDatabaseFilesIn(const CString& folder) {
  std::vector<CString> names;
  ForEachDatabase(
      folder,
      [&](const CString& name) {
        names.push_back(name);
        return true;
      },
      IsSafeDatabaseFileName);
  return names;
}

BOOL FindFirstDatabaseNameIn(const CString& folder, CString& name) {
  BOOL found = FALSE;
  ForEachDatabase(folder, [&](const CString& first) {
    name = first;
    found = TRUE;
    return false;
  });
  return found;
}

BOOL FindFirstDatabaseName(CString& name) { return FindFirstDatabaseNameIn(GetInstallDir(), name); }
