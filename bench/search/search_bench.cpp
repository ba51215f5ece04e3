// The verse search on a whole Bible, side by side with the limits of a
// linear scan over the same 8-bit text block:
//   Search      VerseSearch::Find (its set-up included), hits only;
//   SearchRows  the same, then every hit's words put into a list view as the
//               Search dialog fills its result list (redrawing off);
//   Dialog      the Search dialog itself on the same database (a copy beside
//               this program): the phrase in its box, "Search" pressed, its
//               rows filled and the first screen of them painted;
//   Rule        the rule applied verse by verse (each verse converted,
//               split, lower-cased and searched), as a plain program would;
//   Memmem      memmem over the whole text block, counting every match;
//   FoldedScan  the text block folded to lower case through a 256-byte
//               table, then the same memmem.
// Each for "living water" (rare) and "the" (common), letter case on and
// off. Times are medians of the repetitions; "faults" are the minor page
// faults of one iteration.
//
// Usage: bench_search [FILE.gbd] [benchmark flags]   (default: web-bible.gbd
// of the build folder)
//        bench_search FILE.gbd --write-lines OUT     (the verses' 8-bit texts,
// one a line, for whole-process peers such as grep)
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/phrase_matcher.h"
#include "db/verse_search.h"
#include "db/verse_text.h"
#include "bench/support/median_reporter.h"
#include "bench/support/page_faults.h"
#include "db/catalogue.h"
#include "dialogs/search_dlg.h"
#include "platform/afx.h"
#include "platform/backend/test_driver.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/window/window_system.h"

namespace {

std::string g_path = QM_INSTALL_DIR "/web-bible.gbd";
CString g_dialogName;  // the same database beside this program, for the dialog
CBibleDB g_db;
size_t g_textSize = 0;

const char* PhraseOf(benchmark::State& state) { return state.range(0) == 0 ? "living water" : "the"; }
BOOL MatchCaseOf(benchmark::State& state) { return state.range(1) ? TRUE : FALSE; }

void Label(benchmark::State& state, size_t hits) {
  state.SetLabel(std::string(PhraseOf(state)) + (MatchCaseOf(state) ? ", case" : ", no case") + ", " +
                 std::to_string(hits) + " hits");
}

void BM_Search(benchmark::State& state) {
  const CString phrase = CString::FromUtf8(PhraseOf(state));
  size_t hits = 0;
  qmbench::FaultCounter faults(state);
  for (auto _ : state) {
    const VerseSearch search(g_db);
    hits = search.Find(phrase, MatchCaseOf(state)).size();
    benchmark::DoNotOptimize(hits);
  }
  Label(state, hits);
}

// A result list as the Search dialog's: list mode, one line a hit.
HWND ResultList() {
  static HWND list = [] {
    qm::InitCommonControls();
    HWND frame = CreateWindow(nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr,
                              nullptr, nullptr, nullptr);
    return CreateWindow(qm::kListViewClass, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_LIST |
                        LVS_SINGLESEL, 0, 49, 207, 200, frame,
                        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(1020)), nullptr, nullptr);
  }();
  return list;
}

void BM_SearchRows(benchmark::State& state) {
  const CString phrase = CString::FromUtf8(PhraseOf(state));
  CListCtrl list;
  list.Attach(ResultList());
  size_t hits = 0;
  qmbench::FaultCounter faults(state);
  for (auto _ : state) {
    const VerseSearch search(g_db);
    const std::vector<int> found = search.Find(phrase, MatchCaseOf(state));
    list.DeleteAllItems();
    list.SendMessage(WM_SETREDRAW, FALSE);
    for (size_t row = 0; row < found.size(); ++row) {
      list.InsertItem(static_cast<int>(row), search.Words(found[row]));
    }
    list.SendMessage(WM_SETREDRAW, TRUE);
    hits = static_cast<size_t>(list.GetItemCount());
  }
  list.Detach();
  Label(state, hits);
}

