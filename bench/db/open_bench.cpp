// The median time of CBibleDB::Open (read, expand, check, split) on a whole
// Bible, beside the limit (a memcpy of the same expanded bytes) and a peer
// (zlib's inflate of the same bytes, deflated at the start), with ratios.
//
// Usage: bench_db_open [FILE.gbd] [benchmark flags]; the default file is
// web-bible.gbd in the build folder.
//        bench_db_open FILE.gbd --first-open: times the process's first Open
// alone, before any other work, and prints "MS FAULTS": a reader opens its
// database once, into memory the process has never touched, where the
// repeated Opens above reuse the memory the one before gave back.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "db/bible_db.h"

namespace {

std::string g_path = QM_INSTALL_DIR "/web-bible.gbd";
std::vector<BYTE> g_expanded;     // the body as Open expands it
std::vector<Bytef> g_deflated;    // the same bytes, deflated
std::vector<BYTE> g_destination;  // where the copy and the inflate write

long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// Open and the whole database expanded (a large one grows beside its
// reader after Open: this waits for all of it).
void BM_Open(benchmark::State& state) {
  const CString path = CString::FromUtf8(g_path);
  const long faults = PageFaults();
  for (auto _ : state) {
    CBibleDB db;
    if (!db.Open(path) || !db.WaitUntilWhole()) state.SkipWithError("the database does not open");
    benchmark::DoNotOptimize(db.m_pText);
  }
  state.counters["faults"] = benchmark::Counter(static_cast<double>(PageFaults() - faults),
                                                benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(g_expanded.size()));
}

void BM_Memcpy(benchmark::State& state) {
  for (auto _ : state) {
    std::memcpy(g_destination.data(), g_expanded.data(), g_expanded.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(g_expanded.size()));
}

void BM_ZlibInflate(benchmark::State& state) {
  for (auto _ : state) {
    uLongf length = static_cast<uLongf>(g_destination.size());
    if (uncompress(g_destination.data(), &length, g_deflated.data(),
                   static_cast<uLong>(g_deflated.size())) != Z_OK) {
      state.SkipWithError("inflate failed");
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(g_expanded.size()));
}

// Prints the usual table, then the medians side by side as ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();  // in ms
        auto faults = run.counters.find("faults");
        if (faults != run.counters.end()) faults_[run.run_name.function_name] = faults->second.value;
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double open = medians_["BM_Open"];
    const double copy = medians_["BM_Memcpy"];
    const double inflate = medians_["BM_ZlibInflate"];
    if (open <= 0 || copy <= 0 || inflate <= 0) return;
    std::printf("\nmedian Open %.2f ms, memcpy %.2f ms, zlib inflate %.2f ms (%zu expanded bytes)\n",
                open, copy, inflate, g_expanded.size());
    std::printf("Open / memcpy (the limit): %.1fx\n", open / copy);
    std::printf("Open / zlib inflate (peer): %.2fx\n", open / inflate);
    std::printf("Open against the 25 ms target: %.2f of it\n", open / 25.0);
    std::printf("page faults of one Open (median): %.0f\n", faults_["BM_Open"]);
  }

 private:
  std::map<std::string, double> medians_;
  std::map<std::string, double> faults_;
};

}  // namespace

BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly();
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly();
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly();

int FirstOpen() {
  const CString path = CString::FromUtf8(g_path);
  const long faults = PageFaults();
  const auto start = std::chrono::steady_clock::now();
  CBibleDB db;
  const BOOL opened = db.Open(path) && db.WaitUntilWhole();
  const auto end = std::chrono::steady_clock::now();
  if (!opened) {
    std::fprintf(stderr, "%s: the database does not open\n", g_path.c_str());
    return 1;
  }
  std::printf("%.3f %ld\n", std::chrono::duration<double, std::milli>(end - start).count(),
              PageFaults() - faults);
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 1 && argv[1][0] != '-') {
    g_path = argv[1];
    --argc;
    ++argv;
  }
  if (argc > 1 && std::strcmp(argv[1], "--first-open") == 0) return FirstOpen();
  ExpandedGbd file;
  GbdError error = LoadGbdFile(CString::FromUtf8(g_path), file);
  if (error != GbdError::kNone) {
    std::fprintf(stderr, "%s: %s\n", g_path.c_str(), DescribeGbdError(error));
    return 1;
  }
  g_expanded.assign(file.body.get(), file.body.get() + file.bodySize);
  g_destination.assign(g_expanded.size(), 0);
  uLongf bound = compressBound(static_cast<uLong>(g_expanded.size()));
  g_deflated.resize(bound);
  if (compress2(g_deflated.data(), &bound, g_expanded.data(), static_cast<uLong>(g_expanded.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return 1;
  }
  g_deflated.resize(bound);

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
