// How long the reader's window keeps a message waiting while "Add Bible..."
// imports the whole KJV module beside it, against the limit of 16 ms (one
// frame). A thread posts a probe message every millisecond to a window of
// the reader's screen, stamped with the time it was posted; the window
// thread notes how late each is handled. Reported: the longest wait and the
// 99th percentile of each import, the median over the rounds, with the
// window process's page faults during the import.
// Usage: import_latency IMPORTER SWORD_PATH [ROUNDS]   (HOME and XDG_DATA_HOME set by the caller)
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "db/catalogue.h"
#include "dialogs/add_bible_dlg.h"
#include "platform/files/system_dir.h"
#include "platform/backend/test_driver.h"
#include "platform/ui/window/window_system.h"

namespace {

constexpr const char16_t* kProbeClass = u"LatencyProbe";
constexpr UINT kProbe = WM_APP + 9;
constexpr double kLimitMs = 16.0;

std::vector<double> g_lateMs;

std::int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class ProbeBehaviour final : public qm::WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kProbe) return ::DefWindowProc(hwnd, message, wParam, lParam);
    g_lateMs.push_back(static_cast<double>(NowUs() - lParam) / 1000.0);
    return 0;
  }
};

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Round {
  double longestMs, p99Ms;
  long faults;
  size_t probes;
};

Round ImportOnce(const CString& importer) {
  // Each round adds the module anew.
  std::remove(DatabasePathIn(GetUserDatabaseDir(), u"engkjv2006eb").ToUtf8().c_str());
  qm::TestDriver driver;
  qm::RegisterWindowClass(
      qm::WindowClass{kProbeClass, [] { return std::make_unique<ProbeBehaviour>(); }, RGB(255, 255, 255)});
  HWND probe = CreateWindowEx(0, kProbeClass, u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  g_lateMs.clear();
  std::atomic<bool> importing{false}, done{false};
  std::thread poster([&] {
    while (!done) {
      if (importing) PostMessage(probe, kProbe, 0, static_cast<LPARAM>(NowUs()));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  CAddBibleDlg dialog;
  dialog.m_strImporter = importer;
  long faultsBefore = 0;
  long faults = 0;
  driver.WaitUntil([&] { return dialog.m_work == CAddBibleDlg::Work::kNone && dialog.m_listModules.GetItemCount() > 0; })
      .Then([&] {
        faultsBefore = MinorFaults();
        importing = true;
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ADD, BN_CLICKED),
                           reinterpret_cast<LPARAM>(dialog.GetDlgItem(IDC_ADD)->m_hWnd));
      })
      .WaitUntil([&] { return dialog.m_work == CAddBibleDlg::Work::kNone || CWnd::GetActiveWindow() != &dialog; })
      .Then([&] {
        importing = false;
        faults = MinorFaults() - faultsBefore;
      });
  dialog.DoModal();
  done = true;
  poster.join();
  std::vector<double> late = g_lateMs;
  std::sort(late.begin(), late.end());
  Round r{late.empty() ? 0 : late.back(), late.empty() ? 0 : late[late.size() * 99 / 100], faults, late.size()};
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "Usage: import_latency IMPORTER SWORD_PATH [ROUNDS]\n");
    return 2;
  }
  ::setenv("SWORD_PATH", argv[2], 1);
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
  std::vector<double> longest, p99, faults;
  size_t probes = 0;
  for (int i = 0; i < rounds; ++i) {
    const Round r = ImportOnce(CString::FromUtf8(argv[1]));
    longest.push_back(r.longestMs);
    p99.push_back(r.p99Ms);
    faults.push_back(static_cast<double>(r.faults));
    probes += r.probes;
  }
  std::printf("window thread during a whole-Bible import (%d rounds, %zu probes): longest wait %.2f ms, "
              "99th percentile %.2f ms (medians; limit %.0f ms: %.2f of it), %.0f minor page faults\n",
              rounds, probes, Median(longest), Median(p99), kLimitMs, Median(longest) / kLimitMs, Median(faults));
  return 0;
}
