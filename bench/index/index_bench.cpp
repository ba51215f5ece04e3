// Opening the Bible Index on the whole World English Bible and on a
// database ten times as large (the same verses ten times over), on the
// headless screen:
//   IndexOpen             CIndexDlg from construction until its first paint
//                         is on the screen (its database opened, the rows in
//                         view drawn), then closed; nothing else open;
//   IndexOpenBesideReader the same with the reader's database open, as the
//                         main window holds it whenever the Index opens: the
//                         Index's open then shares its verses;
//   IndexOpenToEnd        the same as IndexOpen, then End pressed and the
//                         last rows painted;
//   DatabaseOpen          CBibleDB::Open of the same file alone, the part of
//                         the first open that grows with the database;
//   DatabaseOpenBesideReader  the same beside the reader's open database.
// The year of daily verses (366) shows what the dialog costs by itself.
// Beside the target: the Index open under 5 ms whatever the size.
//
// Usage: bench_index [benchmark flags]. The databases lie beside the
// program: web-bible.gbd is copied from the build folder, the large one is
// built from it on the first run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/median_reporter.h"
#include "bench/support/page_faults.h"
#include "db/catalogue.h"
#include "platform/files/file.h"
#include "db/gbd_writer.h"
#include "dialogs/index_dlg.h"
#include "platform/backend/test_driver.h"
#include "platform/ui/window/window_system.h"

namespace {

constexpr const char* kNames[] = {"web-bible", "web-bible-x10", "web"};
constexpr int kCopies = 10;
constexpr double kTargetMs = 5.0;

const char* NameOf(benchmark::State& state) { return kNames[state.range(0)]; }

void Label(benchmark::State& state, int verses) {
  state.SetLabel(std::string(NameOf(state)) + ", " + std::to_string(verses) + " verses");
}

// Opens the database at `path` again and again, as the Index does.
void TimeOpens(benchmark::State& state, const CString& path) {
  int verses = 0;
  qmbench::FaultCounter faults(state);
  for (auto _ : state) {
    CBibleDB db;
    if (!db.Open(path)) state.SkipWithError("the database does not open");
    verses = static_cast<int>(db.GetVerseCount());
  }
  Label(state, verses);
}

void BM_DatabaseOpen(benchmark::State& state) {
  TimeOpens(state, DatabasePath(CString::FromUtf8(NameOf(state))));
}

// A file written a moment ago (the large database, on the first run) is
// not shared until its last change lies a step of the clock behind.
void WaitUntilSettled(const CString& path) {
  CFile file;
  FileIdentity identity;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return;
  while (file.GetIdentity(identity) && !identity.settled) std::this_thread::yield();
}

// The reader's database, held open as the main window holds it, so that
// the opens measured beside it share its verses. Skips the benchmark when
// they do not.
class ReaderDatabase {
 public:
  ReaderDatabase(benchmark::State& state, const CString& path) {
    WaitUntilSettled(path);
    CBibleDB probe;
    if (!db_.Open(path) || !probe.Open(path)) {
      state.SkipWithError("the database does not open");
    } else if (probe.m_pText != db_.m_pText) {
      state.SkipWithError("a second open does not share the reader's verses");
    }
  }

 private:
  CBibleDB db_;
};

void BM_DatabaseOpenBesideReader(benchmark::State& state) {
  const CString path = DatabasePath(CString::FromUtf8(NameOf(state)));
  ReaderDatabase reader(state, path);
  TimeOpens(state, path);
}

// Runs the Index once: `more` queues what happens after its first paint
// (before it closes).
int RunIndex(qm::TestDriver& driver, const char* name, const std::function<void()>& more) {
  CIndexDlg index;
  index.SetDBName(CString::FromUtf8(name));
  int rows = 0;
  driver.Then([&] { rows = index.m_listVerses.GetItemCount(); });
  if (more) more();
  driver.Then([&] { index.EndDialog(IDCANCEL); });
  index.DoModal();
  return rows;
}

void BM_IndexOpen(benchmark::State& state) {
  qm::TestDriver driver;
  int rows = 0;
  qmbench::FaultCounter faults(state);
  for (auto _ : state) rows = RunIndex(driver, NameOf(state), nullptr);
  Label(state, rows);
}

void BM_IndexOpenBesideReader(benchmark::State& state) {
  ReaderDatabase reader(state, DatabasePath(CString::FromUtf8(NameOf(state))));
  qm::TestDriver driver;
  int rows = 0;
  qmbench::FaultCounter faults(state);
  for (auto _ : state) rows = RunIndex(driver, NameOf(state), nullptr);
  Label(state, rows);
}

void BM_IndexOpenToEnd(benchmark::State& state) {
  qm::TestDriver driver;
  int rows = 0;
  qmbench::FaultCounter faults(state);
  for (auto _ : state) rows = RunIndex(driver, NameOf(state), [&] { driver.Key(VK_END); });
  Label(state, rows);
}

// A page of rows scrolled and painted, as in a drag through the list.
void BM_IndexPageDown(benchmark::State& state) {
  qm::TestDriver driver;
  int rows = 0;
  RunIndex(driver, NameOf(state), [&] {
    driver.Then([&] {
      CIndexDlg* index = dynamic_cast<CIndexDlg*>(CWnd::GetActiveWindow());
      rows = index->m_listVerses.GetItemCount();
      const int page = index->m_listVerses.GetCountPerPage() * 16;
      qmbench::FaultCounter faults(state);
      for (auto _ : state) {
        if (index->m_listVerses.GetTopIndex() + 2 * page / 16 >= rows) index->m_listVerses.Scroll(CSize(0, -rows * 16));
        index->m_listVerses.Scroll(CSize(0, page));
        qm::WindowSystem::Get().PaintPass();
      }
    });
  });
  Label(state, rows);
}

BENCHMARK(BM_IndexOpen)->ArgName("large")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexOpenBesideReader)->ArgName("large")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexOpenToEnd)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexPageDown)->ArgName("large")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DatabaseOpen)->ArgName("large")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatabaseOpenBesideReader)->ArgName("large")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

