// The Search: a phrase found in the words of the verses, with letter case or
// without, its rows the verses' words in database order; a tap or Enter on a
// hit shows that verse; "Match Case" kept by OK and by a chosen hit; the
// Range box; the input panel while the phrase is typed.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "db/catalogue.h"
#include "dialogs/search_dlg.h"
#include "platform/files/system_dir.h"
#include "platform/registry/registry.h"
#include "platform/ui/window/input_panel.h"
#include "res/resource.h"
#include "settings/reader_settings.h"
#include "tests/app/fixture_databases.h"
#include "tests/app/reader_test_support.h"
#include "tests/db/gbd_fixtures.h"

using reader_test::ReaderTest;

namespace {

using fixtures::kSeek;
using fixtures::SeekVerse;

constexpr const char16_t* kNotFound = u"NOT FOUND!";

// The client area of a dialog while the input panel is up: 26 to 214.
constexpr int kClientHeightWithPanel = 188;

class SearchTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
  }

  // The Search dialog open over the main window, or null.
  static CSearchDlg* OpenSearch() { return dynamic_cast<CSearchDlg*>(CWnd::GetActiveWindow()); }

  static POINT CentreOf(CWnd* control) {
    CRect r;
    control->GetWindowRect(&r);
    return r.CenterPoint();
  }
  // The screen point of row `row` of the result list; below the last row
  // for a row past them.
  static POINT RowPoint(CSearchDlg* dlg, int row) {
    CRect r;
    const int count = dlg->m_listResults.GetItemCount();
    dlg->m_listResults.GetItemRect(std::min(row, count - 1), &r, LVIR_BOUNDS);
    if (row >= count) r.OffsetRect(0, r.Height() * (row - count + 1));
    POINT p = r.CenterPoint();
    dlg->m_listResults.ClientToScreen(&p);
    return p;
  }

  // Steps: the phrase put into the phrase box, the Match Case box set, and
  // a tap on "Search", in the dialog active when they run.
  void Search(std::u16string phrase, bool matchCase) {
    driver_
        .Then([phrase, matchCase] {
          CSearchDlg* dlg = OpenSearch();
          dlg->SetDlgItemText(IDC_PHRASE, phrase.c_str());
          dlg->CheckDlgButton(IDC_MATCH_CASE, matchCase ? BST_CHECKED : BST_UNCHECKED);
        })
        .TapWhere([] { return CentreOf(OpenSearch()->GetDlgItem(IDC_SEARCH)); });
  }

  static std::vector<std::u16string> Rows(CSearchDlg* dlg) {
    std::vector<std::u16string> rows;
    for (int i = 0; i < dlg->m_listResults.GetItemCount(); ++i) {
      rows.push_back(dlg->m_listResults.GetItemText(i, 0).str());
    }
    return rows;
  }
  // What the rows must show for these hits.
  static std::vector<std::u16string> RowsOf(const std::vector<int>& hits) {
    if (hits.empty()) return {kNotFound};
    std::vector<std::u16string> rows;
    for (int i : hits) rows.emplace_back(kSeek[i].words);
    return rows;
  }

  // Runs the main window on "seek" at verse 5, its first line 2, with
  // `script` added after "Search..."; returns the verse it shows at the end.
  int RunReader(const std::function<void()>& script, int* firstLine = nullptr) {
    Store([](ReaderSettings& s) {
      s.m_strDBName = u"seek";
      s.m_nVerseIndex = 5;
    });
    CReaderDlg reader;
    driver_.Then([&] { reader.m_nFirstLine = 2; }).Command(ID_SEARCH);
    script();
    reader.DoModal();
    if (firstLine) *firstLine = reader.m_nFirstLine;
    return reader.m_nVerseIndex;
  }
};

