// The three Bible modules Debian packages (sword-text-web, sword-text-kjv,
// sword-text-sparv), imported through the SWORD library, against the shipped
// texts in data/, which were extracted from the same modules by another
// route. Every difference is listed here with its reason; anything else
// fails. Skipped when a module is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "tests/support/run_command.h"

namespace {

using qmtest::ShellQuote;

struct Verse {
  std::string location, words;
};
using Bible = std::vector<Verse>;

bool Installed(const qmtest::TempDir& dir, const std::string& module) {
  qmtest::CommandResult list = qmtest::RunCommand(dir, QM_DB_TOOL, "import sword --list");
  return list.out.find(module + "\t") != std::string::npos;
}

// "index<TAB>(location) words" lines, as dump prints them.
Bible Import(const qmtest::TempDir& dir, const std::string& module, const std::string& options = "") {
  const std::string database = dir / (module + ".gbd");
  qmtest::CommandResult r =
      qmtest::RunCommand(dir, QM_DB_TOOL, "import sword " + module + " " + ShellQuote(database) + options);
  EXPECT_EQ(r.status, 0) << r.err;
  qmtest::CommandResult dump = qmtest::RunCommand(dir, QM_DB_TOOL, "dump " + ShellQuote(database));
  Bible bible;
  std::istringstream lines(dump.out);
  for (std::string line; std::getline(lines, line);) {
    const size_t open = line.find("\t(");
    const size_t close = line.find(") ", open);
    bible.push_back({line.substr(open + 2, close - open - 2), line.substr(close + 2)});
  }
  return bible;
}

Bible Shipped(const std::string& name) {
  Bible bible;
  std::ifstream in(std::string(QM_DATA_DIR) + "/" + name);
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    bible.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return bible;
}

std::map<std::string, std::string> ByLocation(const Bible& bible) {
  std::map<std::string, std::string> map;
  for (const auto& verse : bible) map[verse.location] = verse.words;
  return map;
}

std::string Book(const std::string& location) { return location.substr(0, location.rfind(' ')); }

// Letters folded to small ones, the accented ones of Latin-1 included.
std::u16string Folded(const std::string& utf8) {
  std::u16string wide = qm::Utf8ToWide(utf8);
  for (char16_t& c : wide) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 32;
  }
  return wide;
}

std::string WithoutSpaces(std::string s) {
  std::erase(s, ' ');
  return s;
}

// Compares verse for verse in the shipped order; `allowed` says whether a
// differing verse is a known difference.
template <typename Allowed>
void ExpectSameVerses(const Bible& shipped, const std::map<std::string, std::string>& imported,
                      const std::set<std::string>& absent, Allowed allowed) {
  for (const auto& verse : shipped) {
    auto it = imported.find(verse.location);
    if (absent.contains(verse.location)) {
      EXPECT_EQ(it, imported.end()) << verse.location;
      continue;
    }
    ASSERT_NE(it, imported.end()) << verse.location << " is missing from the import";
    if (it->second != verse.words && !allowed(verse.location, verse.words, it->second)) {
      ADD_FAILURE() << verse.location << "\n shipped:  " << verse.words << "\n imported: " << it->second;
    }
  }
}

