// Listing the databases the reader shows: ListCatalogueIn over the install
// folder (the five shipped databases) and the user's own folder (0, 10 or
// 1,000 databases; with 0 the folder does not exist, as for a new user),
// beside ListDatabasesIn over one folder holding the same databases, which
// is what a listing cost when the reader read one folder only.
//
// Usage: bench_catalogue [benchmark flags]. Medians of the repetitions and
// page faults per listing are printed, with the ratios.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/support/median_reporter.h"
#include "bench/support/page_faults.h"
#include "db/catalogue.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kShipped[] = {"kjv", "kjv-bible", "rv1909", "web", "web-bible"};

void Touch(const std::string& path) { std::ofstream(path) << "x"; }

// For each count of the user's databases: an install folder, a user's
// folder, and one folder holding both's files; made once, removed at exit.
class Folders {
 public:
  static const Folders& For(int own) {
    static std::map<int, Folders> made;
    auto it = made.find(own);
    if (it == made.end()) it = made.emplace(own, Folders(own)).first;
    return it->second;
  }
  Folders(Folders&& other) noexcept : root_(std::move(other.root_)) { other.root_.clear(); }
  ~Folders() {
    std::error_code ignored;
    if (!root_.empty()) fs::remove_all(root_, ignored);
  }
  DatabaseFolders Two() const { return {CString::FromUtf8(root_ + "/user"), CString::FromUtf8(root_ + "/lib")}; }
  CString One() const { return CString::FromUtf8(root_ + "/one"); }

 private:
  explicit Folders(int own) {
    std::string pattern = (fs::temp_directory_path() / "quillmere-bench-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    fs::create_directories(root_ + "/lib");
    fs::create_directories(root_ + "/one");
    if (own > 0) fs::create_directories(root_ + "/user");
    for (const char* name : kShipped) {
      Touch(root_ + "/lib/" + name + ".gbd");
      Touch(root_ + "/one/" + name + ".gbd");
    }
    for (int i = 0; i < own; ++i) {
      const std::string name = "own-" + std::to_string(i) + ".gbd";
      Touch(root_ + "/user/" + name);
      Touch(root_ + "/one/" + name);
    }
  }
  std::string root_;
};

void BM_ListBothFolders(benchmark::State& state) {
  const DatabaseFolders folders = Folders::For(static_cast<int>(state.range(0))).Two();
  const size_t expected = std::size(kShipped) + static_cast<size_t>(state.range(0));
  qmbench::FaultCounter faults(state);
  for (auto _ : state) {
    const std::vector<CatalogueEntry> listed = ListCatalogueIn(folders);
    if (listed.size() != expected) state.SkipWithError("a database was not listed");
    benchmark::DoNotOptimize(listed.data());
  }
}

void BM_ListOneFolder(benchmark::State& state) {
  const CString folder = Folders::For(static_cast<int>(state.range(0))).One();
  const size_t expected = std::size(kShipped) + static_cast<size_t>(state.range(0));
  qmbench::FaultCounter faults(state);
  for (auto _ : state) {
    const std::vector<CString> listed = ListDatabasesIn(folder);
    if (listed.size() != expected) state.SkipWithError("a database was not listed");
    benchmark::DoNotOptimize(listed.data());
  }
}

// The usual table, then the medians side by side.
class RatioReporter : public qmbench::MedianTableReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-10s %14s %14s %8s %10s %10s\n", "own", "two folders us", "one folder us", "ratio", "faults",
                "one f.");
    for (const auto& [args, ours] : MediansOf("BM_ListBothFolders")) {
      const Median peer = MediansOf("BM_ListOneFolder")[args];
      std::printf("%-10s %14.1f %14.1f %7.2fx %10.1f %10.1f\n", args.c_str(), ours.ms, peer.ms,
                  peer.ms > 0 ? ours.ms / peer.ms : 0, ours.faults, peer.faults);
    }
  }
};

void Counts(benchmark::internal::Benchmark* b) {
  for (int own : {0, 10, 1000}) b->Arg(own);
  b->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(BM_ListBothFolders)->Apply(Counts);
BENCHMARK(BM_ListOneFolder)->Apply(Counts);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
