// Where databases live and how they are named. Databases are read from two
// folders: the install folder (the executable's folder) and the user's own
// ($XDG_DATA_HOME/quillmere/databases). Every list of databases is the two
// merged, and a name in both is the user's: this file is the one place that
// decides which folder a name's file is in.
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

// The two folders databases are read from.
struct DatabaseFolders {
  CString user;     // the user's own; it may not exist yet
  CString install;  // the install folder
};
// The user's database folder and GetInstallDir(), asked for anew.
DatabaseFolders GetDatabaseFolders();

// A database as listed: its name (the file's name less ".gbd", letter case
// as found) and the folder its file lies in.
struct CatalogueEntry {
  CString name;
  CString folder;
  // Only in ListEveryDatabaseFileIn: a database of the same name in the
  // user's folder is the one the reader opens.
  bool shadowed = false;

  friend bool operator==(const CatalogueEntry&, const CatalogueEntry&) = default;
};

// The databases the reader sees: both folders merged in the wild-card
// search's name order; a name in both (letter case ignored) is listed once,
// from the user's folder. Only names the program can hold.
std::vector<CatalogueEntry> ListCatalogueIn(const DatabaseFolders& folders);
std::vector<CatalogueEntry> ListCatalogue();
// As ListCatalogue, with the names too long to hold as well (files a user
// may delete or send).
std::vector<CatalogueEntry> ListCatalogueFilesIn(const DatabaseFolders& folders);
// Every database file of both folders with a safe name, in name order, the
// installed one after the user's where two share a name, marked shadowed.
std::vector<CatalogueEntry> ListEveryDatabaseFileIn(const DatabaseFolders& folders);

// The folder of the database `name`: the user's folder when it holds a file
// of that name (letter case ignored), else the install folder.
CString DatabaseFolderIn(const DatabaseFolders& folders, const CString& name);
CString DatabaseFolder(const CString& name);

// folder + "/" + name + ".gbd"; empty when the name is not valid, so that
// no path can reach outside the folder.
CString DatabasePathIn(const CString& folder, const CString& name);
// The path of the database `name` in the folder that holds it.
CString DatabasePath(const CString& name);
// The path of any database file whose name is safe, however long (the
// files a user may delete or send), in the folder that holds it; empty
// otherwise.
CString DatabaseFilePath(const CString& name);

// The names of the "*.gbd" files in one `folder` (the extension matched
// without regard to case and cut off), in the wild-card search's order.
// Folders and names that are not valid database names are left out.
std::vector<CString> ListDatabasesIn(const CString& folder);
// The names of ListCatalogue, in its order.
std::vector<CString> ListDatabases();
// The names of all the "*.gbd" files of one folder whose names are safe,
// the ones too long for the program to hold included.
std::vector<CString> ListDatabaseFilesIn(const CString& folder);

// The first database of `folder` in the search's order. FALSE, with `name`
// unchanged, when there is none.
BOOL FindFirstDatabaseNameIn(const CString& folder, CString& name);
// The first database of ListCatalogue.
BOOL FindFirstDatabaseName(CString& name);
