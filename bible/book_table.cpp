/*
 * Holds one fixed, ordered table of Bible books and maps names back to positions in it. Each entry
 * carries a USFM id, an OSIS name, an English name, a Spanish name and a canon flag. The USFM,
 * OSIS and English lookups scan the table in order through Find, comparing with ASCII case
 * folding. BookByStoredName compares a Windows-1252 name with keys built once from the UTF-8
 * English and Spanish names; both sides are folded to small unaccented letters as UTF-32. Every
 * position returned is one that Book accepts.
 */
#include "bible/book_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace {

constexpr bool kCanon = true;
constexpr bool kDeutero = false;

// The order of these entries defines every position that the lookups return and that Book takes.
// Inserting or reordering entries shifts the stored indices of every later book.
constexpr std::array kBooks = {
    BookInfo{"GEN", "Gen", "Genesis", "Génesis", kCanon},
    BookInfo{"EXO", "Exod", "Exodus", "Éxodo", kCanon},
    BookInfo{"LEV", "Lev", "Leviticus", "Levítico", kCanon},
    BookInfo{"NUM", "Num", "Numbers", "Números", kCanon},
    BookInfo{"DEU", "Deut", "Deuteronomy", "Deuteronomio", kCanon},
    BookInfo{"JOS", "Josh", "Joshua", "Josué", kCanon},
    BookInfo{"JDG", "Judg", "Judges", "Jueces", kCanon},
    BookInfo{"RUT", "Ruth", "Ruth", "Rut", kCanon},
    BookInfo{"1SA", "1Sam", "1 Samuel", "1 Samuel", kCanon},
    BookInfo{"2SA", "2Sam", "2 Samuel", "2 Samuel", kCanon},
    BookInfo{"1KI", "1Kgs", "1 Kings", "1 Reyes", kCanon},
    BookInfo{"2KI", "2Kgs", "2 Kings", "2 Reyes", kCanon},
    BookInfo{"1CH", "1Chr", "1 Chronicles", "1 Crónicas", kCanon},
    BookInfo{"2CH", "2Chr", "2 Chronicles", "2 Crónicas", kCanon},
    BookInfo{"EZR", "Ezra", "Ezra", "Esdras", kCanon},
    BookInfo{"NEH", "Neh", "Nehemiah", "Nehemías", kCanon},
    BookInfo{"EST", "Esth", "Esther", "Ester", kCanon},
    BookInfo{"JOB", "Job", "Job", "Job", kCanon},
    BookInfo{"PSA", "Ps", "Psalm", "Salmos", kCanon},
    BookInfo{"PRO", "Prov", "Proverbs", "Proverbios", kCanon},
    BookInfo{"ECC", "Eccl", "Ecclesiastes", "Eclesiastés", kCanon},
    BookInfo{"SNG", "Song", "Song of Solomon", "Cantares", kCanon},
    BookInfo{"ISA", "Isa", "Isaiah", "Isaías", kCanon},
    BookInfo{"JER", "Jer", "Jeremiah", "Jeremías", kCanon},
    BookInfo{"LAM", "Lam", "Lamentations", "Lamentaciones", kCanon},
    BookInfo{"EZK", "Ezek", "Ezekiel", "Ezequiel", kCanon},
    BookInfo{"DAN", "Dan", "Daniel", "Daniel", kCanon},
    BookInfo{"HOS", "Hos", "Hosea", "Oseas", kCanon},
    BookInfo{"JOL", "Joel", "Joel", "Joel", kCanon},
    BookInfo{"AMO", "Amos", "Amos", "Amós", kCanon},
    BookInfo{"OBA", "Obad", "Obadiah", "Abdías", kCanon},
    BookInfo{"JON", "Jonah", "Jonah", "Jonás", kCanon},
    BookInfo{"MIC", "Mic", "Micah", "Miqueas", kCanon},
    BookInfo{"NAM", "Nah", "Nahum", "Nahúm", kCanon},
    BookInfo{"HAB", "Hab", "Habakkuk", "Habacuc", kCanon},
    BookInfo{"ZEP", "Zeph", "Zephaniah", "Sofonías", kCanon},
    BookInfo{"HAG", "Hag", "Haggai", "Hageo", kCanon},
    BookInfo{"ZEC", "Zech", "Zechariah", "Zacarías", kCanon},
    BookInfo{"MAL", "Mal", "Malachi", "Malaquías", kCanon},
    BookInfo{"TOB", "Tob", "Tobit", "Tobías", kDeutero},
    BookInfo{"JDT", "Jdt", "Judith", "Judit", kDeutero},
    BookInfo{"ESG", "AddEsth", "Additions to Esther", "Adiciones a Ester", kDeutero},
    BookInfo{"WIS", "Wis", "Wisdom", "Sabiduría", kDeutero},
    BookInfo{"SIR", "Sir", "Sirach", "Eclesiástico", kDeutero},
    BookInfo{"BAR", "Bar", "Baruch", "Baruc", kDeutero},
    BookInfo{"LJE", "EpJer", "Letter of Jeremiah", "Carta de Jeremías", kDeutero},
    BookInfo{"S3Y", "PrAzar", "Song of the Three Young Men", "Cántico de los tres jóvenes", kDeutero},
    BookInfo{"SUS", "Sus", "Susanna", "Susana", kDeutero},
    BookInfo{"BEL", "Bel", "Bel and the Dragon", "Bel y el dragón", kDeutero},
    BookInfo{"1MA", "1Macc", "1 Maccabees", "1 Macabeos", kDeutero},
    BookInfo{"2MA", "2Macc", "2 Maccabees", "2 Macabeos", kDeutero},
    BookInfo{"1ES", "1Esd", "1 Esdras", "1 Esdras", kDeutero},
    BookInfo{"MAN", "PrMan", "Prayer of Manasseh", "Oración de Manasés", kDeutero},
    BookInfo{"PS2", "AddPs", "Psalm 151", "Salmo 151", kDeutero},
    BookInfo{"3MA", "3Macc", "3 Maccabees", "3 Macabeos", kDeutero},
    BookInfo{"2ES", "2Esd", "2 Esdras", "2 Esdras", kDeutero},
    BookInfo{"4MA", "4Macc", "4 Maccabees", "4 Macabeos", kDeutero},
    BookInfo{"DAG", "AddDan", "Additions to Daniel", "Adiciones a Daniel", kDeutero},
    BookInfo{"MAT", "Matt", "Matthew", "Mateo", kCanon},
    BookInfo{"MRK", "Mark", "Mark", "Marcos", kCanon},
    BookInfo{"LUK", "Luke", "Luke", "Lucas", kCanon},
    BookInfo{"JHN", "John", "John", "Juan", kCanon},
    BookInfo{"ACT", "Acts", "Acts", "Hechos", kCanon},
    BookInfo{"ROM", "Rom", "Romans", "Romanos", kCanon},
    BookInfo{"1CO", "1Cor", "1 Corinthians", "1 Corintios", kCanon},
    BookInfo{"2CO", "2Cor", "2 Corinthians", "2 Corintios", kCanon},
    BookInfo{"GAL", "Gal", "Galatians", "Gálatas", kCanon},
    BookInfo{"EPH", "Eph", "Ephesians", "Efesios", kCanon},
    BookInfo{"PHP", "Phil", "Philippians", "Filipenses", kCanon},
    BookInfo{"COL", "Col", "Colossians", "Colosenses", kCanon},
    BookInfo{"1TH", "1Thess", "1 Thessalonians", "1 Tesalonicenses", kCanon},
    BookInfo{"2TH", "2Thess", "2 Thessalonians", "2 Tesalonicenses", kCanon},
    BookInfo{"1TI", "1Tim", "1 Timothy", "1 Timoteo", kCanon},
    BookInfo{"2TI", "2Tim", "2 Timothy", "2 Timoteo", kCanon},
    BookInfo{"TIT", "Titus", "Titus", "Tito", kCanon},
    BookInfo{"PHM", "Phlm", "Philemon", "Filemón", kCanon},
    BookInfo{"HEB", "Heb", "Hebrews", "Hebreos", kCanon},
    BookInfo{"JAS", "Jas", "James", "Santiago", kCanon},
    BookInfo{"1PE", "1Pet", "1 Peter", "1 Pedro", kCanon},
    BookInfo{"2PE", "2Pet", "2 Peter", "2 Pedro", kCanon},
    BookInfo{"1JN", "1John", "1 John", "1 Juan", kCanon},
    BookInfo{"2JN", "2John", "2 John", "2 Juan", kCanon},
    BookInfo{"3JN", "3John", "3 John", "3 Juan", kCanon},
    BookInfo{"JUD", "Jude", "Jude", "Judas", kCanon},
    BookInfo{"REV", "Rev", "Revelation", "Apocalipsis", kCanon},
};

