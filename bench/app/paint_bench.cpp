// One paint of the main window: a long verse (Esther 8:9, the longest in the
// Bible) on the first picture, on the headless screen. Printed beside the
// limit of 1 ms by bench/app/run. With --scale N the screen is drawn at
// device scale N (the limit at 3: 4 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/reader_dlg.h"
#include "db/catalogue.h"
#include "db/gbd_writer.h"
#include "platform/backend/test_driver.h"

namespace {

constexpr const char* kLongVerse =
    "(Esther 8:9) Then the king's scribes were called at that time, in the third month Sivan, "
    "on the twenty-third day of the month; and it was written according to all that Mordecai "
    "commanded to the Jews, and to the local governors, and the governors and princes of the "
    "provinces which are from India to Ethiopia, one hundred twenty-seven provinces, to every "
    "province according to its writing, and to every people in their language, and to the Jews "
    "in their writing, and in their language.";

CReaderDlg* g_dlg = nullptr;

void BM_PaintLongVerseOnPicture(benchmark::State& state) {
  for (auto _ : state) {
    g_dlg->InvalidateRect(nullptr, FALSE);
    g_dlg->SendMessage(WM_PAINT);
  }
  state.counters["moreBelow"] = g_dlg->m_bMoreBelow;
}
BENCHMARK(BM_PaintLongVerseOnPicture)->Unit(benchmark::kMicrosecond);

bool WriteBenchDatabase(const std::string& path) {
  std::vector<BYTE> file;
  std::string error;
  if (!BuildGbd({kLongVerse, "(Esther 8:10) He wrote in the name of King Ahasuerus."}, file,
                error)) {
    std::fprintf(stderr, "paint_bench: %s\n", error.c_str());
    return false;
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  int scale = 1;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--scale") scale = std::atoi(argv[i + 1]);
  }
  // Settings of their own: the first-start values with this database.
  const std::string registry = "/tmp/quillmere-paint-bench-" + std::to_string(::getpid()) + ".reg";
  ::setenv("QUILLMERE_REGISTRY", registry.c_str(), 1);
  const std::string database = (GetInstallDir() + u"/paintbench.gbd").ToUtf8();
  if (!WriteBenchDatabase(database)) return 1;

  int status = 0;
  {
    qm::TestDriver driver(scale);
    CReaderDlg dlg;
    dlg.m_strDBName = u"paintbench";
    g_dlg = &dlg;
    driver.Then([&] {
      if (dlg.GetVerseCount() != 2) {
        std::fprintf(stderr, "paint_bench: the database did not open\n");
        status = 1;
        return;
      }
      benchmark::RunSpecifiedBenchmarks();
    });
    dlg.DoModal();
    g_dlg = nullptr;
  }
  benchmark::Shutdown();
  std::remove(database.c_str());
  std::remove(registry.c_str());
  return status;
}
