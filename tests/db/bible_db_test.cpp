#include "db/bible_db.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>

#include "db/gbd_expansion.h"
#include "platform/files/file.h"
#include "tests/db/gbd_fixtures.h"
#include "tests/support/other_user_lock.h"
#include "tests/support/temp_dir.h"

namespace {

using qmtest::GoodGbd;
using qmtest::RawGbd;
using qmtest::Table;

void ExpectEmpty(const CBibleDB& db) {
  EXPECT_EQ(db.m_pVerses, nullptr);
  EXPECT_EQ(db.m_pHeader, nullptr);
  EXPECT_EQ(db.m_pText, nullptr);
  EXPECT_EQ(db.GetVerseCount(), 0u);
}

TEST(CBibleDB, OpensSoundFilesAndRefusesEveryBrokenOne) {
  std::mt19937 rng(3);
  std::string noise(3000, '\0');
  for (auto& ch : noise) ch = static_cast<char>(rng() | 0x80);  // first code far above 255
  const std::string texts = "(A 1:1) one(A 1:2) two";
  struct Case {
    const char* name;
    std::string file;
    GbdError error;
  } cases[] = {
      {"three verses", GoodGbd({"(Gen 1:1) a", "(Gen 1:2) b", "(Gen 1:3) c"}), GbdError::kNone},
      {"any reserved word", RawGbd(2, 0xDEADBEEF, Table({{0, 11}, {11, 11}}) + texts), GbdError::kNone},
      {"texts out of order and shared", RawGbd(3, 0, Table({{11, 11}, {0, 11}, {0, 22}}) + texts),
       GbdError::kNone},
      {"entry ending at the block's end", RawGbd(1, 0, Table({{22, 0}}) + texts), GbdError::kNone},
      {"empty file", "", GbdError::kTooShort},
      {"seven bytes", std::string(7, '\1'), GbdError::kTooShort},
      {"header only", RawGbd(1, 0, ""), GbdError::kTableTruncated},
      {"no verses", RawGbd(0, 0, Table({{0, 1}}) + "x"), GbdError::kNoVerses},
      {"table shorter than N entries", RawGbd(5, 0, Table({{0, 1}}) + "x"), GbdError::kTableTruncated},
      // Room enough in three times the body, but it expands to 12 bytes of 16.
      {"body shorter than its table", RawGbd(2, 0, Table({{0x01020304, 0x05060708}}) + "abcd"),
       GbdError::kTableTruncated},
      {"N far too large", RawGbd(0xFFFFFFFF, 0, Table({{0, 1}}) + "x"), GbdError::kTableTruncated},
      {"entry past the text block", RawGbd(2, 0, Table({{0, 11}, {12, 11}}) + texts),
       GbdError::kEntryOutsideText},
      {"offset wrapping around", RawGbd(1, 0, Table({{0xFFFFFFF8, 0x10}}) + texts),
       GbdError::kEntryOutsideText},
      {"text of 4096 bytes", RawGbd(1, 0, Table({{0, 4096}}) + noise + std::string(4096, 'y')),
       GbdError::kVerseTooLong},
      {"corrupt stream", RawGbd(1, 0, "") + noise, GbdError::kUndefinedCode},
      {"expands beyond three times", RawGbd(1, 0, Table({{0, 1}}) + std::string(20000, 'z')),
       GbdError::kExpandsTooFar},
  };
  qmtest::TempDir dir;
  dir.Write("good.gbd", GoodGbd({"(X 1:1) previous"}));
  for (const auto& c : cases) {
    ExpandedGbd expanded;
    EXPECT_EQ(ExpandGbd(reinterpret_cast<const BYTE*>(c.file.data()), c.file.size(), expanded),
              c.error)
        << c.name;
    dir.Write("case.gbd", c.file);
    CBibleDB db;
    ASSERT_TRUE(db.Open(dir.Wide("good.gbd")));
    const bool sound = c.error == GbdError::kNone;
    EXPECT_EQ(db.Open(dir.Wide("case.gbd")) != FALSE, sound) << c.name;
    if (!sound) {
      ExpectEmpty(db);  // the earlier database is gone as well
    } else {
      EXPECT_EQ(db.m_pHeader->dwVerseCount, ReadLittleEndian32(reinterpret_cast<const BYTE*>(c.file.data())));
    }
  }
}

// A verse of `length` letters drawn from a few Windows-1252 letters, and the
// same text as wide characters. Random, so that it compresses as text does.
void LongVerse(size_t length, std::string& ansi, std::u16string& wide) {
  const char bytes[] = {'a', 'q', ' ', '\xE9', '\xF1', '\x92', '\x80', 'Z'};
  const char16_t chars[] = {u'a', u'q', u' ', u'\u00E9', u'\u00F1', u'\u2019', u'\u20AC', u'Z'};
  std::mt19937 rng(5);
  ansi.clear();
  wide.clear();
  for (size_t i = 0; i < length; ++i) {
    size_t pick = rng() % sizeof bytes;
    ansi += bytes[pick];
    wide += chars[pick];
  }
}

TEST(CBibleDB, GetVerseConvertsFromTheCodePage) {
  std::string longVerse;
  std::u16string longWide;
  LongVerse(kMaxVerseLength, longVerse, longWide);
  const std::vector<std::string> texts = {
      "",
      "(G\xE9n 1:1) En el principio cre\xF3 Dios; a\xF1o \x92quote\x92",
      std::string("(Z 1:1) before\0after", 20),
      longVerse,
      "(Ps 23:1) plain",
  };
  qmtest::TempDir dir;
  dir.Write("db.gbd", GoodGbd(texts));
  CBibleDB db;
  ASSERT_TRUE(db.Open(dir.Wide("db.gbd")));
  ASSERT_EQ(db.m_pHeader->dwVerseCount, texts.size());
  struct Case {
    int index;
    std::u16string expected;
  } cases[] = {
      {0, u""},
      {1, u"(Gén 1:1) En el principio creó Dios; año \u2019quote\u2019"},
      {2, u"(Z 1:1) before"},
      {3, longWide},
      {4, u"(Ps 23:1) plain"},
  };
  for (const auto& c : cases) {
    CString text(u"stale");
    EXPECT_TRUE(db.GetVerse(text, c.index));
    EXPECT_EQ(text.str(), c.expected) << c.index;
  }
  for (int outside : {-1, static_cast<int>(texts.size()), 1 << 30}) {
    CString text(u"stale");
    EXPECT_FALSE(db.GetVerse(text, outside));
    EXPECT_TRUE(text.IsEmpty());
  }
}

TEST(CBibleDB, OpensAreIndependentAndReleaseEmpties) {
  qmtest::TempDir dir;
  dir.Write("a.gbd", GoodGbd({"(A 1:1) alpha", "(A 1:2) beta"}));
  dir.Write("b.gbd", GoodGbd({"(B 1:1) gamma"}));
  CBibleDB first, second;
  ASSERT_TRUE(first.Open(dir.Wide("a.gbd")));
  ASSERT_TRUE(second.Open(dir.Wide("A.GBD")));  // the name matches without case
  ASSERT_TRUE(second.Open(dir.Wide("b.gbd")));  // reopening lets go of the first
  CString text;
  ASSERT_TRUE(first.GetVerse(text, 1));
  EXPECT_EQ(text, CString(u"(A 1:2) beta"));
  ASSERT_TRUE(second.GetVerse(text, 0));
  EXPECT_EQ(text, CString(u"(B 1:1) gamma"));
  EXPECT_FALSE(second.Open(dir.Wide("missing.gbd")));
  ExpectEmpty(second);
  EXPECT_TRUE(first.Release());
  ExpectEmpty(first);
  EXPECT_TRUE(first.Release());  // nothing held: nothing happens
  EXPECT_FALSE(first.GetVerse(text, 0));
}

TEST(CBibleDB, OpensReadOnlyFilesAndFilesOthersHoldLocked) {
  qmtest::TempDir dir;
  dir.Write("ro.gbd", GoodGbd({"(R 1:1) read only"}));
  std::filesystem::permissions(dir / "ro.gbd", std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::group_read |
                                                   std::filesystem::perms::others_read);
  CFile reader;
  ASSERT_TRUE(reader.Open(dir.Wide("ro.gbd"), CFile::modeRead | CFile::shareDenyWrite));
  CBibleDB db;
  ASSERT_TRUE(db.Open(dir.Wide("ro.gbd")));
  EXPECT_EQ(db.GetVerseCount(), 1u);
  reader.Close();
  // A database is replaced whole, never written in place: a lock anyone who
  // can read it may take, here another user's exclusive one, keeps no
  // reader out.
  CFile alone;
  ASSERT_TRUE(alone.Open(dir.Wide("ro.gbd"), CFile::modeRead | CFile::shareExclusive));
  EXPECT_TRUE(db.Open(dir.Wide("ro.gbd")));
  alone.Close();
  const qmtest::OtherUserLock other(dir / "ro.gbd");
  ASSERT_TRUE(other.Held());
  CBibleDB again;
  ASSERT_TRUE(again.Open(dir.Wide("ro.gbd")));
  CString text;
  ASSERT_TRUE(again.GetVerse(text, 0));
  EXPECT_EQ(text, CString(u"(R 1:1) read only"));
}

TEST(GbdWriter, RefusesInputsThatBreakTheFormat) {
  std::vector<BYTE> file;
  std::string error;
  EXPECT_FALSE(BuildGbd({}, file, error));
  EXPECT_NE(error.find("at least one verse"), std::string::npos);
  EXPECT_FALSE(BuildGbd({"ok", std::string(kMaxVerseLength + 1, 'x')}, file, error));
  EXPECT_NE(error.find("verse 1 is 4096 bytes"), std::string::npos);
  EXPECT_FALSE(BuildGbd({std::string(kMaxVerseLength, 'x'), std::string(kMaxVerseLength, 'x')},
                        file, error));
  EXPECT_NE(error.find("three to one"), std::string::npos);
  EXPECT_TRUE(file.empty());
  std::string longVerse;
  std::u16string longWide;
  LongVerse(kMaxVerseLength, longVerse, longWide);
  ASSERT_TRUE(BuildGbd({longVerse}, file, error)) << error;
  EXPECT_EQ(ReadLittleEndian32(file.data() + 4), 0u);  // dwReserved
}

TEST(GbdWriter, RefusesABodyLargerThanTheReaderTakes) {
  // The limit applies to the compressed body, as the reader's does: a body
  // of exactly the limit is built, one byte more is refused.
  const std::vector<std::string> texts = {"(Gen 1:1) In the beginning", "(John 11:35) Jesus wept."};
  std::vector<BYTE> file;
  ASSERT_EQ(BuildGbdFile(texts, file), GbdBuildError::kNone);
  const size_t body = file.size() - kGbdHeaderSize;
  std::vector<BYTE> atLimit, overLimit;
  EXPECT_EQ(BuildGbdFile(texts, atLimit, body), GbdBuildError::kNone);
  EXPECT_EQ(atLimit, file);
  EXPECT_EQ(BuildGbdFile(texts, overLimit, body - 1), GbdBuildError::kTooLarge);
  EXPECT_TRUE(overLimit.empty());
  EXPECT_NE(DescribeGbdBuildError(GbdBuildError::kTooLarge, texts).find("at most 682 MiB"),
            std::string::npos);
}

}  // namespace

