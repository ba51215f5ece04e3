// The list view: owner data asked only for the cells in view, report and
// list modes, taps and Enter with the row and column, keys, drags, scroll
// bars, the wheel, redrawing switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/afx.h"
#include "platform/backend/test_driver.h"
#include "platform/ui/window/theme.h"

namespace {

constexpr UINT kReportDialog = 9401;
constexpr UINT kListDialog = 9402;
constexpr int kListId = 1010;
constexpr int kColumn0 = 60;
constexpr int kColumn1 = 240;

constexpr qm::DialogItemTemplate kReportItems[] = {
    {qm::kListViewClass, nullptr, kListId, 0, 15, 140, 140,
     LVS_REPORT | LVS_OWNERDATA | WS_BORDER | WS_TABSTOP},
};
constexpr qm::DialogItemTemplate kListItems[] = {
    {qm::kListViewClass, nullptr, kListId, 0, 30, 138, 123,
     LVS_LIST | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP},
};
constexpr qm::DialogTemplate kReport{WS_POPUP | DS_SETFONT, 0, 0, 0, 140, 166, u"Report", 8,
                                     u"System", kReportItems};
constexpr qm::DialogTemplate kList{WS_POPUP | DS_SETFONT, 0, 0, 0, 139, 153, u"List", 8,
                                   u"System", kListItems};

const bool kRegistered = [] {
  qm::RegisterResourceObject(RT_DIALOG, kReportDialog, kReport);
  qm::RegisterResourceObject(RT_DIALOG, kListDialog, kList);
  return true;
}();

// A header notification as the parent saw it: the code, the column and
// the width it carried.
struct HeaderNote {
  UINT code;
  int column;
  int width;
  bool operator==(const HeaderNote&) const = default;
};

struct Activation {
  UINT code;
  int item;
  int subItem;
  bool operator==(const Activation&) const = default;
};

// A dialog holding one list view, recording what the list tells it.
class CListDlg : public CDialog {
 public:
  explicit CListDlg(UINT id, int rows = 0) : CDialog(id), rows_(rows) {}
  CListCtrl m_list;
  std::vector<Activation> activations;
  std::vector<std::pair<int, int>> asked;  // (row, column) of LVN_GETDISPINFO
  std::vector<WORD> keys;
  std::vector<HeaderNote> header;  // HDN_* and LVN_COLUMNCLICK (width -1)
  bool longTexts = false;  // cells far wider than their columns
  UINT refuse = 0;         // a header notification answered TRUE

  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kListId, m_list); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (m_list.GetStyle() & LVS_OWNERDATA) {
      m_list.InsertColumn(0, u"Location", LVCFMT_LEFT, kColumn0);
      m_list.InsertColumn(1, u"Verse", LVCFMT_LEFT, kColumn1);
      m_list.SetItemCount(rows_);
    }
    return TRUE;
  }
  // The list view's client rectangle on the screen.
  CRect ScreenRect() const {
    CRect r;
    m_list.GetWindowRect(&r);
    return r;
  }
  // The screen point of a client point of the list.
  POINT At(int x, int y) const { return POINT{ScreenRect().left + x, ScreenRect().top + y}; }
  CRect Row(int item) const {
    CRect r;
    m_list.GetItemRect(item, &r, LVIR_BOUNDS);
    return r;
  }

 protected:
  afx_msg void OnGetDispInfo(NMHDR* header, LRESULT* result) {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    asked.emplace_back(info->item.iItem, info->item.iSubItem);
    std::string text = "r" + std::to_string(info->item.iItem) + "c" + std::to_string(info->item.iSubItem);
    for (int i = 0; longTexts && i < 60; ++i) text += " word";
    CString wide = CString::FromUtf8(text);
    const int n = std::min(wide.GetLength(), info->item.cchTextMax - 1);
    std::copy(wide.GetString(), wide.GetString() + n, info->item.pszText);
    info->item.pszText[n] = 0;
    *result = 0;
  }
  afx_msg void OnClick(NMHDR* header, LRESULT*) { Record(header); }
  afx_msg void OnReturn(NMHDR* header, LRESULT*) { Record(header); }
  afx_msg void OnKeyDownList(NMHDR* header, LRESULT*) {
    keys.push_back(reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey);
  }
  afx_msg void OnHeader(NMHDR* hdr, LRESULT* result) {
    const auto* h = reinterpret_cast<NMHEADER*>(hdr);
    EXPECT_EQ(hdr->hwndFrom, m_list.m_hWnd);
    EXPECT_EQ(static_cast<int>(hdr->idFrom), kListId);
    header.push_back({hdr->code, h->iItem, h->pitem ? h->pitem->cxy : -2});
    *result = hdr->code == refuse ? TRUE : FALSE;
  }
  afx_msg void OnColumnClick(NMHDR* hdr, LRESULT*) {
    header.push_back({hdr->code, reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem, -1});
  }
  DECLARE_MESSAGE_MAP()

 private:
  void Record(NMHDR* header) {
    auto* a = reinterpret_cast<NMITEMACTIVATE*>(header);
    activations.push_back({header->code, a->iItem, a->iSubItem});
  }
  int rows_;
};