TEST(DebianModules, WorldEnglishBibleIsTheShippedTextVerseForVerse) {
  qmtest::TempDir dir;
  if (!Installed(dir, "engWEB2015eb")) GTEST_SKIP() << "sword-text-web is not installed";
  const Bible shipped = Shipped("web.txt");
  const Bible imported = Import(dir, "engWEB2015eb");
  const auto shippedMap = ByLocation(shipped);
  const auto importedMap = ByLocation(imported);

  // The module's versification (NRSVA) holds the deuterocanonical books
  // between the testaments; the shipped text keeps the 66 books only.
  std::set<std::string> shippedBooks, extraBooks;
  for (const auto& verse : shipped) shippedBooks.insert(Book(verse.location));
  for (const auto& verse : imported) {
    if (!shippedMap.contains(verse.location)) extraBooks.insert(Book(verse.location));
  }
  EXPECT_EQ(extraBooks, (std::set<std::string>{"Tobit", "Judith", "Esther Greek", "Wisdom", "Sirach", "Baruch",
                                               "1 Maccabees", "2 Maccabees", "1 Esdras", "Prayer of Manasseh",
                                               "Psalm 151", "3 Maccabees", "2 Esdras", "4 Maccabees"}));
  for (const auto& book : extraBooks) EXPECT_FALSE(shippedBooks.contains(book)) << book;

  // The module keeps Romans 16:25-27 at the end of Romans 14:23 and leaves
  // 16:25-27 empty; it says so only in a footnote, so the import leaves the
  // text where the module has it (the shipped text was split by hand).
  const std::string doxology = shippedMap.at("Romans 16:25") + " " + shippedMap.at("Romans 16:26") + " " +
                               shippedMap.at("Romans 16:27");
  ExpectSameVerses(shipped, importedMap, {"Romans 16:25", "Romans 16:26", "Romans 16:27"},
                   [&](const std::string& location, const std::string& want, const std::string& got) {
                     if (location == "Romans 14:23") return got == want + " " + doxology;
                     // The module has a space before the question mark, which the
                     // import keeps, as French typography needs it.
                     if (location == "Luke 12:6") return WithoutSpaces(got) == WithoutSpaces(want);
                     return false;
                   });
  // The same order: the shipped verses are the import's, less the extra ones.
  std::vector<std::string> order;
  for (const auto& verse : imported) {
    if (shippedMap.contains(verse.location)) order.push_back(verse.location);
  }
  std::vector<std::string> shippedOrder;
  for (const auto& verse : shipped) {
    if (importedMap.contains(verse.location)) shippedOrder.push_back(verse.location);
  }
  EXPECT_EQ(order, shippedOrder);
}

TEST(DebianModules, KingJamesVersionIsTheShippedTextVerseForVerse) {
  qmtest::TempDir dir;
  if (!Installed(dir, "engKJV2006eb")) GTEST_SKIP() << "sword-text-kjv is not installed";
  const Bible shipped = Shipped("kjv.txt");
  const Bible imported = Import(dir, "engKJV2006eb");
  ASSERT_EQ(imported.size(), shipped.size());
  for (size_t i = 0; i < shipped.size(); ++i) ASSERT_EQ(imported[i].location, shipped[i].location) << i;

  // The module splits 50 New Testament words in two, each half tagged with
  // its own Strong's number ("come bold ly unto the throne"); the shipped
  // text joins them again from a list made by hand, which is the module
  // maker's knowledge and not the module's.
  const std::set<std::string> splitWords = {
      "Matthew 11:6", "Matthew 11:20", "Matthew 11:27", "Matthew 12:4", "Matthew 12:32", "Matthew 12:50",
      "Matthew 25:6", "Matthew 26:53", "Mark 2:19", "Mark 7:18", "Mark 10:15", "Luke 11:7", "John 3:3",
      "John 3:5", "John 10:35", "Acts 4:16", "Acts 4:20", "Acts 5:39", "Acts 7:49", "Philippians 1:18",
      "Philippians 2:2", "Philippians 3:16", "Philippians 4:10", "Colossians 2:7", "Colossians 2:12",
      "Colossians 3:17", "Colossians 3:23", "1 Thessalonians 2:6", "1 Timothy 2:7", "1 Timothy 5:25",
      "1 Timothy 6:4", "1 Timothy 6:7", "1 Timothy 6:12", "2 Timothy 1:11", "2 Timothy 2:9", "2 Timothy 2:13",
      "Hebrews 4:6", "Hebrews 4:15", "Hebrews 4:16", "Hebrews 5:3", "Hebrews 6:17", "Hebrews 9:2", "Hebrews 9:4",
      "Hebrews 9:5", "Hebrews 10:29", "Hebrews 11:37", "Hebrews 12:11", "Hebrews 12:15", "Hebrews 13:2",
      "Hebrews 13:10"};
  int differing = 0;
  ExpectSameVerses(shipped, ByLocation(imported), {},
                   [&](const std::string& location, const std::string& want, const std::string& got) {
                     ++differing;
                     return splitWords.contains(location) && WithoutSpaces(got) == WithoutSpaces(want) &&
                            got.size() == want.size() + 1;
                   });
  EXPECT_EQ(differing, 50);
}

