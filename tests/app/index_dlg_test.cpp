// The Bible Index: its rows are the database's verses, a tap or Enter
// chooses one and the main window shows it, Escape and Cancel change
// nothing.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "db/catalogue.h"
#include "db/verse_text.h"
#include "dialogs/index_dlg.h"
#include "res/resource.h"
#include "shared/draw_helpers.h"
#include "tests/app/fixture_databases.h"
#include "tests/app/reader_test_support.h"

using reader_test::ReaderTest;

namespace {

class IndexTest : public ReaderTest {
 protected:
  // The Index dialog open over the main window, or null.
  static CIndexDlg* OpenIndex() { return dynamic_cast<CIndexDlg*>(CWnd::GetActiveWindow()); }
  // The screen point of a list point (its own client coordinates).
  static POINT OnList(CIndexDlg* index, int x, int y) {
    POINT p{x, y};
    index->m_listVerses.ClientToScreen(&p);
    return p;
  }
  static CRect Row(CIndexDlg* index, int row) {
    CRect r;
    index->m_listVerses.GetItemRect(row, &r, LVIR_BOUNDS);
    return r;
  }
};

struct Cells {
  std::u16string location, verse;
  bool operator==(const Cells&) const = default;
};

// What the rows must show: the split text, the words cut to 255.
Cells Expected(const std::string& db, int index) {
  const CString text(fixtures::VerseText(db, index).c_str());
  return {VerseLocation(text).str(), VerseWords(text).Left(255).str()};
}

TEST_F(IndexTest, RowIIsVerseIWithItsLocationAndItsWordsCutTo255) {
  struct Case {
    const char16_t* db;
    int count;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {u"niv", fixtures::kNivCount, {0, 1, fixtures::kLongVerse, fixtures::kNivCount - 1}},
      {u"short", fixtures::kShortCount, {fixtures::kNoLocationVerse, fixtures::kParenthesisFirstVerse}},
  };
  for (const Case& c : cases) {
    CIndexDlg index;
    index.SetDBName(c.db);
    int count = -1;
    std::vector<Cells> shown;
    driver_.Then([&] {
      count = index.m_listVerses.GetItemCount();
      for (int row : c.rows) {
        shown.push_back({index.m_listVerses.GetItemText(row, 0).str(), index.m_listVerses.GetItemText(row, 1).str()});
      }
    });
    index.DoModal();
    const std::string db = CString(c.db).ToUtf8();
    EXPECT_EQ(count, c.count) << db;
    ASSERT_EQ(shown.size(), c.rows.size()) << db;
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(shown[i], Expected(db, c.rows[i])) << db << " row " << c.rows[i];
    }
  }
  // The long verse's words are longer than a cell: the cell holds 255.
  EXPECT_GT(VerseWords(CString(fixtures::VerseText("niv", fixtures::kLongVerse).c_str())).GetLength(), 255);
  EXPECT_EQ(Expected("niv", fixtures::kLongVerse).verse.size(), 255u);
  // Without ")" the location is empty and the words are the whole text;
  // a text that begins with ")" has an empty location too.
  EXPECT_EQ(Expected("short", fixtures::kNoLocationVerse).location, u"");
  EXPECT_EQ(Expected("short", fixtures::kNoLocationVerse).verse.substr(0, 12), u"no location:");
  EXPECT_EQ(Expected("short", fixtures::kParenthesisFirstVerse).location, u"");
}

TEST_F(IndexTest, ACellNeverOverrunsTheBufferItIsGiven) {
  CIndexDlg index;
  index.SetDBName(u"niv");
  std::vector<std::u16string> texts;
  std::vector<bool> guardsKept;
  driver_.Then([&] {
    for (int size : {1, 5, 300}) {
      std::vector<WCHAR> buffer(static_cast<size_t>(size) + 1, u'#');
      NMLVDISPINFO info{};
      info.hdr = NMHDR{index.m_listVerses.GetSafeHwnd(), static_cast<UINT_PTR>(IDC_VERSE_LIST), LVN_GETDISPINFO};
      info.item.mask = LVIF_TEXT;
      info.item.iItem = fixtures::kLongVerse;
      info.item.iSubItem = 1;
      info.item.pszText = buffer.data();
      info.item.cchTextMax = size;
      index.SendMessage(WM_NOTIFY, IDC_VERSE_LIST, reinterpret_cast<LPARAM>(&info));
      texts.emplace_back(buffer.data());
      guardsKept.push_back(buffer[static_cast<size_t>(size)] == u'#');
    }
  });
  index.DoModal();
  const std::u16string verse = Expected("niv", fixtures::kLongVerse).verse;
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"", verse.substr(0, 4), verse}));
  EXPECT_EQ(guardsKept, (std::vector<bool>{true, true, true}));
}