BEGIN_MESSAGE_MAP(CListDlg, CDialog)
  ON_NOTIFY(LVN_GETDISPINFO, kListId, OnGetDispInfo)
  ON_NOTIFY(NM_CLICK, kListId, OnClick)
  ON_NOTIFY(NM_RETURN, kListId, OnReturn)
  ON_NOTIFY(LVN_KEYDOWN, kListId, OnKeyDownList)
  ON_NOTIFY(HDN_BEGINTRACK, kListId, OnHeader)
  ON_NOTIFY(HDN_ITEMCHANGING, kListId, OnHeader)
  ON_NOTIFY(HDN_ITEMCHANGED, kListId, OnHeader)
  ON_NOTIFY(HDN_ENDTRACK, kListId, OnHeader)
  ON_NOTIFY(HDN_DIVIDERDBLCLICK, kListId, OnHeader)
  ON_NOTIFY(LVN_COLUMNCLICK, kListId, OnColumnClick)
END_MESSAGE_MAP()

TEST(ListView, OwnerDataAsksOnlyForTheCellsInView) {
  // The same view asks for the same cells whatever the row count.
  std::vector<std::set<std::pair<int, int>>> askedPerCount;
  for (int rows : {40, 31102, 10000000}) {
    qm::TestDriver driver;
    CListDlg dlg(kReportDialog, rows);
    int perPage = 0;
    driver.Then([&] {
      perPage = dlg.m_list.GetCountPerPage();
      dlg.asked.clear();
      dlg.m_list.Invalidate();
    }).Then([] {});
    dlg.DoModal();
    ASSERT_GT(perPage, 5) << rows;
    std::set<std::pair<int, int>> cells(dlg.asked.begin(), dlg.asked.end());
    EXPECT_EQ(cells.size(), dlg.asked.size()) << "each cell once per paint, " << rows;
    for (const auto& [row, column] : cells) {
      EXPECT_LE(row, perPage) << rows;  // the rows in view, the last one partly
      EXPECT_TRUE(column == 0 || column == 1) << rows;
    }
    askedPerCount.push_back(cells);
  }
  EXPECT_EQ(askedPerCount[0], askedPerCount[1]);
  EXPECT_EQ(askedPerCount[1], askedPerCount[2]);
}