TEST_F(SearchTest, HitsAreTheVersesWhoseWordsHoldThePhraseInDatabaseOrder) {
  struct Case {
    std::u16string phrase;
    bool matchCase;
    std::vector<int> hits;
  };
  const Case cases[] = {
      {u"water", false, {2, 3, 8}},
      {u"WATER", true, {}},
      {u"WATER", false, {2, 3, 8}},
      {u"God", true, {0}},
      {u"god", true, {}},
      {u"GOD", false, {0, 7}},
      {u"ángel", false, {4, 5}},
      {u"ÁNGEL", false, {4, 5}},
      {u"ÁNGEL", true, {4}},
      {u"ángel", true, {5}},
      {u"señor", false, {4, 5}},
      {u"SEÑOR", true, {4}},
      {u"él", false, {4, 5}},
      {u"ÉL", true, {4}},
      {u"1:2", false, {}},         // only in locations
      {u"dry", false, {1}},        // its location holds "water", its words not
      {u" two", false, {6}},       // a leading space counts
      {u"two  spaces ", false, {6}},
      {u" two spaces", false, {}},  // one space where there are two
      {u"spaces  ", false, {}},
      {u"king's", false, {8}},      // the straight apostrophe finds the typographic one
      {u"no location", true, {3}},  // a text without ")" is all words
      {u"only", true, {9}},         // one that begins with ")"
      {u"g*d", false, {}},          // no wildcards
  };
  CSearchDlg dlg;
  dlg.SetDBName(u"seek");
  std::vector<std::vector<std::u16string>> rows;
  std::vector<std::vector<int>> hits;
  std::vector<bool> busy;
  for (const Case& c : cases) {
    Search(c.phrase, c.matchCase);
    driver_.Then([&] {
      rows.push_back(Rows(&dlg));
      hits.push_back(dlg.m_arrHits);
      busy.push_back(driver_.WaitCursorShown());
    });
  }
  dlg.DoModal();
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string what = CString(c.phrase.c_str()).ToUtf8() + (c.matchCase ? " with case" : " without case");
    EXPECT_EQ(hits[i], c.hits) << what;
    EXPECT_EQ(rows[i], RowsOf(c.hits)) << what;
    EXPECT_FALSE(busy[i]) << what << ": the wait cursor stayed";
  }
}

TEST_F(SearchTest, AnEmptyPhraseChangesNothing) {
  CSearchDlg dlg;
  dlg.SetDBName(u"seek");
  std::vector<std::vector<std::u16string>> rows;
  std::vector<std::vector<int>> hits;
  auto read = [&] {
    rows.push_back(Rows(&dlg));
    hits.push_back(dlg.m_arrHits);
  };
  Search(u"", false);
  driver_.Then(read);
  Search(u"water", false);
  Search(u"", true);
  driver_.Then(read);
  dlg.DoModal();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], std::vector<std::u16string>{}) << "no rows, not even NOT FOUND!";
  EXPECT_EQ(hits[0], std::vector<int>{});
  EXPECT_EQ(rows[1], RowsOf({2, 3, 8})) << "the rows of the search before stay";
  EXPECT_EQ(hits[1], (std::vector<int>{2, 3, 8}));
}

TEST_F(SearchTest, ATapOnAHitShowsItsVerseAndATapOnNoHitNothing) {
  struct Case {
    const char* name;
    std::vector<std::u16string> phrases;  // searched in turn, without case
    int row;                              // the row tapped
    int verse;                            // -1: the dialog stays open
  };
  const Case cases[] = {
      {"the third hit", {u"water"}, 2, 8},
      {"a row of the second search", {u"water", u"god"}, 1, 7},
      {"the first hit after an empty phrase", {u"water", u""}, 0, 2},
      {"NOT FOUND!", {u"zzz"}, 0, -1},
      {"NOT FOUND! after hits", {u"water", u"zzz"}, 0, -1},
      {"below the rows", {u"water"}, 4, -1},
  };
  for (const Case& c : cases) {
    bool open = false;
    int selected = -2;
    int firstLine = -1;
    const int shown = RunReader(
        [&] {
          for (const std::u16string& phrase : c.phrases) Search(phrase, false);
          driver_.TapWhere([&] { return RowPoint(OpenSearch(), c.row); }).Then([&] {
            open = OpenSearch() != nullptr;
            if (open) selected = OpenSearch()->m_nSelected;
          });
        },
        &firstLine);
    EXPECT_EQ(driver_.UnresolvedTaps(), 0) << c.name;
    EXPECT_EQ(open, c.verse < 0) << c.name;
    EXPECT_EQ(shown, c.verse < 0 ? 5 : c.verse) << c.name;
    EXPECT_EQ(firstLine, c.verse < 0 ? 2 : 0) << c.name;
    if (open) {
      EXPECT_EQ(selected, -1) << c.name;
    }
  }
}