namespace {

// The verses of a database read whole by the format's own expansion.
std::vector<std::string> ExpandedWhole(const std::string& file) {
  ExpandedGbd whole;
  std::vector<std::string> verses;
  if (ExpandGbd(reinterpret_cast<const BYTE*>(file.data()), file.size(), whole) != GbdError::kNone) return verses;
  for (DWORD i = 0; i < whole.header.dwVerseCount; ++i) {
    const VerseEntry entry = whole.Entry(i);
    std::string_view text(reinterpret_cast<const char*>(whole.Text()) + entry.dwOffset, entry.dwLength);
    verses.emplace_back(text.substr(0, text.find('\0')));
  }
  return verses;
}

}  // namespace

// A large database opens before it is whole and reads exactly as the whole
// expansion does, in any order, however far its expansion has come; and it
// is read while it still grows (each order is tried on fresh opens until a
// read comes back before the expansion has ended).
TEST(CBibleDB, ALargeDatabaseReadsTheSameWhileItGrows) {
  const std::vector<std::string> texts = qmtest::LargeTexts(6000);
  const std::string file = qmtest::GoodGbd(texts);
  ASSERT_GT(file.size(), kGbdHeaderSize + kGbdCheckedWholeBody) << "the fixture must be a large database";
  const std::vector<std::string> whole = ExpandedWhole(file);
  ASSERT_EQ(whole.size(), texts.size());
  qmtest::TempDir dir;
  dir.Write("large.gbd", file);
  const int count = static_cast<int>(texts.size());
  // Front to back; and from the middle back to the first, then from the
  // last back to the middle, so that the first read waits for half.
  const auto forward = [](int k, int) { return k; };
  const auto fromTheMiddle = [](int k, int n) { return k <= n / 2 ? n / 2 - k : n - 1 - (k - n / 2 - 1); };
  for (const std::function<int(int, int)>& order : {std::function<int(int, int)>(forward),
                                                     std::function<int(int, int)>(fromTheMiddle)}) {
    bool readWhileGrowing = false;
    for (int attempt = 0; attempt < 100 && !readWhileGrowing; ++attempt) {
      CBibleDB db;  // a fresh expansion: the one before went with its last holder
      ASSERT_TRUE(db.Open(dir.Wide("large.gbd")));
      EXPECT_EQ(db.GetVerseCount(), texts.size());
      for (int k = 0; k < count; ++k) {
        const int i = order(k, count);
        ASSERT_EQ(db.GetVerseBytes(i), whole[static_cast<size_t>(i)]) << i;
        if (db.GetExpansion() == CBibleDB::Expansion::kGrowing) readWhileGrowing = true;
      }
      EXPECT_TRUE(db.WaitUntilWhole());
      EXPECT_EQ(db.GetExpansion(), CBibleDB::Expansion::kWhole);
    }
    EXPECT_TRUE(readWhileGrowing) << "no read came back before the expansion ended";
  }
  // Opened and let go at once: the expansion stops and its thread ends.
  for (int i = 0; i < 20; ++i) {
    CBibleDB db;
    ASSERT_TRUE(db.Open(dir.Wide("large.gbd")));
  }
}

