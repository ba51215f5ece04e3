// Timing a whole operation by hand, with the minor page faults it took, and
// the median of several such runs: for the benchmarks that time a step of
// the program as a person meets it rather than a loop.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace qmbench {

inline long MinorFaultsSoFar() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

struct Sample {
  double millis;
  long faults;
};

struct Stopwatch {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  long faults = MinorFaultsSoFar();
  Sample Stop() const {
    return Sample{std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                  MinorFaultsSoFar() - faults};
  }
};

// The median run's time, the fastest and slowest, and the median of the
// page faults taken on their own. `samples` must not be empty.
struct Summary {
  double median;
  double fastest;
  double slowest;
  long medianFaults;
  std::size_t runs;
};

inline Summary Summarise(std::vector<Sample> samples) {
  std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.millis < b.millis; });
  std::vector<long> faults;
  for (const Sample& s : samples) faults.push_back(s.faults);
  std::sort(faults.begin(), faults.end());
  return Summary{samples[samples.size() / 2].millis, samples.front().millis, samples.back().millis,
                 faults[faults.size() / 2], samples.size()};
}

}  // namespace qmbench