// std::ranges::equal also requires equal lengths. The cast to unsigned char keeps bytes above 0x7F
// from reaching tolower as negative values. Only ASCII letters fold, so a UTF-8 "É" and "é" still
// differ here.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Field is a pointer to a BookInfo member. The first matching index in table order wins, and a
// name matching no entry gives nullopt.
template <typename Field>
std::optional<int> Find(std::string_view wanted, Field field) {
  for (size_t i = 0; i < kBooks.size(); ++i) {
    if (SameIgnoringCase(kBooks[i].*field, wanted)) return static_cast<int>(i);
  }
  return std::nullopt;
}

// A letter of Latin-1 (or Windows-1252) as a small letter without its
// accent; other characters as they are.
char32_t Folded(char32_t c) {
  // U+00C0 to U+00FF, capitals and small letters alike.
  static constexpr std::string_view kBase = "aaaaaaaceeeeiiiidnooooo*ouuuuyts";
  // Capital ASCII letters are lowered here, before the Latin-1 range is considered.
  if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
  if (c == 0xFF) return 'y';
  // The % 32 makes each capital at 0xC0+n and its small letter at 0xE0+n share kBase entry n. 0xD7
  // and 0xF7 fall through unchanged. Windows-1252 bytes 0x80 to 0x9F are also returned as they
  // are.
  if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) return static_cast<unsigned char>(kBase[(c - 0xC0) % 32]);
  return c;
}

