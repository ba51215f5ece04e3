/*
 * Tests `GbdExpansion`, which opens a ".gbd" file from a path or from memory and gives its verses
 * one at a time. Each verse must match what `CBibleDB`'s whole-file open gives. The tests read
 * verses after the already-read text is let go, read a verse ahead of damage later in the file,
 * and read a file cut while it is being read. `Finish` expands the rest and reports the whole
 * file's error. After a successful `Finish`, `TakeBody` hands over the expanded body.
 */
#include "db/gbd_expansion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "db/bible_db.h"
#include "tests/db/gbd_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

using qmtest::GoodGbd;
using qmtest::RawGbd;
using qmtest::Table;

// Verses of letters drawn at random, so that the body is long: a stream of
// several of the reader's windows.
std::vector<std::string> ManyVerses(int count) {
  // A fixed seed keeps the body the same on every run, so any failure repeats.
  std::mt19937 rng(8);
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    // The "(V i)" prefix makes every verse differ, so a verse taken from the wrong entry cannot
    // match.
    std::string words = "(V " + std::to_string(i) + ")";
    for (int w = 0; w < 12; ++w) {
      words += ' ';
      for (int k = 0; k < 5; ++k) words += static_cast<char>('a' + rng() % 26);
    }
    texts.push_back(words);
  }
  return texts;
}

// Letters drawn at random: text that does not compress more than verses do.
std::string Letters(size_t count) {
  std::mt19937 rng(9);
  std::string letters;
  for (size_t i = 0; i < count; ++i) letters += static_cast<char>('a' + rng() % 26);
  return letters;
}

// Opens a fresh expansion for every call, so each verse is reached from the start of the stream.
// `error` holds whichever of `Open` or `Verse` failed first.
std::string VerseOf(const std::string& file, DWORD index, GbdError& error) {
  GbdExpansion expansion;
  std::string_view text;
  error = expansion.Open(reinterpret_cast<const BYTE*>(file.data()), file.size());
  if (error == GbdError::kNone) error = expansion.Verse(index, text);
  return std::string(text);
}

TEST(GbdExpansion, GivesEachVerseAsTheWholeOpenDoes) {
  // The length is given explicitly so that the NUL byte and "hidden" after it are part of the
  // text. The text runs 0–18, 18–29, then 29–4124 for the 4095 letters.
  const std::string texts = std::string("(A 1:1) one\0hidden", 18) + "(A 1:2) two" + Letters(4095);
  const std::string shuffled =
      RawGbd(5, 0, Table({{18, 11}, {0, 18}, {0, 0}, {29, 4095}, {18, 11}}) + texts);
  // 4000 verses give a stream that spans several of the reader's windows.
  const std::string many = GoodGbd(ManyVerses(4000));
  qmtest::TempDir dir;
  for (const std::string& file : {shuffled, many}) {
    dir.Write("db.gbd", file);
    CBibleDB db;
    ASSERT_TRUE(db.Open(dir.Wide("db.gbd")));
    GbdExpansion inOrder;
    ASSERT_EQ(inOrder.Open(dir.Wide("db.gbd")), GbdError::kNone);
    ASSERT_EQ(inOrder.verseCount(), db.GetVerseCount());
    for (DWORD i = 0; i < db.GetVerseCount(); ++i) {
      const std::string whole(db.GetVerseBytes(static_cast<int>(i)));
      GbdError error;
      // `VerseOf` restarts for every verse, while `inOrder` reads them one after another on one
      // expansion. Both must agree with the whole open.
      EXPECT_EQ(VerseOf(file, i, error), whole) << i;  // each from a fresh start
      EXPECT_EQ(error, GbdError::kNone);
      std::string_view text;
      ASSERT_EQ(inOrder.Verse(i, text), GbdError::kNone);
      EXPECT_EQ(text, whole) << i;
    }
    ASSERT_EQ(inOrder.Finish(), GbdError::kNone);
    size_t size = 0;
    HeapBlock<BYTE[]> body = inOrder.TakeBody(size);
    // The body is the table followed by the text. With `Table`'s 8-byte entries, the shuffled
    // file's body is 40 table bytes, then 18 + 11 + 4095 = 4124 text bytes.
    const size_t textSize = size - db.GetVerseCount() * kVerseEntrySize;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(body.get()) + size - textSize, textSize),
              std::string(db.m_pText, textSize));
  }
  GbdError error;
  // Index 4000 equals the verse count, one past the last entry.
  VerseOf(many, 4000, error);
  EXPECT_EQ(error, GbdError::kEntryOutsideText);  // past the table
}