TEST_F(SearchTest, EnterInThePhraseBoxSearchesArrowsAndEnterChooseEscapeCancels) {
  struct Case {
    const char* name;
    std::u16string typed;  // into the phrase box, which has the focus
    std::vector<UINT> keys;
    int verse;
    int rows;  // -1: the dialog has ended
  };
  const Case cases[] = {
      {"Enter searches", u"water", {VK_RETURN}, 5, 3},
      {"Enter on the Search button", u"water", {VK_TAB, VK_RETURN}, 5, 3},
      {"Down twice in the rows, Enter", u"water", {VK_RETURN, VK_TAB, VK_TAB, VK_DOWN, VK_DOWN, VK_RETURN}, 3, -1},
      {"End, Up, Enter", u"water", {VK_RETURN, VK_TAB, VK_TAB, VK_END, VK_UP, VK_RETURN}, 3, -1},
      {"Enter without a highlighted row is OK", u"water", {VK_RETURN, VK_TAB, VK_TAB, VK_RETURN}, 5, -1},
      {"Down from the phrase box into the rows", u"water", {VK_RETURN, VK_DOWN, VK_DOWN, VK_RETURN}, 3, -1},
      {"Down with no rows yet stays", u"water", {VK_DOWN, VK_RETURN, VK_DOWN, VK_RETURN}, 2, -1},
      {"Enter on NOT FOUND!", u"zzz", {VK_RETURN, VK_TAB, VK_TAB, VK_DOWN, VK_RETURN}, 5, 1},
      {"Enter on NOT FOUND! reached from the phrase", u"zzz", {VK_RETURN, VK_DOWN, VK_RETURN}, 5, 1},
      {"Escape cancels", u"water", {VK_RETURN, VK_ESCAPE}, 5, -1},
  };
  for (const Case& c : cases) {
    int rows = -1;
    const int shown = RunReader([&] {
      driver_.Text(c.typed);
      for (UINT key : c.keys) driver_.Key(key);
      driver_.Then([&] {
        if (CSearchDlg* dlg = OpenSearch()) rows = dlg->m_listResults.GetItemCount();
      });
    });
    EXPECT_EQ(shown, c.verse) << c.name;
    EXPECT_EQ(rows, c.rows) << c.name;
  }
}

// The stored "MatchCase": -1 when there is none.
long StoredMatchCase() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kSearchKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
  DWORD value = 0, size = sizeof value, type = 0;
  const LONG read = RegQueryValueEx(key, u"MatchCase", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS || type != REG_DWORD) return -1;
  return static_cast<long>(value);
}

TEST_F(SearchTest, MatchCaseIsStoredByOkAndByAChosenHitButNotByCancel) {
  enum class End { kOk, kHit, kCancel, kEscape };
  struct Case {
    const char* name;
    long before;  // stored before the dialog opens; -1: nothing
    bool shownChecked;
    bool tapBox;  // the box tapped once
    End end;
    long after;
  };
  const Case cases[] = {
      {"nothing stored, OK", -1, true, false, End::kOk, 1},
      {"nothing stored, box off, OK", -1, true, true, End::kOk, 0},
      {"nothing stored, Cancel", -1, true, true, End::kCancel, -1},
      {"off, box on, Cancel", 0, false, true, End::kCancel, 0},
      {"off, box on, Escape", 0, false, true, End::kEscape, 0},
      {"off, box on, a hit", 0, false, true, End::kHit, 1},
      {"on, box off, a hit", 1, true, true, End::kHit, 0},
      {"on, box off, OK", 1, true, true, End::kOk, 0},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir_ / "registry.reg");
    if (c.before >= 0) SaveMatchCase(c.before ? TRUE : FALSE);
    CSearchDlg dlg;
    dlg.SetDBName(u"seek");
    bool checked = false;
    driver_.Then([&] { checked = dlg.IsDlgButtonChecked(IDC_MATCH_CASE) == BST_CHECKED; });
    if (c.tapBox) driver_.TapWhere([&] { return CentreOf(dlg.GetDlgItem(IDC_MATCH_CASE)); });
    switch (c.end) {
      case End::kOk: driver_.Command(IDOK); break;
      case End::kCancel: driver_.Command(IDCANCEL); break;
      case End::kEscape: driver_.Key(VK_ESCAPE); break;
      case End::kHit:
        // "water" has hits with case and without.
        driver_.Text(u"water").Key(VK_RETURN).TapWhere([&] { return RowPoint(&dlg, 0); });
        break;
    }
    const INT_PTR result = dlg.DoModal();
    EXPECT_EQ(checked, c.shownChecked) << c.name;
    EXPECT_EQ(result, c.end == End::kOk || c.end == End::kHit ? IDOK : IDCANCEL) << c.name;
    EXPECT_EQ(dlg.m_nSelected, c.end == End::kHit ? 2 : -1) << c.name;
    EXPECT_EQ(StoredMatchCase(), c.after) << c.name;
  }
}