TEST(DebianModules, ReinaValeraDailyVersesAreTheShippedOnesVerseForVerse) {
  qmtest::TempDir dir;
  if (!Installed(dir, "spaRV1909eb")) GTEST_SKIP() << "sword-text-sparv is not installed";
  const Bible shipped = Shipped("rv1909-daily.txt");
  const Bible imported = Import(dir, "spaRV1909eb", " --daily");
  ASSERT_EQ(imported.size(), 366u);

  // The print convention of setting a chapter's first word in capitals
  // ("EN el principio") is the module's text; the shipped text undid it.
  const std::set<std::string> chapterCapitals = {
      "Génesis 1:1", "Juan 1:1", "Hebreos 11:1", "Eclesiastés 3:1", "1 Juan 3:1", "Isaías 35:1",
      "Zacarías 10:1", "Juan 15:1", "Juan 14:1", "Gálatas 5:1", "Isaías 55:1", "Salmos 91:1",
      "Proverbios 15:1", "Salmos 107:1", "Salmos 147:1", "Isaías 40:1", "Isaías 11:1", "Isaías 60:1",
      "Malaquías 3:1"};
  // The module keeps psalm titles and the Hebrew letters of Psalm 119 as
  // verse text, not as headings; the shipped text took them out so that
  // each verse matches the English ones.
  const std::set<std::string> psalmTitles = {
      "Salmos 119:105", "Salmos 27:1", "Salmos 19:1", "Salmos 23:1", "Salmos 24:1", "Salmos 8:1",
      "Salmos 121:1", "Salmos 62:1", "Salmos 127:1", "Salmos 90:1", "Salmos 42:1", "Salmos 63:1",
      "Salmos 139:1", "Salmos 40:1", "Salmos 119:97", "Salmos 103:1", "Salmos 46:1", "Salmos 9:1",
      "Salmos 34:1"};
  for (size_t day = 0; day < shipped.size(); ++day) {
    Verse want = shipped[day];
    const Verse& got = imported[day];
    // SWORD's Spanish book names write "Nahum"; the shipped text "Nahúm".
    if (want.location == "Nahúm 1:7") want.location = "Nahum 1:7";
    EXPECT_EQ(got.location, want.location) << "day " << day;
    if (got.words == want.words) continue;
    const std::u16string g = Folded(got.words), w = Folded(want.words);
    const bool allowed = (chapterCapitals.contains(want.location) && g == w) ||
                         (psalmTitles.contains(want.location) && g.size() > w.size() && g.ends_with(w) &&
                          (g[g.size() - w.size() - 1] == u' '));
    EXPECT_TRUE(allowed) << want.location << "\n shipped:  " << want.words << "\n imported: " << got.words;
  }
}

TEST(DebianModules, EnglishDailyVersesAreTheShippedOnes) {
  qmtest::TempDir dir;
  for (const auto& [module, source] : {std::pair{"engWEB2015eb", "web-daily.txt"}, {"engKJV2006eb", "kjv-daily.txt"}}) {
    if (!Installed(dir, module)) continue;
    const Bible shipped = Shipped(source);
    const Bible imported = Import(dir, module, " --daily");
    ASSERT_EQ(imported.size(), shipped.size()) << module;
    for (size_t day = 0; day < shipped.size(); ++day) {
      EXPECT_EQ(imported[day].location, shipped[day].location) << module << " day " << day;
      // Three KJV daily verses hold words the module splits (see above).
      const bool split = std::string(module) == "engKJV2006eb" &&
                         WithoutSpaces(imported[day].words) == WithoutSpaces(shipped[day].words) &&
                         (shipped[day].location == "Hebrews 4:16" || shipped[day].location == "Hebrews 13:2" ||
                          shipped[day].location == "Colossians 3:17");
      if (!split) {
        EXPECT_EQ(imported[day].words, shipped[day].words) << module << " day " << day;
      }
    }
  }
}

}  // namespace
