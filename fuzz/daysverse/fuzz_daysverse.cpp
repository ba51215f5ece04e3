// Feeds arbitrary verse texts, one a line, to the search for the day's
// reading in a whole Bible (their locations are a database's, outside
// input): for a few days of the year, the verse given lies in the database.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/days_verse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::vector<std::string_view> texts;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    texts.push_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  if (texts.empty()) return 0;
  // More verses than a database of days holds: the texts, over and over.
  const DWORD count = kMostDailyVerses + 1 + static_cast<DWORD>(texts.size());
  const VerseBytesReader read = [&texts](DWORD index, std::string_view& text) {
    text = texts[index % texts.size()];
    return true;
  };
  for (const auto [month0, day] : {std::pair{0, 1}, std::pair{1, 29}, std::pair{6, 4}, std::pair{11, 31}}) {
    const int index = DaysVerseIndex(month0, day, count, read);
    if (index < 0 || static_cast<DWORD>(index) >= count) abort();
  }
  return 0;
}
