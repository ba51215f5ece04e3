// A database deleted to the Trash, beside removing it for good (what a
// delete did before, and still does where no Trash takes the file):
//  - each move after the first, against unlink: a ratio;
//  - the first move of a process, which loads the Trash module and GIO,
//    beside the limit of 50 ms (a tap on "Delete" that answers at once).
// Each prints the median, the fastest and the slowest of its runs and the
// median of the minor page faults. The files and the Trash lie in a scratch
// home on the file system of the folder given (default: the working one).
//
// Usage: trash_bench [--runs N] [--first-only] [FOLDER]
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/stopwatch.h"
#include "platform/shell/trash.h"

namespace {

using qmbench::Sample;
using qmbench::Stopwatch;

// Prints the runs' median; gives it in milliseconds.
double Report(const char* name, std::vector<Sample> samples) {
  const qmbench::Summary m = qmbench::Summarise(std::move(samples));
  std::printf("%s: median %.4f ms (fastest %.4f, slowest %.4f, %zu runs)  minor page faults median %ld\n", name,
              m.median, m.fastest, m.slowest, m.runs, m.medianFaults);
  return m.median;
}

// A database-sized file (the daily databases are about 40 KB).
void WriteFile(const std::string& path) {
  static const std::string bytes(40 * 1024, 'v');
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 200;
  bool firstOnly = false;
  std::string near = std::filesystem::current_path().string();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--first-only") == 0) {
      firstOnly = true;
    } else {
      near = argv[i];
    }
  }
  const std::string home = near + "/trash-bench-" + std::to_string(::getpid());
  const std::string folder = home + "/databases";
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(home + "/data");
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);

  int n = 0;
  auto next = [&] { return folder + "/db-" + std::to_string(n++) + ".gbd"; };
  int status = 0;
  {
    const std::string path = next();
    WriteFile(path);
    const Stopwatch watch;
    const qm::TrashOutcome outcome = qm::MoveToTrash(path);
    const Sample first = watch.Stop();
    if (outcome.kind != qm::TrashOutcome::Kind::kTrashed) {
      std::fprintf(stderr, "trash_bench: not moved to the Trash: %s\n", outcome.reason.c_str());
      status = 1;
    }
    std::printf("first move of a process (module and GIO loaded): %.3f ms  limit 50 ms: %.3f of it  "
                "minor page faults %ld\n",
                first.millis, first.millis / 50, first.faults);
  }
  if (!firstOnly && status == 0) {
    std::vector<Sample> trashed, removed;
    for (int i = 0; i < runs; ++i) {
      // In turns, so that both meet the machine alike.
      std::string path = next();
      WriteFile(path);
      Stopwatch watch;
      qm::MoveToTrash(path);
      trashed.push_back(watch.Stop());
      path = next();
      WriteFile(path);
      watch = Stopwatch();
      qm::RemoveForGood(path);
      removed.push_back(watch.Stop());
    }
    const double trash = Report("moved to the Trash", trashed);
    const double unlink = Report("removed for good (unlink)", removed);
    std::printf("the Trash / unlink: %.1f\n", trash / unlink);
  }
  std::filesystem::remove_all(home);
  return status;
}
