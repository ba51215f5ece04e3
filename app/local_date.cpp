#include "app/local_date.h"

#include <array>
#include <ctime>
#include <numeric>

LocalDate GetLocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return LocalDate{local.tm_mon, local.tm_mday};
}

namespace {
constexpr std::array<int, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kLastMonth = 11;
}  // namespace

int DayNumber(const LocalDate& date) {
  const int month = date.month < 0 ? 0 : (date.month > kLastMonth ? kLastMonth : date.month);
  return std::accumulate(kMonthLengths.begin(), kMonthLengths.begin() + month, 0) + date.day;
}