TEST_F(IndexTest, ATapOnEitherColumnShowsThatVerseAndATapOutsideTheRowsNothing) {
  struct Case {
    const char* where;
    const char16_t* db;
    std::function<POINT(CIndexDlg*)> tap;
    int verse;  // -1: the Index stays open
  };
  const Case cases[] = {
      {"location of row 3", u"niv", [](CIndexDlg* d) { return OnList(d, 20, Row(d, 3).CenterPoint().y); }, 3},
      {"verse of row 3", u"niv", [](CIndexDlg* d) { return OnList(d, 150, Row(d, 3).CenterPoint().y); }, 3},
      {"below the last row", u"alpha",
       [](CIndexDlg* d) { return OnList(d, 20, Row(d, fixtures::kAlphaCount - 1).bottom + 10); }, -1},
      {"the header", u"niv", [](CIndexDlg* d) { return OnList(d, 20, Row(d, 0).top - 4); }, -1},
      {"the title", u"niv", [](CIndexDlg*) { return POINT{100, 26 + 10}; }, -1},
  };
  for (const Case& c : cases) {
    Store([&](ReaderSettings& s) {
      s.m_strDBName = c.db;
      s.m_nVerseIndex = 7;
    });
    CReaderDlg dlg;
    bool indexOpen = false;
    driver_.Key(VK_DOWN)  // scrolled: the first line is no longer 0
        .Command(ID_BIBLE_INDEX)
        .TapWhere([&] { return OpenIndex() ? c.tap(OpenIndex()) : POINT{-1, -1}; })
        .Then([&] { indexOpen = OpenIndex() != nullptr; });
    dlg.DoModal();
    EXPECT_EQ(driver_.UnresolvedTaps(), 0) << c.where;
    EXPECT_EQ(indexOpen, c.verse < 0) << c.where;
    EXPECT_EQ(dlg.m_nVerseIndex, c.verse < 0 ? 7 : c.verse) << c.where;
    if (c.verse >= 0) {
      EXPECT_EQ(dlg.m_nFirstLine, 0) << c.where;
    }
  }
}

TEST_F(IndexTest, KeysHighlightEnterChoosesEscapeCancels) {
  struct Case {
    std::vector<UINT> keys;
    int verse;
    bool open;  // the Index still open after the keys
  };
  const Case cases[] = {
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_RETURN}, 1, false},
      {{VK_END, VK_RETURN}, fixtures::kNivCount - 1, false},
      {{VK_NEXT, VK_NEXT, VK_HOME, VK_RETURN}, 0, false},
      {{VK_RETURN}, 7, false},  // nothing highlighted: OK, nothing chosen
      {{VK_DOWN, VK_ESCAPE}, 7, false},
  };
  for (const Case& c : cases) {
    Store([](ReaderSettings& s) { s.m_nVerseIndex = 7; });
    CReaderDlg dlg;
    bool open = false;
    driver_.Command(ID_BIBLE_INDEX);
    for (UINT key : c.keys) driver_.Key(key);
    driver_.Then([&] { open = OpenIndex() != nullptr; });
    dlg.DoModal();
    EXPECT_EQ(dlg.m_nVerseIndex, c.verse) << c.keys.size();
    EXPECT_EQ(open, c.open) << c.keys.size();
  }
}

TEST_F(IndexTest, ScrolledToItsEndTheLastRowIsTheLastVerse) {
  Store([](ReaderSettings& s) { s.m_nVerseIndex = 7; });
  CReaderDlg dlg;
  driver_.Command(ID_BIBLE_INDEX)
      .Then([&] {
        // The thumb of the scroll bar dragged to the bottom.
        CIndexDlg* index = OpenIndex();
        CRect list;
        index->m_listVerses.GetWindowRect(&list);
        const int x = list.right - 7;
        driver_.PointerDown(x, list.top + 1 + 13 + 2).PointerMove(x, list.bottom + 50).PointerUp(x, list.bottom + 50);
        driver_.TapWhere([] {
          CIndexDlg* d = OpenIndex();
          return d ? OnList(d, 30, Row(d, fixtures::kNivCount - 1).CenterPoint().y) : POINT{-1, -1};
        });
      });
  dlg.DoModal();
  EXPECT_EQ(dlg.m_nVerseIndex, fixtures::kNivCount - 1);
}

