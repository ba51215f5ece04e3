// The minor page faults of a benchmark's timed loop, per iteration, shown
// as the counter "faults" beside its times.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace qmbench {

inline long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

class FaultCounter {
 public:
  explicit FaultCounter(benchmark::State& state) : state_(state), before_(MinorFaults()) {}
  ~FaultCounter() {
    state_.counters["faults"] = benchmark::Counter(static_cast<double>(MinorFaults() - before_),
                                                   benchmark::Counter::kAvgIterations);
  }
  FaultCounter(const FaultCounter&) = delete;
  FaultCounter& operator=(const FaultCounter&) = delete;

 private:
  benchmark::State& state_;
  long before_;
};

}  // namespace qmbench