// The stream ends with its end code and the writer's zero padding exactly at
// the end of the file: damage there (bytes added, the end cut off, the
// padding changed) is refused, by a small database at its open and by a
// large one once its expansion reaches the end.
TEST(CBibleDB, AStreamThatDoesNotEndAtTheEndOfTheFileIsRefused) {
  const std::string small = GoodGbd({"(Gen 1:1) In the beginning", "(John 11:35) Jesus wept."});
  const std::string large = GoodGbd(qmtest::LargeTexts(6000));
  ASSERT_GT(large.size(), kGbdHeaderSize + kGbdCheckedWholeBody);
  qmtest::TempDir dir;
  for (const std::string& sound : {small, large}) {
    const bool isLarge = sound.size() == large.size();
    struct Case {
      const char* name;
      std::string file;
      GbdError error;
    } cases[] = {
        {"a byte added", sound + "x", GbdError::kNotEndedAtEnd},
        {"zeros added", sound + std::string(12, '\0'), GbdError::kNotEndedAtEnd},
        {"the last byte cut", sound.substr(0, sound.size() - 1), GbdError::kNotEndedAtEnd},
        {"the end code cut", sound.substr(0, sound.size() - 3), GbdError::kNoEndCode},
        {"a padding bit set", sound.substr(0, sound.size() - 1) + static_cast<char>(sound.back() | 1),
         GbdError::kNotEndedAtEnd},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (isLarge ? ", large" : ", small"));
      ExpandedGbd expanded;
      EXPECT_EQ(ExpandGbd(reinterpret_cast<const BYTE*>(c.file.data()), c.file.size(), expanded), c.error);
      dir.Write("case.gbd", c.file);
      CBibleDB db;
      if (!isLarge) {
        EXPECT_FALSE(db.Open(dir.Wide("case.gbd")));
        continue;
      }
      ASSERT_TRUE(db.Open(dir.Wide("case.gbd")));  // shown before it is whole
      EXPECT_FALSE(db.WaitUntilWhole());
      EXPECT_EQ(db.GetExpansion(), CBibleDB::Expansion::kDamaged);
    }
  }
}