TEST_F(IndexTest, CancelOrOkWithoutATapKeepTheVerseAndAnEmptyDatabaseListsNothing) {
  struct Case {
    const char* name;
    const char16_t* indexDb;  // what the Index is asked to list
    UINT end;
    INT_PTR result;
    int rows;
  };
  const Case cases[] = {
      {"Cancel after scrolling", u"niv", IDCANCEL, IDCANCEL, fixtures::kNivCount},
      {"OK without a tap", u"niv", IDOK, IDOK, fixtures::kNivCount},
      {"a file that is no database", u"0damaged", IDOK, IDOK, 0},
      {"a database that is not there", u"missing", IDOK, IDOK, 0},
      {"a name that is no database name", u"../niv", IDOK, IDOK, 0},
  };
  for (const Case& c : cases) {
    CIndexDlg index;
    index.SetDBName(c.indexDb);
    int rows = -1, headerPixels = 0;
    driver_.Key(VK_END).Then([&] {
      rows = index.m_listVerses.GetItemCount();
      // The headings show above the (empty) rows: dark text on the header.
      for (int y = 26; y < 42; ++y) {
        for (int x = 2; x < 200; ++x) headerPixels += (ClientPixel(x, y) & 0xFFFFFF) < RGB(90, 90, 90) ? 1 : 0;
      }
    }).Command(c.end);
    EXPECT_EQ(index.DoModal(), c.result) << c.name;
    EXPECT_EQ(index.m_nSelected, -1) << c.name;
    EXPECT_EQ(rows, c.rows) << c.name;
    EXPECT_GT(headerPixels, 10) << c.name;
  }
}

// The Location column starts 60 pixels wide, too narrow for most
// references; a double tap on its divider widens it to show every reference
// in view whole, and the Verse cells move over. Neither tap chooses a row.
TEST_F(IndexTest, ADoubleTapOnTheLocationDividerShowsTheReferencesWhole) {
  const std::vector<std::string> texts = fixtures::ReferencesTexts();
  CIndexDlg index;
  index.SetDBName(u"references");
  int firstWidth = -1, width = -1, widest = -1;
  bool open = false;
  driver_.Then([&] {
    firstWidth = index.m_listVerses.GetColumnWidth(0);
    const POINT divider = OnList(&index, 1 + firstWidth, Row(&index, 0).top - 9);
    driver_.Tap(divider.x, divider.y).Tap(divider.x, divider.y).Then([&] {
      width = index.m_listVerses.GetColumnWidth(0);
      open = OpenIndex() == &index;
      CClientDC dc(&index.m_listVerses);
      dc.SelectObject(index.m_listVerses.GetFont());
      const int top = index.m_listVerses.GetTopIndex();
      for (int row = top; row < static_cast<int>(texts.size()); ++row) {
        const CString location = VerseLocation(CString(texts[static_cast<size_t>(row)].c_str()));
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(location).cx));
      }
    }).Command(IDCANCEL);
  });
  EXPECT_EQ(index.DoModal(), IDCANCEL);
  EXPECT_EQ(firstWidth, 60);
  EXPECT_TRUE(open) << "a tap on the header closed the Index";
  EXPECT_GT(widest, 60 - 6) << "the references fit 60 pixels already";
  EXPECT_EQ(width, widest + 6);  // the text and the cell's padding
  EXPECT_EQ(index.m_nSelected, -1);
}

TEST_F(IndexTest, TheTitleIsPaintedAboveTheList) {
  CIndexDlg index;
  index.SetDBName(u"niv");
  int titlePixels = 0;
  CRect list;
  driver_.Then([&] {
    titlePixels = CountClientPixels(CRect(8, 0, 240, 23), kTitleColor);
    index.m_listVerses.GetWindowRect(&list);
    index.ScreenToClient(&list);
  });
  index.DoModal();
  EXPECT_GT(titlePixels, 30);
  // 0, 15, 137 by 140 dialog units: the list's frame lies on the title's
  // rule, across the whole screen.
  EXPECT_EQ(list, CRect(0, kTitleBarHeight, 240, 252));
}

TEST_F(IndexTest, AVerseBeyondTheMainWindowsDatabaseIsNotTaken) {
  // The main window's copy of "niv" is older and shorter than the file the
  // Index reads now.
  Store([](ReaderSettings& s) { s.m_nVerseIndex = 3; });
  CReaderDlg dlg;
  driver_.Then([&] { dlg.m_db.Open(DatabasePath(u"alpha")); })
      .Command(ID_BIBLE_INDEX)
      .Key(VK_END)
      .Key(VK_RETURN);
  dlg.DoModal();
  EXPECT_EQ(dlg.m_nVerseIndex, 3);
}

}  // namespace
