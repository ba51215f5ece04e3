// Where databases live and how they are named: the install folder (the
// executable's folder), a database's path, the databases present, and the
// first of them.
#pragma once

#include <vector>

#include "platform/base/cstring.h"

// The longest database name the program holds (its name buffer is 30 wide
// characters with the terminator).
inline constexpr int kMaxDatabaseName = 29;

// The folder of the running executable, without a trailing separator.
CString GetInstallDir();

// TRUE for the name of a database file that a path may be built from,
// whatever its length: not empty, no path separator ("/" or "\"), no
// control characters, no byte of a file name that is not UTF-8 (such a
// name can be neither shown nor stored as text).
BOOL IsSafeDatabaseFileName(const CString& name);
// TRUE for a name the program holds as its database: a safe name of 1 to
// 29 characters.
BOOL IsValidDatabaseName(const CString& name);

// folder + "/" + name + ".gbd"; empty when the name is not valid, so that
// no path can reach outside the folder.
CString DatabasePathIn(const CString& folder, const CString& name);
// The path of a database: in the user's own database folder when it is
// there, else in the install folder.
CString DatabasePath(const CString& name);
// The path of any database file in the install folder whose name is safe,
// however long (the files a user may delete or send); empty otherwise.
CString DatabaseFilePath(const CString& name);

// The names of the "*.gbd" files in `folder` (the extension matched without
// regard to case and cut off), in the wild-card search's order. Folders and
// names that are not valid database names are left out.
std::vector<CString> ListDatabasesIn(const CString& folder);
std::vector<CString> ListDatabases();
// The names of all the "*.gbd" files whose names are safe, the ones too
// long for the program to hold included.
std::vector<CString> ListDatabaseFilesIn(const CString& folder);

// The first database of `folder` in the search's order. FALSE, with `name`
// unchanged, when there is none.
BOOL FindFirstDatabaseNameIn(const CString& folder, CString& name);
BOOL FindFirstDatabaseName(CString& name);
