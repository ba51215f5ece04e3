/*
 * Looks up books in one fixed table by USFM code, OSIS abbreviation or English name, ignoring
 * letter case, and returns an index into that table that Book turns back into the row. Each lookup
 * scans the table from the top and returns the first row that matches. The table's order therefore
 * sets every index: the canon books up to Malachi, then the deuterocanonical books, then Matthew
 * to Revelation. Inserting or moving a row changes the index of every book after it.
 * BookByEnglishName also takes "Psalms" for the table's "Psalm".
 */
#include "tools/quillmere-db/book_table.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// These name the last field of each row, so the table reads as words rather than a column of true
// and false.
constexpr bool kCanon = true;
constexpr bool kDeutero = false;

// A row's position is the book's index, both in lookup results and as Book's argument. GEN to MAL
// fill 0 to 38, TOB to DAG fill 39 to 57, and MAT to REV fill 58 to 84, 85 rows in all. The
// element type is deduced from the BookInfo rows. If two rows shared a value in one column, only
// the first of them could be found by that column.
constexpr std::array kBooks = {
    BookInfo{"GEN", "Gen", "Genesis", kCanon},
    BookInfo{"EXO", "Exod", "Exodus", kCanon},
    BookInfo{"LEV", "Lev", "Leviticus", kCanon},
    BookInfo{"NUM", "Num", "Numbers", kCanon},
    BookInfo{"DEU", "Deut", "Deuteronomy", kCanon},
    BookInfo{"JOS", "Josh", "Joshua", kCanon},
    BookInfo{"JDG", "Judg", "Judges", kCanon},
    BookInfo{"RUT", "Ruth", "Ruth", kCanon},
    BookInfo{"1SA", "1Sam", "1 Samuel", kCanon},
    BookInfo{"2SA", "2Sam", "2 Samuel", kCanon},
    BookInfo{"1KI", "1Kgs", "1 Kings", kCanon},
    BookInfo{"2KI", "2Kgs", "2 Kings", kCanon},
    BookInfo{"1CH", "1Chr", "1 Chronicles", kCanon},
    BookInfo{"2CH", "2Chr", "2 Chronicles", kCanon},
    BookInfo{"EZR", "Ezra", "Ezra", kCanon},
    BookInfo{"NEH", "Neh", "Nehemiah", kCanon},
    BookInfo{"EST", "Esth", "Esther", kCanon},
    BookInfo{"JOB", "Job", "Job", kCanon},
    BookInfo{"PSA", "Ps", "Psalm", kCanon},
    BookInfo{"PRO", "Prov", "Proverbs", kCanon},
    BookInfo{"ECC", "Eccl", "Ecclesiastes", kCanon},
    BookInfo{"SNG", "Song", "Song of Solomon", kCanon},
    BookInfo{"ISA", "Isa", "Isaiah", kCanon},
    BookInfo{"JER", "Jer", "Jeremiah", kCanon},
    BookInfo{"LAM", "Lam", "Lamentations", kCanon},
    BookInfo{"EZK", "Ezek", "Ezekiel", kCanon},
    BookInfo{"DAN", "Dan", "Daniel", kCanon},
    BookInfo{"HOS", "Hos", "Hosea", kCanon},
    BookInfo{"JOL", "Joel", "Joel", kCanon},
    BookInfo{"AMO", "Amos", "Amos", kCanon},
    BookInfo{"OBA", "Obad", "Obadiah", kCanon},
    BookInfo{"JON", "Jonah", "Jonah", kCanon},
    BookInfo{"MIC", "Mic", "Micah", kCanon},
    BookInfo{"NAM", "Nah", "Nahum", kCanon},
    BookInfo{"HAB", "Hab", "Habakkuk", kCanon},
    BookInfo{"ZEP", "Zeph", "Zephaniah", kCanon},
    BookInfo{"HAG", "Hag", "Haggai", kCanon},
    BookInfo{"ZEC", "Zech", "Zechariah", kCanon},
    BookInfo{"MAL", "Mal", "Malachi", kCanon},
    BookInfo{"TOB", "Tob", "Tobit", kDeutero},
    BookInfo{"JDT", "Jdt", "Judith", kDeutero},
    BookInfo{"ESG", "AddEsth", "Additions to Esther", kDeutero},
    BookInfo{"WIS", "Wis", "Wisdom", kDeutero},
    BookInfo{"SIR", "Sir", "Sirach", kDeutero},
    BookInfo{"BAR", "Bar", "Baruch", kDeutero},
    BookInfo{"LJE", "EpJer", "Letter of Jeremiah", kDeutero},
    BookInfo{"S3Y", "PrAzar", "Song of the Three Young Men", kDeutero},
    BookInfo{"SUS", "Sus", "Susanna", kDeutero},
    BookInfo{"BEL", "Bel", "Bel and the Dragon", kDeutero},
    BookInfo{"1MA", "1Macc", "1 Maccabees", kDeutero},
    BookInfo{"2MA", "2Macc", "2 Maccabees", kDeutero},
    BookInfo{"1ES", "1Esd", "1 Esdras", kDeutero},
    BookInfo{"MAN", "PrMan", "Prayer of Manasseh", kDeutero},
    BookInfo{"PS2", "AddPs", "Psalm 151", kDeutero},
    BookInfo{"3MA", "3Macc", "3 Maccabees", kDeutero},
    BookInfo{"2ES", "2Esd", "2 Esdras", kDeutero},
    BookInfo{"4MA", "4Macc", "4 Maccabees", kDeutero},
    BookInfo{"DAG", "AddDan", "Additions to Daniel", kDeutero},
    BookInfo{"MAT", "Matt", "Matthew", kCanon},
    BookInfo{"MRK", "Mark", "Mark", kCanon},
    BookInfo{"LUK", "Luke", "Luke", kCanon},
    BookInfo{"JHN", "John", "John", kCanon},
    BookInfo{"ACT", "Acts", "Acts", kCanon},
    BookInfo{"ROM", "Rom", "Romans", kCanon},
    BookInfo{"1CO", "1Cor", "1 Corinthians", kCanon},
    BookInfo{"2CO", "2Cor", "2 Corinthians", kCanon},
    BookInfo{"GAL", "Gal", "Galatians", kCanon},
    BookInfo{"EPH", "Eph", "Ephesians", kCanon},
    BookInfo{"PHP", "Phil", "Philippians", kCanon},
    BookInfo{"COL", "Col", "Colossians", kCanon},
    BookInfo{"1TH", "1Thess", "1 Thessalonians", kCanon},
    BookInfo{"2TH", "2Thess", "2 Thessalonians", kCanon},
    BookInfo{"1TI", "1Tim", "1 Timothy", kCanon},
    BookInfo{"2TI", "2Tim", "2 Timothy", kCanon},
    BookInfo{"TIT", "Titus", "Titus", kCanon},
    BookInfo{"PHM", "Phlm", "Philemon", kCanon},
    BookInfo{"HEB", "Heb", "Hebrews", kCanon},
    BookInfo{"JAS", "Jas", "James", kCanon},
    BookInfo{"1PE", "1Pet", "1 Peter", kCanon},
    BookInfo{"2PE", "2Pet", "2 Peter", kCanon},
    BookInfo{"1JN", "1John", "1 John", kCanon},
    BookInfo{"2JN", "2John", "2 John", kCanon},
    BookInfo{"3JN", "3John", "3 John", kCanon},
    BookInfo{"JUD", "Jude", "Jude", kCanon},
    BookInfo{"REV", "Rev", "Revelation", kCanon},
};