// "Match Case" that cannot be stored (a folder where the settings file
// belongs): a message says so, as the main window's "ok" does, and the
// dialog ends all the same; a tapped hit is shown.
TEST_F(SearchTest, WhereMatchCaseCannotBeStoredAMessageSaysSoAndTheHitIsShown) {
  const std::filesystem::path registry = dir_ / "registry.reg";
  const std::u16string file = CString::FromUtf8(registry.string()).str();
  for (const bool tapHit : {false, true}) {
    SCOPED_TRACE(tapHit ? "a hit" : "OK");
    std::filesystem::remove_all(registry);
    Store([](ReaderSettings& s) {
      s.m_strDBName = u"seek";
      s.m_nVerseIndex = 5;
    });
    CReaderDlg reader;
    std::u16string caption, text;
    bool backInReader = false;
    driver_.Command(ID_SEARCH).Then([&] {
      // The settings file becomes a folder while the Search is open.
      std::filesystem::remove(registry);
      std::filesystem::create_directory(registry);
    });
    if (tapHit) {
      Search(u"water", false);
      driver_.TapWhere([&] { return RowPoint(OpenSearch(), 2); });
    } else {
      driver_.Command(IDOK);
    }
    driver_
        .Then([&] {
          caption = reader_test::ActiveWindowCaption();
          text = reader_test::ActiveWindowText();
        })
        .Command(IDOK)  // the message's OK
        .Then([&] { backInReader = CWnd::GetActiveWindow() == &reader; })
        .Command(IDCANCEL);
    reader.DoModal();
    EXPECT_EQ(caption, u"Settings");
    EXPECT_NE(text.find(file), std::u16string::npos) << CString(text.c_str()).ToUtf8();
    EXPECT_NE(text.find(u"Is a directory"), std::u16string::npos) << CString(text.c_str()).ToUtf8();
    EXPECT_TRUE(backInReader) << "the Search did not end";
    EXPECT_EQ(reader.m_nVerseIndex, tapHit ? 8 : 5);
  }
}

// A database of the user's own beside the installed ones: listed in the
// Range box in name order, once where it hides an installed one of the
// same name, and searched in the user's file.
TEST_F(SearchTest, TheRangeBoxListsTheUsersOwnDatabasesTooAndSearchesTheirFile) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string savedData = saved != nullptr ? saved : "";
  ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  ASSERT_TRUE(CreateUserDatabaseDir());
  const std::string user = GetUserDatabaseDir().ToUtf8();
  std::ofstream(user + "/alpha.gbd", std::ios::binary) << qmtest::GoodGbd({"(Ps 119:105) a lamp unto my feet"});
  std::ofstream(user + "/mine.gbd", std::ios::binary) << qmtest::GoodGbd({"(Ps 23:1) my shepherd"});
  std::vector<std::u16string> expected;
  for (CString name : ListDatabasesIn(GetInstallDir())) {
    name.MakeUpper();
    expected.push_back(name.str());
  }
  expected.push_back(u"MINE");
  std::sort(expected.begin(), expected.end(), [](const std::u16string& a, const std::u16string& b) {
    return CString(a.c_str()).CompareNoCase(b.c_str()) < 0;
  });
  CSearchDlg dlg;
  dlg.SetDBName(u"alpha");
  std::vector<std::u16string> entries, rows;
  CString chosen;
  driver_.Then([&] {
    CSearchDlg* open = OpenSearch();
    for (int i = 0; i < open->m_comboRange.GetCount(); ++i) {
      CString entry;
      open->m_comboRange.GetLBText(i, entry);
      entries.push_back(entry.str());
    }
    open->m_comboRange.GetWindowText(chosen);
  });
  Search(u"lamp", false);
  driver_.Then([&] { rows = Rows(OpenSearch()); }).Command(IDCANCEL);
  dlg.DoModal();
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), u"ALPHA"), 1);
  EXPECT_EQ(chosen, CString(u"ALPHA"));
  EXPECT_EQ(rows, std::vector<std::u16string>{u" a lamp unto my feet"});
  if (saved != nullptr) {
    ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}

