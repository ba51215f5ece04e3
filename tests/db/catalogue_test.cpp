#include "db/catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> Utf8(const std::vector<CString>& names) {
  std::vector<std::string> out;
  for (const auto& n : names) out.push_back(n.ToUtf8());
  return out;
}

TEST(Catalogue, ListsDatabasesInOrderWithTheExtensionInAnyCase) {
  qmtest::TempDir dir;
  for (const char* name : {"web.gbd", "NIV.GBD", "kjv.Gbd", "readme.txt", "web.gbd.bak",
                           "kjv..old.gbd", "123456789012345678901234567890.gbd",
                           "12345678901234567890123456789.gbd", "\xC3\xA9t\xC3\xA9.gbd",
                           "not-utf8-\xFF.gbd"}) {
    dir.Write(name, "x");
  }
  std::filesystem::create_directory(dir / "folder.gbd");
  // Two dots without a separator are part of a name like any other.
  const std::vector<std::string> expected = {"12345678901234567890123456789", "kjv", "kjv..old", "NIV",
                                             "web", "\xC3\xA9t\xC3\xA9"};
  EXPECT_EQ(Utf8(ListDatabasesIn(dir.Wide())), expected);
  // The files a user may delete or send: the name too long to hold as well.
  const std::vector<std::string> files = {"12345678901234567890123456789", "123456789012345678901234567890",
                                          "kjv", "kjv..old", "NIV", "web", "\xC3\xA9t\xC3\xA9"};
  EXPECT_EQ(Utf8(ListDatabaseFilesIn(dir.Wide())), files);

  CString first(u"unchanged");
  EXPECT_TRUE(FindFirstDatabaseNameIn(dir.Wide(), first));
  EXPECT_EQ(first.ToUtf8(), expected[0]);

  qmtest::TempDir empty;
  empty.Write("notes.txt", "");
  CString name(u"unchanged");
  EXPECT_FALSE(FindFirstDatabaseNameIn(empty.Wide(), name));
  EXPECT_EQ(name, CString(u"unchanged"));
  EXPECT_TRUE(ListDatabasesIn(empty.Wide()).empty());
  EXPECT_TRUE(ListDatabasesIn(empty.Wide("missing")).empty());
}

TEST(Catalogue, PathsAreBuiltOnlyFromSafeNames) {
  struct Case {
    std::u16string name;
    bool valid;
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
    EXPECT_EQ(IsValidDatabaseName(name) != FALSE, c.valid) << name.ToUtf8();
    EXPECT_EQ(IsSafeDatabaseFileName(name) != FALSE, c.safeFile) << name.ToUtf8();
    EXPECT_EQ(DatabaseFilePath(name).IsEmpty(), !c.safeFile) << name.ToUtf8();
    CString path = DatabasePathIn(CString(u"/opt/q"), name);
    EXPECT_EQ(path, c.valid ? CString(u"/opt/q/") + name + CString(u".gbd") : CString())
        << name.ToUtf8();
  }
}

TEST(Catalogue, InstallDirIsTheExecutablesFolder) {
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  CString dir = GetInstallDir();
  EXPECT_EQ(dir.ToUtf8(), exe.substr(0, exe.rfind('/')));
  EXPECT_NE(dir[dir.GetLength() - 1], u'/');
  EXPECT_EQ(DatabasePath(CString(u"niv")), dir + CString(u"/niv.gbd"));
  EXPECT_TRUE(DatabasePath(CString(u"../niv")).IsEmpty());
}

}  // namespace