void BM_Dialog(benchmark::State& state) {
  qm::TestDriver driver;  // the headless screen
  CSearchDlg dialog;
  dialog.SetDBName(g_dialogName);
  int rows = 0;
  driver.Then([&] {
    dialog.SetDlgItemText(IDC_PHRASE, CString::FromUtf8(PhraseOf(state)));
    dialog.CheckDlgButton(IDC_MATCH_CASE, MatchCaseOf(state) ? BST_CHECKED : BST_UNCHECKED);
    const auto button = reinterpret_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, IDC_SEARCH));
    qmbench::FaultCounter faults(state);
    for (auto _ : state) {
      dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SEARCH, BN_CLICKED), button);
      qm::WindowSystem::Get().PaintPass();
    }
    rows = static_cast<int>(dialog.m_arrHits.size());
    dialog.EndDialog(IDCANCEL);
  });
  dialog.DoModal();
  Label(state, static_cast<size_t>(rows));
}

void BM_Rule(benchmark::State& state) {
  const CString phrase = CString::FromUtf8(PhraseOf(state));
  size_t hits = 0;
  qmbench::FaultCounter faults(state);
  for (auto _ : state) {
    const PhraseMatcher matcher(phrase, MatchCaseOf(state));
    hits = 0;
    CString text;
    for (int i = 0; i < static_cast<int>(g_db.GetVerseCount()); ++i) {
      g_db.GetVerse(text, i);
      if (matcher.Matches(VerseWords(text))) ++hits;
    }
  }
  Label(state, hits);
}

size_t CountMatches(const char* text, size_t size, const std::string& needle) {
  size_t count = 0;
  const char* at = text;
  const char* end = text + size;
  while (const void* found = memmem(at, static_cast<size_t>(end - at), needle.data(), needle.size())) {
    ++count;
    at = static_cast<const char*>(found) + needle.size();
  }
  return count;
}

void BM_Memmem(benchmark::State& state) {
  const std::string needle = PhraseOf(state);
  size_t matches = 0;
  qmbench::FaultCounter faults(state);
  for (auto _ : state) {
    matches = CountMatches(g_db.m_pText, g_textSize, needle);
    benchmark::DoNotOptimize(matches);
  }
  state.SetLabel(needle + ", " + std::to_string(matches) + " matches");
}

void BM_FoldedScan(benchmark::State& state) {
  const std::string needle = PhraseOf(state);  // already lower case
  std::array<unsigned char, 256> lower{};
  for (int b = 0; b < 256; ++b) lower[static_cast<size_t>(b)] = static_cast<unsigned char>(b);
  for (int b = 'A'; b <= 'Z'; ++b) lower[static_cast<size_t>(b)] = static_cast<unsigned char>(b + 32);
  for (int b = 0xC0; b <= 0xDE; ++b) {
    if (b != 0xD7) lower[static_cast<size_t>(b)] = static_cast<unsigned char>(b + 32);
  }
  std::vector<char> folded(g_textSize);
  size_t matches = 0;
  qmbench::FaultCounter faults(state);
  for (auto _ : state) {
    const auto* from = reinterpret_cast<const unsigned char*>(g_db.m_pText);
    for (size_t i = 0; i < g_textSize; ++i) folded[i] = static_cast<char>(lower[from[i]]);
    matches = CountMatches(folded.data(), g_textSize, needle);
    benchmark::DoNotOptimize(matches);
  }
  state.SetLabel(needle + ", " + std::to_string(matches) + " matches");
}

void PhrasesAndCase(benchmark::internal::Benchmark* b) {
  b->ArgNames({"common", "case"});
  for (int phrase : {0, 1}) {
    for (int matchCase : {0, 1}) b->Args({phrase, matchCase});
  }
}

BENCHMARK(BM_Search)->Apply(PhrasesAndCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchRows)->Apply(PhrasesAndCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dialog)->Apply(PhrasesAndCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rule)->Apply(PhrasesAndCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memmem)->ArgNames({"common", "case"})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoldedScan)->ArgNames({"common", "case"})->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMillisecond);