// A child of fork has none of the threads that expand: it reads what was
// there at the fork, or learns that the rest was left in the parent, and
// never waits for ever; the parent's expansion goes on untouched.
TEST(CBibleDB, AChildOfForkNeverWaitsForAnExpansionLeftInItsParent) {
  const std::vector<std::string> texts = qmtest::LargeTexts(20000);
  qmtest::TempDir dir;
  dir.Write("large.gbd", GoodGbd(texts));
  const int last = static_cast<int>(texts.size()) - 1;
  for (int attempt = 0; attempt < 5; ++attempt) {
    CBibleDB db;
    ASSERT_TRUE(db.Open(dir.Wide("large.gbd")));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The last verse: whole (the expansion ended before the fork), or
      // refused as left in the parent.
      const std::string_view text = db.GetVerseBytes(last);
      if (text == texts.back()) ::_exit(db.WaitUntilWhole() ? 0 : 3);
      ::_exit(text.empty() && db.GetExpansion() == CBibleDB::Expansion::kDamaged ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(db.GetVerseBytes(last), texts.back());
    EXPECT_TRUE(db.WaitUntilWhole());
  }
}

// Damage after the table is found as the rest grows: the verses before it
// stay readable, the ones after read as empty, the object says so, and
// nobody is given the damaged body again.
TEST(CBibleDB, DamageFoundWhileGrowingIsReportedAndNeverShared) {
  std::vector<std::string> texts = qmtest::LargeTexts(6000);
  const DWORD outside = 700000;  // past the text, within what the file could hold
  const std::string file = qmtest::LaidOutGbd(texts, {{5999, {outside, 10}}});
  ASSERT_GT(file.size(), kGbdHeaderSize + kGbdCheckedWholeBody);
  qmtest::TempDir dir;
  dir.Write("tail.gbd", file);
  CBibleDB db;
  ASSERT_TRUE(db.Open(dir.Wide("tail.gbd")));
  CString text;
  ASSERT_TRUE(db.GetVerse(text, 1));
  EXPECT_EQ(text.ToUtf8(), texts[1]);
  EXPECT_FALSE(db.WaitUntilWhole());
  EXPECT_EQ(db.GetExpansion(), CBibleDB::Expansion::kDamaged);
  EXPECT_FALSE(db.GetVerse(text, 5999));
  EXPECT_EQ(text, CString());
  EXPECT_EQ(db.GetVerseBytes(5999), "");
  CBibleDB again;
  ASSERT_TRUE(again.Open(dir.Wide("tail.gbd")));
  EXPECT_NE(again.m_pText, db.m_pText);
  EXPECT_FALSE(again.WaitUntilWhole());
}
