/*
 * Tests how database files with the ".gbd" extension are found, named and located. It covers one
 * folder's listing (a match on the extension in any letter case, the sort order, files only),
 * which names may become paths, and how the user's folder and the install folder merge into one
 * catalogue, with the user's name hiding the install folder's. The last two tests take the folders
 * from `XDG_DATA_HOME` and from the running executable's own folder.
 */
#include "db/catalogue.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

// Compares as UTF-8 strings so that a failing `EXPECT_EQ` prints readable names.
std::vector<std::string> Utf8(const std::vector<CString>& names) {
  std::vector<std::string> out;
  for (const auto& n : names) out.push_back(n.ToUtf8());
  return out;
}

TEST(Catalogue, ListsDatabasesInOrderWithTheExtensionInAnyCase) {
  qmtest::TempDir dir;
  // Only a final ".gbd" in any letter case counts, so "readme.txt" and "web.gbd.bak" are not
  // listed. The 30-character name and the name holding a non-UTF-8 byte show what the two listings
  // drop.
  for (const char* name : {"web.gbd", "NIV.GBD", "kjv.Gbd", "readme.txt", "web.gbd.bak",
                           "kjv..old.gbd", "123456789012345678901234567890.gbd",
                           "12345678901234567890123456789.gbd", "\xC3\xA9t\xC3\xA9.gbd",
                           "not-utf8-\xFF.gbd"}) {
    dir.Write(name, "x");
  }
  // A directory with the extension must not be listed as a database.
  std::filesystem::create_directory(dir / "folder.gbd");
  // Two dots without a separator are part of a name like any other.
  const std::vector<std::string> expected = {"12345678901234567890123456789", "kjv", "kjv..old", "NIV",
                                             "web", "\xC3\xA9t\xC3\xA9"};
  // The order folds letter case, so "kjv" comes before "NIV" although 'N' sorts before 'k' as a
  // byte. The UTF-8 name, whose first byte is above ASCII, comes last.
  EXPECT_EQ(Utf8(ListDatabasesIn(dir.Wide())), expected);
  // The files a user may delete or send: the name too long to hold as well.
  const std::vector<std::string> files = {"12345678901234567890123456789", "123456789012345678901234567890",
                                          "kjv", "kjv..old", "NIV", "web", "\xC3\xA9t\xC3\xA9"};
  // The file listing keeps the 30-character name that the database listing drops. It sorts just
  // after the 29-character name, whose characters it begins with.
  EXPECT_EQ(Utf8(ListDatabaseFilesIn(dir.Wide())), files);

  CString first(u"unchanged");
  // The first name is the first in the sorted listing, not the first the directory happens to
  // give.
  EXPECT_TRUE(FindFirstDatabaseNameIn(dir.Wide(), first));
  EXPECT_EQ(first.ToUtf8(), expected[0]);

  qmtest::TempDir empty;
  empty.Write("notes.txt", "");
  CString name(u"unchanged");
  EXPECT_FALSE(FindFirstDatabaseNameIn(empty.Wide(), name));
  // When nothing is found, the out-parameter is left as it was.
  EXPECT_EQ(name, CString(u"unchanged"));
  EXPECT_TRUE(ListDatabasesIn(empty.Wide()).empty());
  // A folder that does not exist gives an empty list rather than an error.
  EXPECT_TRUE(ListDatabasesIn(empty.Wide("missing")).empty());
}

