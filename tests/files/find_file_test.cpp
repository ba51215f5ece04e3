/*
 * Tests the directory search that follows the FindFirstFile, FindNextFile and FindClose pattern.
 * The first call returns a handle already filled with one entry. Each later call gives one more
 * entry until the search is exhausted, and the handle is then closed once. Names, folders
 * included, match wildcard patterns without regard to case and come back in a fixed order. Names
 * whose bytes are not UTF-8 survive the round trip to wide strings and can be opened again.
 */
#include "platform/files/find_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/cstring.h"
#include "platform/files/file.h"
#include "tests/support/temp_dir.h"

namespace {

// Every name a search finds, in the order found; the handle is closed.
std::vector<std::string> Search(const CString& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATA data;
  HANDLE h = FindFirstFile(pattern, &data);
  // A failed first call gives an empty list. The loop is do-while because the first entry is
  // already in data.
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(CString(data.cFileName).ToUtf8());
  } while (FindNextFile(h, &data));
  EXPECT_TRUE(FindClose(h));
  return names;
}

using Names = std::vector<std::string>;

TEST(FindFile, PatternsMatchWithoutRegardToCaseInAscendingOrder) {
  qmtest::TempDir dir;
  for (const char* name : {"web.gbd", "NIV.GBD", "kjv.gbd", "notes.txt", "old.gbd.bak", "x.gbdx"}) {
    dir.Write(name, "data");
  }
  std::filesystem::create_directory(dir / "sub.gbd");
  struct Case {
    const char* pattern;
    Names expected;
  } cases[] = {
      {"*.gbd", {"kjv.gbd", "NIV.GBD", "sub.gbd", "web.gbd"}},
      {"*.GBD", {"kjv.gbd", "NIV.GBD", "sub.gbd", "web.gbd"}},
      {"?jv.gbd", {"kjv.gbd"}},
      {"n*", {"NIV.GBD", "notes.txt"}},
      {"niv.gbd", {"NIV.GBD"}},
      {"*.gbd*", {"kjv.gbd", "NIV.GBD", "old.gbd.bak", "sub.gbd", "web.gbd", "x.gbdx"}},
      {"*.*", {"kjv.gbd", "NIV.GBD", "notes.txt", "old.gbd.bak", "sub.gbd", "web.gbd", "x.gbdx"}},
      {"??", {}},
      {"*.jpg", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Search(dir.Wide(c.pattern)), c.expected) << c.pattern;
  }
}