class RatioReporter : public qmbench::MedianReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    MedianReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto faults = run.counters.find("faults");
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && faults != run.counters.end()) {
        faults_[run.run_name.function_name + "/" + run.run_name.args] = faults->second.value;
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nmedians, ms (page faults)   whole Bible          ten times as large   366 daily verses\n");
    for (const char* bench : {"BM_IndexOpen", "BM_IndexOpenBesideReader", "BM_IndexOpenToEnd", "BM_DatabaseOpen",
                              "BM_DatabaseOpenBesideReader"}) {
      std::printf("  %-26s", bench + 3);
      for (int large : {0, 1, 2}) {
        const std::string key = std::string(bench) + "/large:" + std::to_string(large);
        const double ms = Median(key) / (std::string(bench) == "BM_DatabaseOpenBesideReader" ? 1000.0 : 1.0);
        std::printf(" %8.3f (%6.0f)    ", ms, Faults(key));
      }
      std::printf("\n");
    }
    std::printf("a page of the whole Bible's Index scrolled and painted: %.3f ms\n",
                Median("BM_IndexPageDown/large:0") / 1000.0);
    for (int large : {0, 1}) {
      const std::string arg = "/large:" + std::to_string(large);
      const double first = Median("BM_IndexOpen" + arg);
      const double beside = Median("BM_IndexOpenBesideReader" + arg);
      const double db = Median("BM_DatabaseOpen" + arg);
      std::printf("%s: Index open against the %.0f ms target: %.2f of it alone (the database's own open %.0f%% "
                  "of it), %.2f of it beside the reader, %.1fx faster\n",
                  kNames[large], kTargetMs, first / kTargetMs, first > 0 ? 100.0 * db / first : 0.0,
                  beside / kTargetMs, beside > 0 ? first / beside : 0.0);
    }
    std::printf("beside the reader, the Index on ten times the verses against the whole Bible: %.2fx the time\n",
                Median("BM_IndexOpenBesideReader/large:0") > 0
                    ? Median("BM_IndexOpenBesideReader/large:1") / Median("BM_IndexOpenBesideReader/large:0")
                    : 0.0);
  }

 private:
  double Faults(const std::string& key) const {
    const auto it = faults_.find(key);
    return it == faults_.end() ? 0.0 : it->second;
  }

  std::map<std::string, double> faults_;
};

bool WriteFile(const std::string& path, const std::vector<BYTE>& bytes) {
  std::ofstream out(path + ".part", std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) return false;
  out.close();
  std::filesystem::rename(path + ".part", path);
  return true;
}

// The databases beside this program: the Bible, and the Bible ten times
// over with each copy's locations marked "#2" to "#10".
bool PrepareDatabases() {
  const std::string dir = GetInstallDir().ToUtf8();
  for (const char* name : {"web-bible.gbd", "web.gbd"}) {
    const std::string copy = dir + "/" + name;
    std::error_code error;
    if (std::filesystem::exists(copy)) continue;
    std::filesystem::copy_file(std::string(QM_INSTALL_DIR "/") + name, copy, error);
    if (error) {
      std::fprintf(stderr, "bench_index: no %s/%s: build the databases first\n", QM_INSTALL_DIR, name);
      return false;
    }
  }
  const std::string bible = dir + "/web-bible.gbd";
  const std::string large = dir + "/web-bible-x10.gbd";
  if (std::filesystem::exists(large)) return true;
  CBibleDB db;
  if (!db.Open(CString::FromUtf8(bible))) return false;
  std::vector<std::string> texts;
  for (int copy = 1; copy <= kCopies; ++copy) {
    for (int i = 0; i < static_cast<int>(db.GetVerseCount()); ++i) {
      std::string text(db.GetVerseBytes(i));
      const size_t close = text.find(')');
      if (copy > 1 && close != std::string::npos) text.insert(close, " #" + std::to_string(copy));
      texts.push_back(std::move(text));
    }
  }
  std::vector<BYTE> file;
  std::string why;
  if (!BuildGbd(texts, file, why) || !WriteFile(large, file)) {
    std::fprintf(stderr, "bench_index: the large database cannot be made: %s\n", why.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!PrepareDatabases()) return 1;
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