// The Range box: every database the main window can hold, its name in
// capitals whatever its script, the one handed in chosen (its case may
// differ, in any script); its edit field cannot be typed into. The
// database chosen there is the one searched, and the rows of a search on
// the one before go.
TEST_F(SearchTest, TheRangeBoxNamesTheDatabaseSearched) {
  std::vector<std::u16string> expected;
  for (CString name : ListDatabasesIn(GetInstallDir())) {
    name.MakeUpper();
    expected.push_back(name.str());
  }
  struct Case {
    const char16_t* handedIn;
    const char16_t* chosen;
    int downs;  // Down pressed in the Range box before the second search
    const char16_t* searched;
    std::vector<std::u16string> rows;  // of "wept", then of "water"
  };
  const Case cases[] = {
      {u"Seek", u"SEEK", 0, u"SEEK", {kNotFound, u" living water flows", u"no location: still waters", u" the king\u2019s water"}},
      {u"Seek", u"SEEK", 1, u"SEEKΕΛΛΗΝΙΚΆ", {u" Jesus wept.", u" water"}},
      {u"SEEKΕΛΛΗΝΙΚΆ", u"SEEKΕΛΛΗΝΙΚΆ", 0, u"SEEKΕΛΛΗΝΙΚΆ", {u" Jesus wept.", u" water"}},
  };
  for (const Case& c : cases) {
    const std::string trace = CString(c.handedIn).ToUtf8() + ", " + std::to_string(c.downs) + " down";
    SCOPED_TRACE(trace);
    CSearchDlg dlg;
    dlg.SetDBName(c.handedIn);
    std::vector<std::u16string> entries, rows;
    CString chosen, afterTyping, searched;
    driver_.Then([&] {
      for (int i = 0; i < dlg.m_comboRange.GetCount(); ++i) {
        CString text;
        dlg.m_comboRange.GetLBText(i, text);
        entries.push_back(text.str());
      }
      dlg.m_comboRange.GetWindowText(chosen);
    });
    // A search on the database handed in first: its rows go with it.
    if (c.downs > 0) Search(u"water", false);
    driver_.Then([&] { dlg.m_comboRange.SetFocus(); })
        .Text(u"x")  // the edit field is read-only
        .Then([&] { dlg.m_comboRange.GetWindowText(afterTyping); });
    for (int i = 0; i < c.downs; ++i) driver_.Key(VK_DOWN);
    driver_.Then([&] {
      dlg.m_comboRange.GetWindowText(searched);
      if (c.downs > 0) {
        EXPECT_EQ(dlg.m_listResults.GetItemCount(), 0) << "rows of the database before";
      }
    });
    Search(u"wept", false);
    driver_.Then([&] { rows = Rows(&dlg); });
    Search(u"water", false);
    driver_.Then([&] {
      for (const std::u16string& row : Rows(&dlg)) rows.push_back(row);
    });
    driver_.Command(IDCANCEL);
    dlg.DoModal();
    EXPECT_EQ(entries, expected);
    EXPECT_NE(std::find(entries.begin(), entries.end(), u"ZMIXED"), entries.end());
    EXPECT_EQ(chosen.str(), c.chosen);
    EXPECT_EQ(afterTyping.str(), c.chosen);
    EXPECT_EQ(searched.str(), c.searched);
    EXPECT_EQ(rows, c.rows);
  }
}

// A database chosen in the Range box that cannot be opened: a message
// names it and why, and the Range box and the search stay on the database
// searched before.
TEST_F(SearchTest, ADatabaseChosenInTheRangeBoxThatCannotBeOpenedIsNamed) {
  CSearchDlg dlg;
  dlg.SetDBName(u"seek");
  std::u16string caption, text;
  CString range;
  std::vector<std::u16string> rows;
  driver_.Then([&] { dlg.m_comboRange.SetFocus(); })
      .Key(VK_PRIOR)  // four up: "0damaged", the first
      .Then([&] {
        caption = reader_test::ActiveWindowCaption();
        text = reader_test::ActiveWindowText();
      })
      .Command(IDOK)  // the message's OK
      .Then([&] { dlg.m_comboRange.GetWindowText(range); });
  Search(u"water", false);
  driver_.Then([&] { rows = Rows(&dlg); }).Command(IDCANCEL);
  dlg.DoModal();
  EXPECT_EQ(caption, u"Search");
  EXPECT_EQ(text.rfind(u"The verse database 0damaged.gbd could not be opened: ", 0), 0u) << CString(text.c_str()).ToUtf8();
  EXPECT_NE(text.find(u"The search stays on SEEK."), std::u16string::npos) << CString(text.c_str()).ToUtf8();
  EXPECT_EQ(range.str(), u"SEEK");
  EXPECT_EQ(rows, RowsOf({2, 3, 8}));
}