TEST(FindFile, FindDataCarriesSizeAndKind) {
  qmtest::TempDir dir;
  dir.Write("a.gbd", std::string(1234, 'x'));
  std::filesystem::create_directory(dir / "b.gbd");
  WIN32_FIND_DATA data;
  HANDLE h = FindFirstFile(dir.Wide("*.gbd"), &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(CString(data.cFileName), CString(u"a.gbd"));
  // The 1234-byte size fits in the low word, so the high word is 0.
  EXPECT_EQ(data.nFileSizeLow, 1234u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  ASSERT_TRUE(FindNextFile(h, &data));
  EXPECT_EQ(CString(data.cFileName), CString(u"b.gbd"));
  EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  // An exhausted search keeps returning false. After FindClose, the same handle fails both to
  // close again and to search again.
  EXPECT_FALSE(FindNextFile(h, &data));
  EXPECT_FALSE(FindNextFile(h, &data));
  EXPECT_TRUE(FindClose(h));
  EXPECT_FALSE(FindClose(h));  // already closed
  EXPECT_FALSE(FindNextFile(h, &data));
}

TEST(FindFile, OrderFoldsCaseSortsNamesBeforeExtensionsAndBreaksTiesByBytes) {
  qmtest::TempDir dir;
  for (const char* name : {"b", "B", "a", "A", "\xC3\xA9t\xC3\xA9", "Z", "kjv-bible.gbd", "kjv.gbd",
                           "kjv.bak", ".hidden"}) {
    dir.Write(name, "");
  }
  // Expected order: ".hidden" leads with an empty name before its dot. "A" precedes "a" because
  // folding makes them equal and the byte 0x41 is below 0x61. "kjv.bak" and "kjv.gbd" precede
  // "kjv-bible.gbd" because the names "kjv" and "kjv-bible" are compared before the extensions,
  // although "-" is below "." as a byte. The name starting with byte 0xC3 follows "Z".
  EXPECT_EQ(Search(dir.Wide("*")), (Names{".hidden", "A", "a", "B", "b", "kjv.bak", "kjv.gbd",
                                          "kjv-bible.gbd", "Z", "\xC3\xA9t\xC3\xA9"}));
}

TEST(FindFile, NamesThatAreNotUtf8AreFoundAndOpenAsTheSameFile) {
  // Linux names are bytes: a byte that is no UTF-8 is carried through the
  // wide name and back, inside a folder's name as in a file's.
  qmtest::TempDir dir;
  std::filesystem::create_directory(dir / "in\xFE");
  dir.Write("in\xFE/bad\xFFname.gbd", "bytes");
  dir.Write("in\xFE/good.gbd", "");
  const CString folder(qm::NativeToWide(dir / "in\xFE"));
  Names found;
  WIN32_FIND_DATA data;
  HANDLE h = FindFirstFile(folder + u"/*.gbd", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  do {
    found.push_back(qm::WideToNative(data.cFileName));
  } while (FindNextFile(h, &data));
  EXPECT_TRUE(FindClose(h));
  EXPECT_EQ(found, (Names{"bad\xFFname.gbd", "good.gbd"}));
  CFile file;
  // The test opens the file with the byte 0xFF written as the wide character U+DCFF and the other
  // letters in upper case, and gets the same file.
  ASSERT_TRUE(file.Open(folder + u"/BAD\xDCFFNAME.GBD", CFile::modeRead));
  char bytes[5];
  EXPECT_EQ(file.Read(bytes, 5), 5u);
  EXPECT_EQ(std::string(bytes, 5), "bytes");
}

TEST(FindFile, MissingFolderAndEmptyPatternFindNothing) {
  qmtest::TempDir dir;
  dir.Write("good.gbd", "");
  EXPECT_EQ(Search(dir.Wide("*.gbd")), (Names{"good.gbd"}));
  EXPECT_EQ(Search(dir.Wide("missing/*.gbd")), Names{});
  // A folder path with nothing after the slash finds nothing. A null pattern gives
  // INVALID_HANDLE_VALUE, and closing that value fails.
  EXPECT_EQ(Search(CString::FromUtf8(dir.path() + "/")), Names{});  // no pattern
  WIN32_FIND_DATA data;
  EXPECT_EQ(FindFirstFile(nullptr, &data), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

TEST(FindFile, WildcardTable) {
  struct Case {
    std::u16string pattern, name;
    bool match;
  } cases[] = {
      {u"*", u"", true},          {u"*", u"anything", true},   {u"a*b*c", u"aXXbYc", true},
      {u"a*b*c", u"aXXbYcd", false}, {u"a?c", u"abc", true},    {u"a?c", u"ac", false},
      {u"*.gbd", u"x.gbd.bak", false}, {u"*.gbd", u".gbd", true}, {u"ÉTÉ*", u"été.gbd", true},
      {u"**x", u"x", true},        {u"*a*a*a", u"aaaa", true},  {u"*a*a*a", u"aab", false},
  };
  for (const auto& c : cases) {
    // In this table, "*" matches the empty name, "a?c" needs exactly one character, and "**x"
    // matches "x". "*a*a*a" misses "aab" because the name must end in a. Folding also covers "ÉTÉ"
    // against "été".
    EXPECT_EQ(qm::MatchWildcard(c.pattern, c.name), c.match)
        << CString(c.pattern).ToUtf8() << " vs " << CString(c.name).ToUtf8();
  }
}

}  // namespace
