// A console reporter that also keeps the median of each benchmark with
// repetitions (in its time unit, keyed "BM_Name/arg:value"), for a summary
// printed after the table.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace qmbench {

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
      }
    }
  }

 protected:
  // The median of `key`, 0 when it did not run.
  double Median(const std::string& key) const {
    const auto it = medians_.find(key);
    return it == medians_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> medians_;
};

// A console reporter that keeps the median time and page faults (counter
// "faults") of each benchmark with repetitions, by benchmark and then by its
// arguments, for a table of them side by side printed after the usual one.
class MedianTableReporter : public benchmark::ConsoleReporter {
 public:
  struct Median {
    double ms = 0, faults = 0;
  };

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      const auto faults = run.counters.find("faults");
      medians_[run.run_name.function_name][run.run_name.args] = {
          run.GetAdjustedRealTime(), faults != run.counters.end() ? faults->second.value : 0};
    }
  }

 protected:
  // The medians of `function` by its arguments; empty when it did not run.
  std::map<std::string, Median>& MediansOf(const std::string& function) { return medians_[function]; }

 private:
  std::map<std::string, std::map<std::string, Median>> medians_;
};

}  // namespace qmbench