// Verses read one after another while the text behind goes: megabytes of
// text, so that much of it goes, every verse as the whole open gives it;
// then verses whose text went, which are read again from the file's start.
TEST(GbdExpansion, TextLetGoOnTheWayLeavesEveryVerseAsItWas) {
  const std::vector<std::string> verses = ManyVerses(30000);
  const std::string file = GoodGbd(verses);
  qmtest::TempDir dir;
  dir.Write("big.gbd", file);
  for (bool fromMemory : {false, true}) {
    GbdExpansion expansion;
    ASSERT_EQ(fromMemory ? expansion.Open(reinterpret_cast<const BYTE*>(file.data()), file.size())
                         : expansion.Open(dir.Wide("big.gbd")),
              GbdError::kNone);
    // Set before any read, so text behind the current verse may be released as reading moves on.
    expansion.LetTextGo();
    std::string_view text;
    for (DWORD i = 0; i < verses.size(); ++i) {
      ASSERT_EQ(expansion.Verse(i, text), GbdError::kNone) << i;
      ASSERT_EQ(text, verses[i]) << i;
    }
    // After the full pass, these indices go backwards and jump about, so their text must be
    // expanded again.
    for (DWORD i : {DWORD{0}, DWORD{12345}, DWORD{29999}, DWORD{7}}) {
      ASSERT_EQ(expansion.Verse(i, text), GbdError::kNone) << i;
      EXPECT_EQ(text, verses[i]) << i;
    }
    EXPECT_EQ(expansion.Finish(), GbdError::kNone);
  }
}

TEST(GbdExpansion, AVerseReadsWhileDamageFurtherOnWaits) {
  // The texts are 13 and 14 bytes long, 27 in all. The entry {20, 14} ends at 34, past the text,
  // and 4096 bytes is refused where 4095 was read above.
  const std::string texts = "(A 1:1) first(A 1:2) second";
  std::vector<std::string> verses = ManyVerses(3000);
  const std::string whole = GoodGbd(verses);
  struct Case {
    const char* name;
    std::string file;
    std::string first;  // verse 0, sound
    DWORD damaged;      // the verse that cannot be read
    GbdError error;     // what it gives
    GbdError wholeError;  // what the whole file gives
  } cases[] = {
      {"last entry past the text", RawGbd(3, 0, Table({{0, 13}, {13, 14}, {20, 14}}) + texts),
       "(A 1:1) first", 2, GbdError::kEntryOutsideText, GbdError::kEntryOutsideText},
      {"last text too long", RawGbd(2, 0, Table({{0, 13}, {0, 4096}}) + texts + Letters(4096)),
       "(A 1:1) first", 1, GbdError::kVerseTooLong, GbdError::kVerseTooLong},
      {"file cut short", whole.substr(0, whole.size() * 2 / 3), verses[0], 2999,
       GbdError::kEntryOutsideText, GbdError::kNoEndCode},
  };
  qmtest::TempDir dir;
  for (const auto& c : cases) {
    dir.Write("damaged.gbd", c.file);
    GbdExpansion expansion;
    ASSERT_EQ(expansion.Open(dir.Wide("damaged.gbd")), GbdError::kNone) << c.name;
    std::string_view text;
    // `Open` and the first verse succeed although the file is damaged further on.
    ASSERT_EQ(expansion.Verse(0, text), GbdError::kNone) << c.name;
    EXPECT_EQ(text, c.first) << c.name;
    EXPECT_EQ(expansion.Verse(c.damaged, text), c.error) << c.name;
    // A verse that fails leaves the view empty.
    EXPECT_TRUE(text.empty());
    // The whole file can fail differently from the verse: the cut file gives `kEntryOutsideText`
    // for verse 2999 but `kNoEndCode` here.
    EXPECT_EQ(expansion.Finish(), c.wholeError) << c.name;
    CBibleDB db;
    EXPECT_FALSE(db.Open(dir.Wide("damaged.gbd"))) << c.name;
  }
}

TEST(GbdExpansion, AFileCutWhileItIsReadIsRefused) {
  const std::string file = GoodGbd(ManyVerses(6000));
  qmtest::TempDir dir;
  dir.Write("shrinking.gbd", file);
  GbdExpansion expansion;
  ASSERT_EQ(expansion.Open(dir.Wide("shrinking.gbd")), GbdError::kNone);
  std::string_view text;
  ASSERT_EQ(expansion.Verse(0, text), GbdError::kNone);
  // The file shrinks after the first read, so reading verse 5999 later needs bytes that are no
  // longer there.
  std::filesystem::resize_file(dir / "shrinking.gbd", file.size() / 2);
  EXPECT_EQ(expansion.Verse(5999, text), GbdError::kCannotRead);
  EXPECT_EQ(expansion.Finish(), GbdError::kCannotRead);
  // `size` starts at 1 to show that a failed `TakeBody` resets it to 0.
  size_t size = 1;
  EXPECT_EQ(expansion.TakeBody(size), nullptr);
  EXPECT_EQ(size, 0u);
}

}  // namespace