// The text pixels (dark) of a screen column x over the rows y0..y1.
int DarkPixels(const qm::TestDriver& driver, int x, int y0, int y1) {
  int dark = 0;
  for (int y = y0; y < y1; ++y) {
    const std::uint32_t p = driver.Pixel(x, y);
    if (((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128) ++dark;
  }
  return dark;
}

TEST(ListView, ACellIsCutWithAnEllipsisAtItsColumnsEdge) {
  qm::TestDriver driver;
  CListDlg dlg(kReportDialog, 20);
  dlg.longTexts = true;
  int beforeEdge = 0, atEdge = 0;
  driver.Then([&] {
    const CRect row = dlg.Row(2);
    const POINT top = dlg.At(0, row.top);
    const int edge = dlg.ScreenRect().left + row.left + kColumn0;
    // The last few pixels before the edge hold the dots; the edge itself and
    // the padding after it hold none of column 0's text.
    for (int x = edge - 14; x < edge - 2; ++x) beforeEdge += DarkPixels(driver, x, top.y, top.y + row.Height());
    for (int x = edge - 1; x < edge + 3; ++x) atEdge += DarkPixels(driver, x, top.y, top.y + row.Height());
  });
  dlg.DoModal();
  EXPECT_GT(beforeEdge, 0);
  EXPECT_EQ(atEdge, 0);
}

TEST(ListView, TapsSendTheRowAndColumnAndMinusOneOutsideTheRows) {
  struct Case {
    const char* where;
    int rows;
    std::function<POINT(const CListDlg&)> point;
    std::vector<Activation> expected;
  };
  const Case cases[] = {
      {"location cell of row 1", 20, [](const CListDlg& d) { return d.At(10, d.Row(1).CenterPoint().y); },
       {{NM_CLICK, 1, 0}}},
      {"verse cell of row 1", 20, [](const CListDlg& d) { return d.At(kColumn0 + 30, d.Row(1).CenterPoint().y); },
       {{NM_CLICK, 1, 1}}},
      {"below the last of 3 rows", 3, [](const CListDlg& d) { return d.At(10, d.Row(2).bottom + 20); },
       {{NM_CLICK, -1, -1}}},
      {"the header (a heading: no row)", 20, [](const CListDlg& d) { return d.At(10, d.Row(0).top - 5); }, {}},
      {"an empty list", 0, [](const CListDlg& d) { return d.At(10, 60); }, {{NM_CLICK, -1, -1}}},
      {"the vertical scroll bar", 200,
       [](const CListDlg& d) { return d.At(d.ScreenRect().Width() - 6, d.ScreenRect().Height() / 2); }, {}},
  };
  for (const Case& c : cases) {
    qm::TestDriver driver;
    CListDlg dlg(kReportDialog, c.rows);
    driver.TapWhere([&] { return c.point(dlg); });
    dlg.DoModal();
    EXPECT_EQ(dlg.activations, c.expected) << c.where;
  }
}

// ---- the header: its dividers resize and fit the columns

// A point of the header, 9 pixels above the top row; x in the list's client
// coordinates (inside its one-pixel border the header starts at 1).
POINT HeaderPoint(const CListDlg& d, int x) { return d.At(x, d.Row(d.m_list.GetTopIndex()).top - 9); }
// Column 0's divider: its right edge, 60 pixels in from the border.
constexpr int kDivider0 = 1 + kColumn0;

int WidthOfText(HFONT font, const std::u16string& text) {
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  DeleteDC(dc);
  return size.cx;
}

// The width that shows the widest location cell ("r<row>c0") among the
// rows in view whole, the last one partly in view included: the text and
// the cell's padding, 4 pixels on the left and 2 on the right.
int FitOfLocationsInView(const CListDlg& d) {
  const HFONT font = static_cast<HFONT>(d.m_list.GetFont()->GetSafeHandle());
  const int top = d.m_list.GetTopIndex();
  const int end = std::min(d.m_list.GetItemCount(), top + d.m_list.GetCountPerPage() + 1);
  int widest = 0;
  for (int row = top; row < end; ++row) {
    widest = std::max(widest, WidthOfText(font, CString::FromUtf8("r" + std::to_string(row) + "c0").str()));
  }
  return widest + 6;
}

TEST(ListView, ADividerDraggedResizesItsColumnAndTellsTheParent) {
  struct Case {
    const char* name;
    UINT refuse;
    std::vector<int> xs;  // press, moves, release (client x)
    int width;
    std::vector<HeaderNote> notes;
  };
  const Case cases[] = {
      {"dragged right by 40", 0, {kDivider0, kDivider0 + 20, kDivider0 + 40, kDivider0 + 40}, 100,
       {{HDN_BEGINTRACK, 0, 60}, {HDN_ITEMCHANGING, 0, 80}, {HDN_ITEMCHANGED, 0, 80},
        {HDN_ITEMCHANGING, 0, 100}, {HDN_ITEMCHANGED, 0, 100}, {HDN_ENDTRACK, 0, 100}}},
      {"taken 4 pixels right of it, dragged past the column's left edge", 0,
       {kDivider0 + 4, kDivider0 - 21, 1, 1}, 0,
       {{HDN_BEGINTRACK, 0, 60}, {HDN_ITEMCHANGING, 0, 35}, {HDN_ITEMCHANGED, 0, 35},
        {HDN_ITEMCHANGING, 0, 0}, {HDN_ITEMCHANGED, 0, 0}, {HDN_ENDTRACK, 0, 0}}},
      {"the parent keeps the width at the start", HDN_BEGINTRACK, {kDivider0, kDivider0 + 40, kDivider0 + 40},
       60, {{HDN_BEGINTRACK, 0, 60}}},
      {"the parent refuses each width", HDN_ITEMCHANGING, {kDivider0, kDivider0 + 40, kDivider0 + 40}, 60,
       {{HDN_BEGINTRACK, 0, 60}, {HDN_ITEMCHANGING, 0, 100}, {HDN_ENDTRACK, 0, 60}}},
      {"8 pixels from the divider is the heading", 0, {kDivider0 - 8, kDivider0 - 8}, 60,
       {{LVN_COLUMNCLICK, 0, -1}}},
      {"the second heading", 0, {kDivider0 + 30, kDivider0 + 30}, 60, {{LVN_COLUMNCLICK, 1, -1}}},
      {"a heading pressed and let go on the other one", 0, {kDivider0 + 30, 20}, 60, {}},
  };
  for (const Case& c : cases) {
    qm::TestDriver driver;
    CListDlg dlg(kReportDialog, 20);
    dlg.refuse = c.refuse;
    int width = -1;
    driver.Then([&] {
      for (size_t i = 0; i < c.xs.size(); ++i) {
        const POINT p = HeaderPoint(dlg, c.xs[i]);
        if (i == 0) {
          driver.PointerDown(p.x, p.y);
        } else if (i + 1 < c.xs.size()) {
          driver.PointerMove(p.x, p.y);
        } else {
          driver.PointerUp(p.x, p.y);
        }
      }
      driver.Then([&] { width = dlg.m_list.GetColumnWidth(0); });
    });
    dlg.DoModal();
    EXPECT_EQ(width, c.width) << c.name;
    EXPECT_EQ(dlg.header, c.notes) << c.name;
    EXPECT_TRUE(dlg.activations.empty()) << "the header is not a row, " << c.name;
  }
}

// A double tap on a divider fits the column to the widest of its cells in
// view, wherever the list is scrolled; the next column's cells follow.
TEST(ListView, ADividerDoubleTappedFitsItsColumnToTheWidestCellInView) {
  struct Case {
    const char* name;
    int scrollRows;  // the list scrolled down this many rows first
    int waitMs;      // between the two taps
    bool fits;
  };
  const Case cases[] = {
      {"at the top", 0, 0, true},
      {"scrolled to row 1000", 1000, 100, true},
      {"taps 600 ms apart", 0, 600, false},
  };
  for (const Case& c : cases) {
    qm::TestDriver driver;
    CListDlg dlg(kReportDialog, 2000);
    int fit = -1, width = -1, top = -1;
    int verseInk = 0;
    driver.Then([&] {
      dlg.m_list.Scroll(CSize(0, c.scrollRows * dlg.Row(0).Height()));
      top = dlg.m_list.GetTopIndex();
      fit = FitOfLocationsInView(dlg);
      const POINT p = HeaderPoint(dlg, kDivider0);
      driver.Tap(p.x, p.y).Wait(c.waitMs).Tap(p.x, p.y).Then([&] {
        width = dlg.m_list.GetColumnWidth(0);
        // The verse cell starts at the new edge: its text right after it.
        const CRect row = dlg.Row(top);
        const POINT at = dlg.At(1 + width + 4, row.top);
        for (int x = at.x; x < at.x + 8; ++x) verseInk += DarkPixels(driver, x, at.y, at.y + row.Height());
        // A tap just inside the widened column is a tap on the location.
        const POINT inside = dlg.At(width - 2, row.CenterPoint().y);
        driver.Tap(inside.x, inside.y);
      });
    });
    dlg.DoModal();
    EXPECT_EQ(top, c.scrollRows) << c.name;
    ASSERT_GT(fit, kColumn0 / 2) << c.name;
    EXPECT_EQ(width, c.fits ? fit : kColumn0) << c.name;
    EXPECT_GT(verseInk, 0) << c.name;
    ASSERT_FALSE(dlg.activations.empty()) << c.name;
    EXPECT_EQ(dlg.activations.back(), (Activation{NM_CLICK, top, 0})) << c.name;
    const bool told = std::find(dlg.header.begin(), dlg.header.end(),
                                HeaderNote{HDN_DIVIDERDBLCLICK, 0, kColumn0}) != dlg.header.end();
    EXPECT_EQ(told, c.fits) << c.name;
    if (c.fits) {
      ASSERT_GE(dlg.header.size(), 2u);
      EXPECT_EQ(dlg.header.back(), (HeaderNote{HDN_ITEMCHANGED, 0, fit})) << c.name;
    }
  }
}

// The program fits a column as the double tap does, and is not told.
TEST(ListView, AutosizeByTheProgramFitsTheCellsOrTheHeadingAndTellsNothing) {
  qm::TestDriver driver;
  CListDlg dlg(kReportDialog, 30);
  int fit = -1, cells = -1, withHeading = -1, emptyCells = -1, heading = -1;
  driver.Then([&] {
    const HFONT font = static_cast<HFONT>(dlg.m_list.GetFont()->GetSafeHandle());
    heading = WidthOfText(font, u"Location") + 6;
    fit = FitOfLocationsInView(dlg);
    EXPECT_TRUE(dlg.m_list.SetColumnWidth(0, LVSCW_AUTOSIZE));
    cells = dlg.m_list.GetColumnWidth(0);
    EXPECT_TRUE(dlg.m_list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER));
    withHeading = dlg.m_list.GetColumnWidth(0);
    dlg.m_list.SetItemCount(0);  // no row in view: the heading
    EXPECT_TRUE(dlg.m_list.SetColumnWidth(0, LVSCW_AUTOSIZE));
    emptyCells = dlg.m_list.GetColumnWidth(0);
    EXPECT_FALSE(dlg.m_list.SetColumnWidth(5, LVSCW_AUTOSIZE));
  });
  dlg.DoModal();
  ASSERT_LT(fit, heading) << "the cells are narrower than \"Location\"";
  EXPECT_EQ(cells, fit);
  EXPECT_EQ(withHeading, heading);
  EXPECT_EQ(emptyCells, heading);
  EXPECT_TRUE(dlg.header.empty());
}

TEST(ListView, KeysMoveTheHighlightAndEnterChoosesIt) {
  qm::TestDriver driver;
  CListDlg dlg(kReportDialog, 1000);
  struct Seen {
    int highlighted, top, lowest;  // the lowest row in view, by hit test
  };
  std::vector<Seen> seen;
  auto look = [&] {
    CRect client;
    dlg.m_list.GetClientRect(&client);
    LVHITTESTINFO hit{};
    for (hit.pt = POINT{5, client.bottom - 1}; hit.pt.y > 0; --hit.pt.y) {
      if (dlg.m_list.SubItemHitTest(&hit) >= 0) break;
    }
    seen.push_back({dlg.m_list.GetNextItem(-1, LVNI_SELECTED), dlg.m_list.GetTopIndex(), hit.iItem});
  };
  int perPage = 0;
  driver.Then([&] {
    perPage = dlg.m_list.GetCountPerPage();
    look();
  });
  for (UINT key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_RETURN, VK_END, VK_HOME, VK_NEXT}) driver.Key(key).Then(look);
  driver.Key(VK_ESCAPE).Then([&] { ADD_FAILURE() << "Escape did not end the dialog"; });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(seen.size(), 9u);
  EXPECT_EQ(seen[0].highlighted, -1) << "no row is highlighted at first";
  EXPECT_EQ(seen[1].highlighted, 0);
  EXPECT_EQ(seen[3].highlighted, 2);
  EXPECT_EQ(seen[4].highlighted, 1);
  EXPECT_EQ(seen[6].highlighted, 999);
  EXPECT_EQ(seen[6].lowest, 999) << "End scrolls the last row into view";
  EXPECT_GE(seen[6].top, 1000 - perPage - 1);
  EXPECT_EQ(seen[7].highlighted, 0);
  EXPECT_EQ(seen[7].top, 0);
  EXPECT_EQ(seen[8].highlighted, perPage);
  EXPECT_EQ(seen[8].lowest, perPage) << "Page Down scrolls the new highlight into view";
  EXPECT_EQ(dlg.activations, (std::vector<Activation>{{NM_RETURN, 1, 0}}));
  // Escape is the dialog's: it cancels before the list sees it.
  EXPECT_EQ(dlg.keys, (std::vector<WORD>{VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_RETURN, VK_END, VK_HOME,
                                         VK_NEXT}));
}

