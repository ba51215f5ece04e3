/*
 * Picks which verse of a database is the day's verse. A database of at most kMostDailyVerses
 * verses gives the day's number, wrapped by its count. A larger one looks up the day's reference
 * in the year of readings and scans the verses' stored locations for it. ReadPlace parses "(Book
 * C:V)" or "(Book C:V-W)" with ReadNumber, and FindReference matches the book by its stored name,
 * then the chapter and the verse range. Any parse failure, read failure or absent reference falls
 * back to the day's number.
 */
#include "app/days_verse.h"

#include <charconv>
#include <optional>
#include <string>

#include "app/day_of_year.h"
#include "bible/book_table.h"
#include "bible/daily_references.h"

namespace {

// A verse's place as its stored location gives it: "(Juan 3:16)",
// "(Psalm 119:1-2)".
struct StoredPlace {
  std::string_view book;
  int chapter = 0, first = 0, last = 0;
};

// Reads a number from the front of `text` and consumes its digits; it fails on no digits, on zero
// or on a negative number, and then leaves `text` as it was.
bool ReadNumber(std::string_view& text, int& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || number <= 0) return false;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  return true;
}

std::optional<StoredPlace> ReadPlace(std::string_view text) {
  if (text.empty() || text.front() != '(') return std::nullopt;
  const size_t close = text.find(')');
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view location = text.substr(1, close - 1);
  // The last space splits the book from the numbers, so "(1 Samuel 3:4)" keeps "1 Samuel" whole as
  // the book.
  const size_t space = location.rfind(' ');
  if (space == std::string_view::npos) return std::nullopt;
  StoredPlace place;
  place.book = location.substr(0, space);
  std::string_view numbers = location.substr(space + 1);
  if (!ReadNumber(numbers, place.chapter) || numbers.empty() || numbers.front() != ':') return std::nullopt;
  numbers.remove_prefix(1);
  if (!ReadNumber(numbers, place.first)) return std::nullopt;
  // A single verse is a range of one: "(Juan 3:16)" gives first = last = 16.
  place.last = place.first;
  if (!numbers.empty() && numbers.front() == '-') {
    numbers.remove_prefix(1);
    if (!ReadNumber(numbers, place.last) || place.last < place.first) return std::nullopt;
  }
  return place;
}

// The verse holding `wanted`, or nothing. The search ends after the book
// that holds it: a Bible keeps a book's verses together.
std::optional<int> FindReference(const VerseReference& wanted, DWORD count, const VerseBytesReader& verse) {
  std::string lastName;
  std::optional<int> lastBook;
  bool inBook = false;
  for (DWORD i = 0; i < count; ++i) {
    std::string_view text;
    if (!verse(i, text)) return std::nullopt;
    const std::optional<StoredPlace> place = ReadPlace(text);
    if (!place) continue;
    // The book is looked up by name only when the name changes from the previous verse's, since
    // neighbouring verses mostly share a book.
    if (place->book != lastName) {
      lastName = place->book;
      lastBook = BookByStoredName(place->book);
    }
    if (lastBook != wanted.book) {
      // Once the wanted book has been entered, the first verse of another book ends the search
      // unfound.
      if (inBook) return std::nullopt;
      continue;
    }
    inBook = true;
    if (place->chapter == wanted.chapter && place->first <= wanted.verse && wanted.verse <= place->last) {
      return static_cast<int>(i);
    }
  }
  return std::nullopt;
}

}  // namespace

int DaysVerseIndex(int month0, int day, DWORD count, const VerseBytesReader& verse) {
  const int dayNumber = DayVerseIndex(month0, day, count);
  if (count <= kMostDailyVerses) return dayNumber;
  const auto& year = DailyReferences();
  // DayOfYear gives 1 to 365 for real dates and indexes the readings directly; a table too short
  // for that day falls back to the day's number.
  const size_t today = static_cast<size_t>(DayOfYear(month0, day));
  if (today >= year.size()) return dayNumber;
  return FindReference(year[today], count, verse).value_or(dayNumber);
}