// Prints the usual table, then the medians side by side as ratios.
class RatioReporter : public qmbench::MedianReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double rareOff = Median("BM_Search/common:0/case:0");
    const double rareOn = Median("BM_Search/common:0/case:1");
    const double commonRowsOff = Median("BM_SearchRows/common:1/case:0");
    const double commonRowsOn = Median("BM_SearchRows/common:1/case:1");
    const double scan = Median("BM_Memmem/common:0/case:1");
    const double folded = Median("BM_FoldedScan/common:0/case:0");
    if (rareOff <= 0 || folded <= 0 || scan <= 0) return;
    std::printf("\nmedians (ms), %zu bytes of text:\n", g_textSize);
    std::printf("  \"living water\": search %.2f (no case) %.2f (case); memmem %.2f; folded scan %.2f\n",
                rareOff, rareOn, scan, folded);
    std::printf("  \"the\" with its rows: %.2f (no case) %.2f (case)\n", commonRowsOff, commonRowsOn);
    std::printf("  rare, no case / folded scan: %.2fx (target within 2x; under 5 ms: %s)\n",
                rareOff / folded, rareOff < 5 ? "yes" : "no");
    std::printf("  rare, case / memmem: %.2fx\n", rareOn / scan);
    std::printf("  \"the\" with rows against the 40 ms target: %.2f of it (no case), %.2f (case)\n",
                commonRowsOff / 40.0, commonRowsOn / 40.0);
    std::printf("  rule verse by verse / search, \"living water\" no case: %.1fx\n",
                Median("BM_Rule/common:0/case:0") / rareOff);
    const double dialogRareOff = Median("BM_Dialog/common:0/case:0");
    const double dialogRareOn = Median("BM_Dialog/common:0/case:1");
    const double dialogCommonOff = Median("BM_Dialog/common:1/case:0");
    const double dialogCommonOn = Median("BM_Dialog/common:1/case:1");
    if (dialogRareOff <= 0) return;
    std::printf("the Search dialog, \"Search\" pressed to its rows painted:\n");
    std::printf("  \"living water\": %.2f (no case) %.2f (case); / folded scan %.2fx (target within 2x; "
                "under 5 ms: %s); / memmem %.2fx (case)\n",
                dialogRareOff, dialogRareOn, dialogRareOff / folded, dialogRareOff < 5 ? "yes" : "no",
                dialogRareOn / scan);
    std::printf("  \"the\": %.2f (no case) %.2f (case); against the 40 ms target: %.2f, %.2f of it\n",
                dialogCommonOff, dialogCommonOn, dialogCommonOff / 40.0, dialogCommonOn / 40.0);
  }
};

bool WriteLines(const std::string& out) {
  std::ofstream file(out, std::ios::binary);
  for (int i = 0; i < static_cast<int>(g_db.GetVerseCount()); ++i) {
    const std::string_view verse = g_db.GetVerseBytes(i);
    file.write(verse.data(), static_cast<std::streamsize>(verse.size()));
    file.put('\n');
  }
  return static_cast<bool>(file.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && argv[1][0] != '-') {
    g_path = argv[1];
    --argc;
    ++argv;
  }
  if (!g_db.Open(CString::FromUtf8(g_path))) {
    std::fprintf(stderr, "bench_search: %s does not open\n", g_path.c_str());
    return 1;
  }
  for (DWORD i = 0; i < g_db.GetVerseCount(); ++i) {
    g_textSize = std::max<size_t>(g_textSize, g_db.m_pVerses[i].dwOffset + g_db.m_pVerses[i].dwLength);
  }
  if (argc > 2 && std::strcmp(argv[1], "--write-lines") == 0) return WriteLines(argv[2]) ? 0 : 1;
  // The dialog opens its database by name in the program's folder.
  const std::filesystem::path source(g_path);
  const std::filesystem::path copy = std::filesystem::path(GetInstallDir().ToUtf8()) / source.filename();
  std::error_code error;
  if (!std::filesystem::equivalent(source, copy, error)) {
    std::filesystem::copy_file(source, copy, std::filesystem::copy_options::update_existing, error);
  }
  if (error) {
    std::fprintf(stderr, "bench_search: %s cannot be copied beside the program\n", g_path.c_str());
    return 1;
  }
  g_dialogName = CString::FromUtf8(source.stem().string());
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