TEST(ListView, EnterWithoutAHighlightIsTheDialogs) {
  qm::TestDriver driver;
  CListDlg dlg(kReportDialog, 10);
  driver.Key(VK_RETURN).Then([] { ADD_FAILURE() << "Enter did not reach the dialog"; });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.activations.empty());
}

TEST(ListView, TheRowsFollowADragOfTheStylusAndADragIsNoTap) {
  qm::TestDriver driver;
  CListDlg dlg(kReportDialog, 1000);
  int rowHeight = 0, topAfterDrag = -1;
  POINT start{};
  driver.Then([&] {
    rowHeight = dlg.Row(0).Height();
    start = dlg.At(100, dlg.Row(10).top + 2);
  });
  // Up by ten rows and a little, in steps, then back down by two rows. The
  // steps are queued once the rows' places are known.
  driver.Then([&] {
    POINT p = start;
    driver.PointerDown(p.x, p.y);
    for (int i = 1; i <= 10; ++i) driver.PointerMove(p.x, p.y - i * rowHeight - 3);
    driver.PointerMove(p.x, p.y - 8 * rowHeight - 3);
    driver.PointerUp(p.x, p.y - 8 * rowHeight - 3);
    driver.Then([&] { topAfterDrag = dlg.m_list.GetTopIndex(); });
  });
  dlg.DoModal();
  EXPECT_EQ(topAfterDrag, 8);
  EXPECT_TRUE(dlg.activations.empty()) << "a drag chooses nothing";
}


