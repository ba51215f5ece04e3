// Reading a registry file of many values, beside the limit: one pass over
// the same bytes (finding every line end, as any reader of the file must).
// The time per value should stay the same from ten thousand values to a
// million: the parse grows with the file, not with its square.
//
// Also the whole read of a file of 1.1 million values near the 16 MB limit
// through the registry calls (open the key, read one value), as the reader
// does at start-up.
//
// Usage: bench_registry_parse [benchmark flags]. Medians of the repetitions
// and page faults per read are printed, with the ratios.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/support/median_reporter.h"
#include "platform/registry/reg_store.h"
#include "platform/registry/reg_text.h"
#include "platform/registry/registry.h"

namespace {

// A file of `count` DWORD values in one key, with short names (0, 1, ... in
// base 36), so that 1.1 million of them stay below the 16 MB limit.
std::string FileOfValues(int count) {
  std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Many]\n";
  text.reserve(static_cast<size_t>(count) * 15 + text.size());
  char name[16];
  for (int i = 0; i < count; ++i) {
    int n = i, len = 0;
    do {
      name[len++] = "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
      n /= 36;
    } while (n > 0);
    text += '"';
    text.append(name, static_cast<size_t>(len));
    text += "\"=dword:1\n";
  }
  return text;
}

const std::string& Text(int count) {
  static std::map<int, std::string> made;
  auto it = made.find(count);
  if (it == made.end()) it = made.emplace(count, FileOfValues(count)).first;
  return it->second;
}

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Page faults per iteration, as a counter beside the time.
class FaultCounter {
 public:
  FaultCounter() : start_(MinorFaults()) {}
  void Report(benchmark::State& state) const {
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(MinorFaults() - start_), benchmark::Counter::kAvgIterations);
  }

 private:
  long start_;
};

void BM_Parse(benchmark::State& state) {
  const std::string& text = Text(static_cast<int>(state.range(0)));
  FaultCounter faults;
  for (auto _ : state) {
    auto hive = qm::reg::ParseRegFile(text);
    if (!hive) state.SkipWithError("the file did not parse");
    benchmark::DoNotOptimize(hive);
  }
  faults.Report(state);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LineEnds(benchmark::State& state) {
  const std::string& text = Text(static_cast<int>(state.range(0)));
  FaultCounter faults;
  for (auto _ : state) {
    size_t lines = 0;
    for (const char* p = text.data(); (p = static_cast<const char*>(
                                           std::memchr(p, '\n', text.data() + text.size() - p)));
         ++p) {
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  faults.Report(state);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Start-up's path: the file read, parsed and looked up through the calls.
void BM_OpenAndQuery(benchmark::State& state) {
  const std::string file = std::filesystem::temp_directory_path() /
                           ("quillmere-bench-" + std::to_string(getpid()) + ".reg");
  std::ofstream(file, std::ios::binary) << Text(static_cast<int>(state.range(0)));
  setenv("QUILLMERE_REGISTRY", file.c_str(), 1);
  FaultCounter faults;
  for (auto _ : state) {
    // A file changed each time, as at a start: the cached parse is not used.
    state.PauseTiming();
    static int changes = 0;
    std::ofstream(file, std::ios::binary | std::ios::app) << "; " << ++changes << "\n";
    state.ResumeTiming();
    HKEY key = nullptr;
    DWORD value = 0, size = sizeof value;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Many", 0, KEY_READ, &key) != ERROR_SUCCESS ||
        RegQueryValueEx(key, u"0", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS) {
      state.SkipWithError("the value was not read");
    }
    RegCloseKey(key);
  }
  faults.Report(state);
  std::filesystem::remove(file);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Prints the usual table, then the medians side by side with the limit.
class RatioReporter : public qmbench::MedianTableReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-10s %12s %12s %10s %14s %10s %10s\n", "values", "parse ms", "line ends ms",
                "ratio", "parse ns/value", "faults", "limit f.");
    for (const auto& [args, parse] : MediansOf("BM_Parse")) {
      const Median limit = MediansOf("BM_LineEnds")[args];
      const double values = std::stod(args);
      std::printf("%-10s %12.2f %12.2f %9.1fx %14.1f %10.0f %10.0f\n", args.c_str(), parse.ms,
                  limit.ms, limit.ms > 0 ? parse.ms / limit.ms : 0, parse.ms * 1e6 / values,
                  parse.faults, limit.faults);
    }
    for (const auto& [args, open] : MediansOf("BM_OpenAndQuery")) {
      std::printf("open and query, %s values (%zu bytes, limit %zu): %.1f ms, %.0f page faults\n",
                  args.c_str(), Text(std::stoi(args)).size(), qm::reg::kMaxFileBytes, open.ms,
                  open.faults);
    }
  }
};

}  // namespace

BENCHMARK(BM_Parse)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Repetitions(7)->ReportAggregatesOnly();
BENCHMARK(BM_LineEnds)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Repetitions(7)->ReportAggregatesOnly();
BENCHMARK(BM_OpenAndQuery)->Arg(1100000)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->Iterations(1)->ReportAggregatesOnly();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