TEST(Catalogue, PathsAreBuiltOnlyFromSafeNames) {
  struct Case {
    std::u16string name;
    bool valid;
    // Separate from `valid`: a 30-character name cannot be opened, yet its file may still be
    // deleted or sent.
    bool safeFile;  // a file of this name may be deleted or sent
  } cases[] = {
      {u"niv", true, true},
      {u"Reina-Valera 1909", true, true},
      {std::u16string(29, u'n'), true, true},
      {std::u16string(30, u'n'), false, true},
      {u"", false, false},
      {u"../secret", false, false},
      {u"..", true, true},  // the file "...gbd" in the folder
      {u"a..b", true, true},
      {u"kjv..old", true, true},
      {u"sub/niv", false, false},
      {u"/etc/passwd", false, false},
      {u"sub\\niv", false, false},
      {u"tab\there", false, false},
      {u"byte-\xDCFF", false, false},  // a name on disk that is not UTF-8
  };
  for (const auto& c : cases) {
    CString name(c.name);
    // `IsValidDatabaseName` and `IsSafeDatabaseFileName` return a BOOL-style value, so each is
    // compared against FALSE before it meets a bool.
    EXPECT_EQ(IsValidDatabaseName(name) != FALSE, c.valid) << name.ToUtf8();
    EXPECT_EQ(IsSafeDatabaseFileName(name) != FALSE, c.safeFile) << name.ToUtf8();
    // `DatabaseFilePath` gives an empty path exactly for the names that are not safe as files.
    EXPECT_EQ(DatabaseFilePath(name).IsEmpty(), !c.safeFile) << name.ToUtf8();
    CString path = DatabasePathIn(CString(u"/opt/q"), name);
    // Only a valid name is joined as folder + "/" + name + ".gbd". For example, ".." gives
    // "/opt/q/...gbd", a file inside the folder and not its parent.
    EXPECT_EQ(path, c.valid ? CString(u"/opt/q/") + name + CString(u".gbd") : CString())
        << name.ToUtf8();
  }
}

// Each listed database as "name@u" (the user's folder) or "name@i" (the
// install folder), a shadowed one marked "(hidden)".
std::vector<std::string> Where(const std::vector<CatalogueEntry>& entries, const DatabaseFolders& folders) {
  std::vector<std::string> out;
  for (const auto& e : entries) {
    // "@?" marks an entry from neither folder, so a wrong folder shows plainly in a failed
    // comparison.
    out.push_back(e.name.ToUtf8() + (e.folder == folders.user ? "@u" : e.folder == folders.install ? "@i" : "@?") +
                  (e.shadowed ? " (hidden)" : ""));
  }
  return out;
}

TEST(Catalogue, MergesTheUsersFolderWithTheInstallFolderTheUsersNameWinning) {
  struct Case {
    const char* what;
    std::vector<std::string> user, installed;  // file names
    std::vector<std::string> shown, every;
  } cases[] = {
      {"no user folder", {}, {"web.gbd", "kjv.gbd"}, {"kjv@i", "web@i"}, {"kjv@i", "web@i"}},
      {"only the user's", {"mine.gbd"}, {}, {"mine@u"}, {"mine@u"}},
      {"interleaved in name order, letter case folded",
       {"Zeta.gbd", "alpha.gbd", "m.gbd"},
       {"beta.gbd", "Mu.gbd", "omega.gbd"},
       {"alpha@u", "beta@i", "m@u", "Mu@i", "omega@i", "Zeta@u"},
       {"alpha@u", "beta@i", "m@u", "Mu@i", "omega@i", "Zeta@u"}},
      {"a name in both is the user's, whatever its letter case",
       {"kjv.gbd", "WEB.GBD"},
       {"KJV.gbd", "web.gbd", "rv1909.gbd"},
       {"kjv@u", "rv1909@i", "WEB@u"},
       {"kjv@u", "KJV@i (hidden)", "rv1909@i", "WEB@u", "web@i (hidden)"}},
      {"a folder in the user's hides nothing", {"niv.gbd/"}, {"niv.gbd"}, {"niv@i"}, {"niv@i"}},
      {"a name too long to hold still shadows among the files",
       {"123456789012345678901234567890.gbd"},
       {"123456789012345678901234567890.gbd", "a.gbd"},
       {"a@i"},
       {"123456789012345678901234567890@u", "123456789012345678901234567890@i (hidden)", "a@i"}},
  };
  for (const auto& c : cases) {
    qmtest::TempDir dir;
    // The folders are named before they exist. "lib" is always made, while "user" is made only
    // when the case has files for it, so "no user folder" really has none.
    const DatabaseFolders folders{dir.Wide("user"), dir.Wide("lib")};
    std::filesystem::create_directory(dir / "lib");
    if (!c.user.empty()) std::filesystem::create_directory(dir / "user");
    for (const std::string& f : c.user) {
      // A trailing slash in a case's name means a directory of that name.
      if (f.ends_with('/')) {
        std::filesystem::create_directory(dir / ("user/" + f));
      } else {
        dir.Write("user/" + f, "x");
      }
    }
    for (const std::string& f : c.installed) dir.Write("lib/" + f, "x");
    // The catalogue leaves out hidden and too-long names, while the full file list keeps both. In
    // that list a user's entry comes just before the install folder's twin it hides, as in "kjv@u"
    // then "KJV@i (hidden)".
    EXPECT_EQ(Where(ListCatalogueIn(folders), folders), c.shown) << c.what;
    EXPECT_EQ(Where(ListEveryDatabaseFileIn(folders), folders), c.every) << c.what;
    // Every name listed resolves to the folder it was listed from.
    for (const CatalogueEntry& e : ListCatalogueFilesIn(folders)) {
      EXPECT_EQ(DatabaseFolderIn(folders, e.name), e.folder) << c.what << ": " << e.name.ToUtf8();
      CString lower = e.name;
      // The lookup ignores letter case, so the lowered name must still resolve to the same folder.
      EXPECT_EQ(DatabaseFolderIn(folders, lower.MakeLower()), e.folder) << c.what << ": " << e.name.ToUtf8();
    }
  }
}