TEST(ListView, TheScrollBarScrollsByArrowTrackAndDraggedThumb) {
  qm::TestDriver driver;
  CListDlg dlg(kReportDialog, 1000);
  std::vector<int> tops;
  int rowHeight = 0, perPage = 0;
  CRect bar;  // the vertical bar, screen coordinates
  driver.Then([&] {
    rowHeight = dlg.Row(0).Height();
    perPage = dlg.m_list.GetCountPerPage();
    CRect client;
    dlg.m_list.GetClientRect(&client);
    const CRect list = dlg.ScreenRect();
    // Inside the one-pixel border, above the horizontal bar.
    bar = CRect(list.right - 1 - 13, list.top + 1, list.right - 1, list.bottom - 1 - 13);
    const int x = bar.CenterPoint().x;
    driver.Tap(x, bar.bottom - 4);                                 // the down arrow: one row
    driver.Then([&] { tops.push_back(dlg.m_list.GetTopIndex()); });
    driver.Tap(x, bar.bottom - 20);                                // the track below the thumb: a page
    driver.Then([&] { tops.push_back(dlg.m_list.GetTopIndex()); });
    // The thumb, from just below the up arrow, dragged to the bottom.
    driver.PointerDown(x, bar.top + 13 + 2).PointerMove(x, bar.top + 60).PointerMove(x, bar.bottom + 40);
    driver.PointerUp(x, bar.bottom + 40);
    driver.Then([&] { tops.push_back(dlg.m_list.GetTopIndex()); });
    driver.Tap(x, bar.top + 4);                                    // the up arrow: one row back
    driver.Then([&] { tops.push_back(dlg.m_list.GetTopIndex()); });
  });
  dlg.DoModal();
  ASSERT_EQ(tops.size(), 4u);
  EXPECT_EQ(tops[0], 1);
  EXPECT_GE(tops[1], perPage - 1);
  EXPECT_LE(tops[1], perPage + 1);
  EXPECT_GE(tops[2], 1000 - perPage - 1) << "the thumb at the bottom shows the last rows";
  EXPECT_EQ(tops[3], tops[2] - 1);
  EXPECT_TRUE(dlg.activations.empty()) << "the bar is not a row";
}

