// Replacing a whole file: qm::ReplaceFile (the bytes in a file with no
// name, linked and renamed over the target once synced, after removing the
// leftovers of killed writers beside it) beside its peer, the plain way: a
// named temporary (mkostemp) written, synced and renamed over the target.
// Both sync the file and the folder, as a write that must survive a crash
// has to. Sizes: a settings file (2 KB) and a whole Bible (5 MB); folders:
// the target alone, and among a thousand other files (the clean-up reads
// the folder).
//
// Usage: bench_replace_file [benchmark flags]. Medians of the repetitions
// and page faults per write are printed, with the ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/support/median_reporter.h"
#include "bench/support/page_faults.h"
#include "platform/files/replace_file.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder per (size, crowd), made once, removed at the end.
class Scratch {
 public:
  static const std::string& Folder(int crowd) {
    static std::map<int, Scratch> made;
    auto it = made.find(crowd);
    if (it == made.end()) it = made.emplace(crowd, Scratch(crowd)).first;
    return it->second.path_;
  }
  Scratch(Scratch&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  ~Scratch() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }

 private:
  explicit Scratch(int crowd) {
    std::string pattern = (fs::temp_directory_path() / "quillmere-bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    for (int i = 0; i < crowd; ++i) std::ofstream(path_ + "/other-" + std::to_string(i) + ".gbd") << i;
  }
  std::string path_;
};

std::string Bytes(int size) { return std::string(static_cast<size_t>(size), 'v'); }

// The peer: what a careful program does without unnamed files.
int NamedTemporaryRenamed(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".tmp-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  bool ok = ::fchmod(fd, 0644) == 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
            ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return EIO;
  }
  const int folder = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return 0;
}

void BM_ReplaceFile(benchmark::State& state) {
  const std::string bytes = Bytes(static_cast<int>(state.range(0)));
  const std::string target = Scratch::Folder(static_cast<int>(state.range(1))) + "/bible.gbd";
  qmbench::FaultCounter faults(state);
  for (auto _ : state) {
    if (qm::ReplaceFile(target, bytes, 0644) != 0) state.SkipWithError("the file was not written");
  }
}

void BM_NamedTemporary(benchmark::State& state) {
  const std::string bytes = Bytes(static_cast<int>(state.range(0)));
  const std::string target = Scratch::Folder(static_cast<int>(state.range(1))) + "/peer.gbd";
  qmbench::FaultCounter faults(state);
  for (auto _ : state) {
    if (NamedTemporaryRenamed(target, bytes) != 0) state.SkipWithError("the file was not written");
  }
}

// The usual table, then the medians side by side.
class RatioReporter : public qmbench::MedianTableReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-14s %14s %14s %8s %10s %10s\n", "bytes/others", "replace ms", "named tmp ms", "ratio",
                "faults", "peer f.");
    for (const auto& [args, ours] : MediansOf("BM_ReplaceFile")) {
      const Median peer = MediansOf("BM_NamedTemporary")[args];
      std::printf("%-14s %14.3f %14.3f %7.2fx %10.0f %10.0f\n", args.c_str(), ours.ms, peer.ms,
                  peer.ms > 0 ? ours.ms / peer.ms : 0, ours.faults, peer.faults);
    }
  }
};

void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : {2 << 10, 5 << 20}) {
    for (int crowd : {0, 1000}) b->Args({size, crowd});
  }
  b->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(BM_ReplaceFile)->Apply(Sizes);
BENCHMARK(BM_NamedTemporary)->Apply(Sizes);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