// A hit from a database other than the main window's: the main window
// switches to it, as "Select Bible" does, and shows that verse from its
// first line; the database is then the one stored.
TEST_F(SearchTest, AHitFromAnotherDatabaseSwitchesTheReaderToIt) {
  Store([](ReaderSettings& s) {
    s.m_strDBName = u"seek";
    s.m_nVerseIndex = 5;
  });
  CReaderDlg reader;
  driver_.Then([&] { reader.m_nFirstLine = 2; })
      .Command(ID_SEARCH)
      .Then([] { OpenSearch()->m_comboRange.SetFocus(); })
      .Key(VK_DOWN);
  Search(u"WATER", false);
  driver_.TapWhere([] { return RowPoint(OpenSearch(), 0); }).Command(IDOK);
  EXPECT_EQ(reader.DoModal(), IDOK);
  EXPECT_EQ(reader.m_strDBName, CString(u"seekελληνικά"));
  EXPECT_EQ(reader.GetVerseCount(), 3);
  EXPECT_EQ(reader.m_nVerseIndex, 1);
  EXPECT_EQ(reader.m_nFirstLine, 0);
  EXPECT_EQ(Stored().m_strDBName, CString(u"seekελληνικά"));
}

TEST_F(SearchTest, ADatabaseThatDoesNotOpenFindsNothing) {
  for (const char16_t* name : {u"0damaged", u"missing", u"../seek", u""}) {
    CSearchDlg dlg;
    dlg.SetDBName(name);
    std::vector<std::u16string> rows;
    Search(u"a", false);
    driver_.Then([&] { rows = Rows(&dlg); }).TapWhere([&] { return RowPoint(&dlg, 0); }).Command(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    const std::string what = CString(name).ToUtf8();
    EXPECT_EQ(rows, std::vector<std::u16string>{kNotFound}) << what;
    EXPECT_EQ(dlg.m_arrHits, std::vector<int>{}) << what;
    EXPECT_EQ(dlg.m_nSelected, -1) << what;
  }
}

TEST_F(SearchTest, TheInputPanelIsUpWhileThePhraseIsTypedAndTheRowsStayAboveIt) {
  CSearchDlg dlg;
  dlg.SetDBName(u"seek");
  struct Look {
    bool panelUp;
    int clientHeight;
    CRect list;  // client coordinates
  };
  std::vector<Look> looks;
  CString typed;
  auto look = [&] {
    CRect client, list;
    dlg.GetClientRect(&client);
    dlg.m_listResults.GetWindowRect(&list);
    dlg.ScreenToClient(&list);
    looks.push_back({qm::InputPanelIsUp(), client.Height(), list});
  };
  driver_.Then(look);  // the phrase box has the focus at the start
  for (const char16_t* key : {u"w", u"a", u"t", u"e", u"r"}) driver_.TapSoftKey(key);
  driver_.TapSoftKey(u"Enter").Then([&] {
    dlg.GetDlgItemText(IDC_PHRASE, typed);
    look();
  });
  driver_.Key(VK_TAB).Key(VK_TAB).Then(look);  // to the rows: the panel goes down
  driver_.Key(VK_TAB).Key(VK_TAB).Then(look);  // by the Range box back to the phrase
  driver_.Command(IDOK);                       // ends while the phrase box has the focus
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FALSE(qm::InputPanelIsUp()) << "the panel stayed up over the main window";
  EXPECT_EQ(driver_.UnresolvedTaps(), 0);
  EXPECT_EQ(typed.str(), u"water");
  EXPECT_EQ(dlg.m_arrHits, (std::vector<int>{2, 3, 8}));
  ASSERT_EQ(looks.size(), 4u);
  // The template places the list at 30 dialog units (49 pixels), 123 high
  // (200 pixels); above the panel it ends at the client's bottom.
  const CRect full(0, 49, 240, 249);  // 137 units across: the whole screen
  const CRect shrunk(0, 49, 240, kClientHeightWithPanel);
  const bool up[] = {true, true, false, true};
  for (size_t i = 0; i < looks.size(); ++i) {
    EXPECT_EQ(looks[i].panelUp, up[i]) << i;
    EXPECT_EQ(looks[i].clientHeight, up[i] ? kClientHeightWithPanel : 268) << i;
    EXPECT_EQ(looks[i].list, up[i] ? shrunk : full) << i;
  }
}

}  // namespace