TEST(ListView, TheWheelScrollsTheListUnderThePointerAndElsewhereMovesTheHighlight) {
  qm::TestDriver driver;
  CListDlg dlg(kReportDialog, 1000);
  std::vector<std::pair<int, int>> seen;  // top row, highlighted row
  auto look = [&] { seen.emplace_back(dlg.m_list.GetTopIndex(), dlg.m_list.GetNextItem(-1, LVNI_SELECTED)); };
  driver.Then([&] {
    const POINT over = dlg.At(50, 80);
    driver.Wheel(over.x, over.y, -2).Then(look);   // towards the user: down six rows
    driver.Wheel(over.x, over.y, 1).Then(look);    // back up three
    // Over the dialog above the list, the wheel is the rocker: the focused
    // list moves its highlight.
    driver.Wheel(120, 26 + 10, -2).Then(look);
  });
  dlg.DoModal();
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{6, -1}, {3, -1}, {0, 1}}));
}

TEST(ListView, ListModeKeepsItemsOneALine) {
  qm::TestDriver driver;
  CListDlg dlg(kListDialog);
  int countAfterInsert = 0, countAfterDelete = -1;
  std::vector<std::u16string> texts;
  driver.Then([&] {
    dlg.m_list.SetExtendedStyle(dlg.m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    for (int i = 0; i < 30; ++i) {
      dlg.m_list.InsertItem(i, CString::FromUtf8("hit " + std::to_string(i)));
    }
    dlg.m_list.InsertItem(0, u"first");
    countAfterInsert = dlg.m_list.GetItemCount();
    for (int i : {0, 1, 30}) texts.push_back(dlg.m_list.GetItemText(i, 0).str());
  });
  // A tap on the third line, far right on it: the item of that line.
  driver.TapWhere([&] { return dlg.At(dlg.ScreenRect().Width() - 25, dlg.Row(2).CenterPoint().y); });
  driver.Then([&] {
    dlg.m_list.DeleteAllItems();
    countAfterDelete = dlg.m_list.GetItemCount();
  });
  dlg.DoModal();
  EXPECT_EQ(countAfterInsert, 31);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"first", u"hit 0", u"hit 29"}));
  EXPECT_EQ(dlg.activations, (std::vector<Activation>{{NM_CLICK, 2, 0}}));
  EXPECT_EQ(countAfterDelete, 0);
  EXPECT_EQ(dlg.m_list.GetSafeHwnd(), nullptr);
}

TEST(ListView, WithRedrawingOffChangesDamageNothingUntilItIsOnAgain) {
  qm::TestDriver driver;
  CListDlg dlg(kListDialog);
  BOOL damagedWhileOff = TRUE, damagedAfter = FALSE;
  DWORD extended = 0;
  driver.Then([&] {
    dlg.m_list.SendMessage(WM_SETREDRAW, FALSE);
    for (int i = 0; i < 100; ++i) dlg.m_list.InsertItem(i, u"row");
    dlg.m_list.DeleteAllItems();
    dlg.m_list.InsertItem(0, u"NOT FOUND!");
    damagedWhileOff = GetUpdateRect(dlg.m_list.GetSafeHwnd(), nullptr, FALSE);
    dlg.m_list.SendMessage(WM_SETREDRAW, TRUE);
    damagedAfter = GetUpdateRect(dlg.m_list.GetSafeHwnd(), nullptr, FALSE);
    dlg.m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    extended = dlg.m_list.GetExtendedStyle();
  });
  dlg.DoModal();
  EXPECT_FALSE(damagedWhileOff);
  EXPECT_TRUE(damagedAfter);
  EXPECT_EQ(extended, LVS_EX_FULLROWSELECT);
}

}  // namespace
