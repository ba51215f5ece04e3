// The options sheet, measured in-process on the headless screen, each
// beside its limit:
//  - "Options..." from the command to the first painted frame of the sheet
//    (the Font page listing every font family of the machine): 20 ms;
//  - a face chosen on the Font page (a key in the face box) to the sample
//    painted again in it: 2 ms, for the faces met before (Down and Up in
//    turn) and for each face met the first time (Down through the list).
// Each prints the median, the fastest and the slowest of its runs, the
// median's share of the limit, and the median of the minor page faults.
//
// Usage: options_bench [--runs N]
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/reader_dlg.h"
#include "db/catalogue.h"
#include "db/gbd_writer.h"
#include "options/font_page.h"
#include "bench/support/stopwatch.h"
#include "platform/backend/test_driver.h"
#include "platform/ui/window/window_system.h"
#include "res/resource.h"

namespace {

using qmbench::Sample;
using qmbench::Stopwatch;

void Report(const char* name, std::vector<Sample> samples, double limitMillis) {
  if (samples.empty()) {
    std::printf("%s: no runs\n", name);
    return;
  }
  const qmbench::Summary m = qmbench::Summarise(std::move(samples));
  std::printf("%s: median %.3f ms (fastest %.3f, slowest %.3f, %zu runs)  limit %.0f ms: %.3f of it  "
              "minor page faults median %ld\n",
              name, m.median, m.fastest, m.slowest, m.runs, limitMillis, m.median / limitMillis, m.medianFaults);
}

bool WriteDatabase(const std::string& path) {
  std::vector<BYTE> file;
  std::string error;
  if (!BuildGbd({"(John 3:16) For God so loved the world, that he gave his one and only Son.",
                 "(John 3:17) For God didn't send his Son into the world to judge the world."},
                file, error)) {
    std::fprintf(stderr, "options_bench: %s\n", error.c_str());
    return false;
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

// Runs the loop until `done` (a step of the script has set it).
void PumpUntil(const bool& done) {
  qm::WindowSystem& ws = qm::WindowSystem::Get();
  while (!done) {
    const qm::WindowSystem::PumpResult r = ws.PumpOne();
    if (r == qm::WindowSystem::PumpResult::kNoMoreInput || r == qm::WindowSystem::PumpResult::kQuit) return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 30;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(3, std::atoi(argv[i + 1]));
  }
  const std::string registry = "/tmp/quillmere-options-bench-" + std::to_string(::getpid()) + ".reg";
  ::setenv("QUILLMERE_REGISTRY", registry.c_str(), 1);
  const std::string database = (GetInstallDir() + u"/optionsbench.gbd").ToUtf8();
  if (!WriteDatabase(database)) return 1;

  int faces = 0;
  std::vector<Sample> open, firstOpen, known, firstMet;
  {
    qm::TestDriver driver;
    CReaderDlg dlg;
    dlg.m_strDBName = u"optionsbench";
    driver.Then([&] {
      // "Options...": the step queued before the command runs in the
      // sheet's loop once its first frame is painted.
      for (int run = 0; run <= runs; ++run) {
        Stopwatch watch;
        driver.Then([&] {
          (run == 0 ? firstOpen : open).push_back(watch.Stop());
          PostMessage(GetActiveWindow(), WM_COMMAND, ID_MENU_CANCEL, 0);
        });
        dlg.SendMessage(WM_COMMAND, ID_OPTIONS);
      }
      // A face chosen: inside one sheet, each key then the paint it causes.
      driver.Then([&] {
        auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(GetActiveWindow()));
        auto* page = sheet ? dynamic_cast<CFontPage*>(sheet->GetActivePage()) : nullptr;
        if (!page) return;
        faces = page->m_comboFace.GetCount();
        page->m_comboFace.SetCurSel(0);
        auto choose = [&](UINT key, std::vector<Sample>& into) {
          bool done = false;
          Stopwatch watch;
          driver.Key(key).Then([&] {
            into.push_back(watch.Stop());
            done = true;
          });
          PumpUntil(done);
        };
        for (int i = 1; i < faces; ++i) choose(VK_DOWN, firstMet);
        for (int run = 0; run < runs; ++run) choose(run % 2 == 0 ? VK_UP : VK_DOWN, known);
        PostMessage(GetActiveWindow(), WM_COMMAND, ID_MENU_CANCEL, 0);
      });
      dlg.SendMessage(WM_COMMAND, ID_OPTIONS);
    });
    dlg.DoModal();
  }
  std::remove(database.c_str());
  std::remove(registry.c_str());

  std::printf("font families listed: %d\n", faces);
  Report("\"Options...\" to the sheet's first frame, first time", firstOpen, 20.0);
  Report("\"Options...\" to the sheet's first frame", open, 20.0);
  Report("a face met before to the sample painted", known, 2.0);
  Report("a face met the first time to the sample painted", firstMet, 2.0);
  return open.empty() || known.empty() ? 1 : 0;
}
