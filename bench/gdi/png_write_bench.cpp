// The time --screenshot takes to write its picture: each PNG named is read
// and written again (to a scratch file) many times, median per write. The
// start-up benchmark (bench/app/run) takes a screenshot as the first frame;
// this is the part of it that a window never does, and that grows with the
// picture's scale.
// Usage: bench_png_write [--rounds N] FILE.png...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/image/png_io.h"

int main(int argc, char** argv) {
  int rounds = 30;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = std::atoi(argv[++i]);
    else files.emplace_back(argv[i]);
  }
  const std::string scratch = "/tmp/bench-png-write-" + std::to_string(::getpid()) + ".png";
  for (const std::string& file : files) {
    qm::Surface picture;
    if (!qm::ReadPng(file, picture)) {
      std::fprintf(stderr, "bench_png_write: cannot read %s\n", file.c_str());
      return 1;
    }
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
      const auto start = std::chrono::steady_clock::now();
      qm::WritePng(picture, scratch);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%s (%dx%d): writing it takes %.2f ms (median of %d)\n", file.c_str(), picture.width(),
                picture.height(), ms[ms.size() / 2], rounds);
  }
  std::remove(scratch.c_str());
  return 0;
}