// The program's own listings and paths take the folders from the
// environment: $XDG_DATA_HOME/quillmere/databases beside the install folder.
TEST(Catalogue, ThePathOfANameIsInTheFolderThatHoldsIt) {
  qmtest::TempDir dir;
  const char* saved = std::getenv("XDG_DATA_HOME");
  // The value is copied because the pointer `getenv` returns may not survive the `setenv` that
  // follows.
  const std::string savedXdg = saved != nullptr ? saved : "";
  ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  const CString user = dir.Wide("quillmere/databases");
  // Read after the variable is set, the user's folder is `$XDG_DATA_HOME` +
  // "/quillmere/databases".
  EXPECT_EQ(GetDatabaseFolders().user, user);
  EXPECT_EQ(GetDatabaseFolders().install, GetInstallDir());
  std::filesystem::create_directories(dir / "quillmere/databases");
  dir.Write("quillmere/databases/mine.gbd", "x");
  dir.Write("quillmere/databases/" + std::string(30, 'n') + ".gbd", "x");
  EXPECT_EQ(DatabasePath(CString(u"mine")), user + u"/mine.gbd");
  // A case-insensitive match finds "mine.gbd", but the path keeps the letter case it was asked
  // with.
  EXPECT_EQ(DatabasePath(CString(u"MINE")), user + u"/MINE.gbd");
  // A name absent from the user's folder falls to the install folder even when no file exists
  // there.
  EXPECT_EQ(DatabasePath(CString(u"other")), GetInstallDir() + u"/other.gbd");
  const CString tooLong(std::u16string(30, u'n'));
  EXPECT_EQ(DatabaseFilePath(tooLong), user + u"/" + tooLong + u".gbd");
  // A name too long to open has a file path for deleting or sending, but no database path.
  EXPECT_TRUE(DatabasePath(tooLong).IsEmpty());
  EXPECT_TRUE(DatabasePath(CString(u"../databases/mine")).IsEmpty());
  const std::vector<CString> names = ListDatabases();
  EXPECT_NE(std::find(names.begin(), names.end(), CString(u"mine")), names.end());
  // Restores or removes the variable so that later tests see the environment as it was.
  if (saved != nullptr) {
    ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}

TEST(Catalogue, InstallDirIsTheExecutablesFolder) {
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  CString dir = GetInstallDir();
  // The install folder is the directory part of `/proc/self/exe`'s target.
  EXPECT_EQ(dir.ToUtf8(), exe.substr(0, exe.rfind('/')));
  // No trailing slash, so joining with "/" gives a single separator.
  EXPECT_NE(dir[dir.GetLength() - 1], u'/');
  EXPECT_EQ(DatabasePath(CString(u"niv")), dir + CString(u"/niv.gbd"));
  EXPECT_TRUE(DatabasePath(CString(u"../niv")).IsEmpty());
}

}  // namespace
