// The day's verse as --today reads it from a whole Bible: the verse of the
// day's reading, found by its location (days_verse.h), beside the verse of
// the day's number that it replaces (the start of the Bible). Days near the
// end of the Bible cost the most: the file is expanded up to the verse.
//
// Usage: bench_days_verse [FILE.gbd] [benchmark flags]; the default file is
// web-bible.gbd in the build folder.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "app/day_of_year.h"
#include "app/days_verse.h"
#include "db/gbd_expansion.h"

namespace {

std::string g_path = QM_INSTALL_DIR "/web-bible.gbd";

long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// Month (0 to 11) and day: 1 January (Genesis 1:1), 17 December (Isaiah
// 7:14), 7 January (Revelation 21:5, the furthest).
struct Day {
  int month0, day;
};
constexpr Day kDays[] = {{0, 1}, {11, 17}, {0, 7}};

template <bool kReading>
void BM_TodaysVerse(benchmark::State& state) {
  const Day day = kDays[state.range(0)];
  const CString path = CString::FromUtf8(g_path);
  const long faults = PageFaults();
  for (auto _ : state) {
    GbdExpansion database;
    if (database.Open(path) != GbdError::kNone || database.CheckBeforeShowing() != GbdError::kNone) {
      state.SkipWithError("the database does not open");
      break;
    }
    const auto read = [&database](DWORD index, std::string_view& bytes) {
      return database.Verse(index, bytes) == GbdError::kNone;
    };
    const int index = kReading ? DaysVerseIndex(day.month0, day.day, database.verseCount(), read)
                               : DayVerseIndex(day.month0, day.day, database.verseCount());
    std::string_view text;
    if (database.Verse(static_cast<DWORD>(index), text) != GbdError::kNone) state.SkipWithError("no verse");
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["faults"] =
      benchmark::Counter(static_cast<double>(PageFaults() - faults), benchmark::Counter::kAvgIterations);
}

BENCHMARK_TEMPLATE(BM_TodaysVerse, false)->Name("day-number")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_TodaysVerse, true)->Name("day-reading")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && argv[1][0] != '-') {
    g_path = argv[1];
    --argc;
    ++argv;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