// The folded form of a name written in UTF-8 (the table's) or, with
// `utf8` false, in Windows-1252 (a database's).
std::u32string FoldedName(std::string_view name, bool utf8) {
  std::u32string folded;
  for (size_t i = 0; i < name.size(); ++i) {
    char32_t c = static_cast<unsigned char>(name[i]);
    // The table holds no letter beyond Latin-1: two bytes at most.
    if (utf8 && (c & 0xE0) == 0xC0 && i + 1 < name.size()) {
      // A two-byte UTF-8 sequence becomes its code point from 5 + 6 bits. For example, 0xC3 0xA9
      // gives (0x03 << 6) | 0x29 = 0xE9, the same value the single Windows-1252 byte 0xE9 gives,
      // so both encodings fold alike. A lead byte at the very end is kept as a value of its own.
      c = ((c & 0x1F) << 6) | (static_cast<unsigned char>(name[++i]) & 0x3F);
    }
    folded += Folded(c);
  }
  return folded;
}

}  // namespace

// The identifier must match whole, with letter case ignored; "gen" finds the same entry as "GEN".
std::optional<int> BookByUsfm(std::string_view usfm) { return Find(usfm, &BookInfo::usfm); }
std::optional<int> BookByOsis(std::string_view osis) { return Find(osis, &BookInfo::osis); }

std::optional<int> BookByEnglishName(std::string_view name) {
  // The table holds the singular "Psalm", so the plural is rewritten in any letter case before the
  // search.
  if (SameIgnoringCase(name, "Psalms")) name = "Psalm";
  return Find(name, &BookInfo::english);
}

std::optional<int> BookByStoredName(std::string_view windows1252) {
  // The keys are built once, on the first call; the static initialisation is thread-safe. Slot 0
  // holds the folded English name and slot 1 the folded Spanish name.
  static const auto kKeys = [] {
    std::array<std::array<std::u32string, 2>, kBooks.size()> keys;
    for (size_t i = 0; i < kBooks.size(); ++i) {
      keys[i] = {FoldedName(kBooks[i].english, true), FoldedName(kBooks[i].spanish, true)};
    }
    return keys;
  }();
  // Each input byte is one Windows-1252 character, so no UTF-8 decoding is done.
  const std::u32string wanted = FoldedName(windows1252, false);
  for (size_t i = 0; i < kBooks.size(); ++i) {
    // A name equal to both an English and a Spanish key returns the earlier entry.
    if (kKeys[i][0] == wanted || kKeys[i][1] == wanted) return static_cast<int>(i);
  }
  // Both "PSALMS" and "Psalms" fold to this key and resolve to the Psalm entry.
  if (wanted == U"psalms") return BookByEnglishName("Psalm");
  return std::nullopt;
}

// at throws std::out_of_range for an index past the table. A negative index converts to a huge
// size_t and throws the same way.
const BookInfo& Book(int index) { return kBooks.at(static_cast<size_t>(index)); }
int BookCount() { return static_cast<int>(kBooks.size()); }