// std::ranges::equal first compares the two lengths, so "Gen" never matches "Genesis". Letters are
// then folded byte by byte. Each byte is cast to unsigned char because std::tolower on a negative
// char value is undefined. In the default C locale only ASCII letters fold; other bytes must match
// exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// field is a pointer to a BookInfo member, so this one scan serves all three columns.
// kBooks[i].*field picks that column from row i. The result is the first matching row's index, or
// nullopt when no row matches; an empty wanted only matches an empty field.
template <typename Field>
std::optional<int> Find(std::string_view wanted, Field field) {
  for (size_t i = 0; i < kBooks.size(); ++i) {
    if (SameIgnoringCase(kBooks[i].*field, wanted)) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> BookByUsfm(std::string_view usfm) { return Find(usfm, &BookInfo::usfm); }
std::optional<int> BookByOsis(std::string_view osis) { return Find(osis, &BookInfo::osis); }

std::optional<int> BookByEnglishName(std::string_view name) {
  // Only the whole name is rewritten, in any letter case. For example, "PSALMS" becomes "Psalm",
  // which matches row 18 (PSA); "Psalms 23" is left as it is and finds nothing.
  if (SameIgnoringCase(name, "Psalms")) name = "Psalm";
  return Find(name, &BookInfo::english);
}

// at() throws std::out_of_range for any index outside 0 to 84. A negative index is included,
// because the cast to size_t makes it huge.
const BookInfo& Book(int index) { return kBooks.at(static_cast<size_t>(index)); }
int BookCount() { return static_cast<int>(kBooks.size()); }
