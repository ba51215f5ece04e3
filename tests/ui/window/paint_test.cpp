// Damage and painting: one pass when idle, only damaged windows, parents
// before children, never from inside an input handler, erase on request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx.h"
#include "platform/backend/test_driver.h"

namespace {

std::vector<std::string> g_log;

class CLoggingWnd : public CWnd {
 public:
  explicit CLoggingWnd(std::string name, COLORREF fill) : name_(std::move(name)), fill_(fill) {}
  RECT lastPaint{};
  BOOL lastErase = FALSE;
  int paints = 0;

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    lastPaint = dc.m_ps.rcPaint;
    lastErase = dc.m_ps.fErase;
    ++paints;
    g_log.push_back("paint " + name_);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, fill_);
  }
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
    g_log.push_back("erase " + name_);
    return CWnd::OnEraseBkgnd(pDC);
  }
  afx_msg void OnLButtonDown(UINT, CPoint) {
    Invalidate(FALSE);
    g_log.push_back("tap " + name_ + " paints " + std::to_string(paints));
  }
  DECLARE_MESSAGE_MAP()

 private:
  std::string name_;
  COLORREF fill_;
};

BEGIN_MESSAGE_MAP(CLoggingWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

constexpr COLORREF kParentFill = RGB(10, 20, 30);
constexpr COLORREF kChildAFill = RGB(200, 0, 0);
constexpr COLORREF kChildBFill = RGB(0, 0, 200);

class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    ASSERT_TRUE(parent.Create(nullptr, u"Parent", WS_POPUP | WS_VISIBLE, RECT{0, 26, 240, 294}, nullptr, 0));
    ASSERT_TRUE(a.Create(nullptr, u"A", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 60}, &parent, 1));
    ASSERT_TRUE(b.Create(nullptr, u"B", WS_CHILD | WS_VISIBLE, RECT{100, 10, 150, 60}, &parent, 2));
    SetActiveWindow(parent.m_hWnd);
    driver.RunUntilIdle();
    g_log.clear();
  }
  std::uint32_t ScreenPixel(int x, int y) const { return driver.Pixel(x, y); }

  qm::TestDriver driver;
  CLoggingWnd parent{"parent", kParentFill};
  CLoggingWnd a{"a", kChildAFill};
  CLoggingWnd b{"b", kChildBFill};
};

TEST_F(PaintTest, FirstPassPaintsParentThenChildrenOnScreen) {
  // SetUp ran one pass already; a new window tree starts fully damaged.
  g_log.clear();
  parent.Invalidate(TRUE);
  driver.RunUntilIdle();
  EXPECT_EQ(g_log, (std::vector<std::string>{"erase parent", "paint parent", "erase a", "paint a",
                                             "erase b", "paint b"}));
  EXPECT_EQ(ScreenPixel(5, 30), qm::PixelFromColor(kParentFill));
  EXPECT_EQ(ScreenPixel(20, 40), qm::PixelFromColor(kChildAFill));
  EXPECT_EQ(ScreenPixel(120, 40), qm::PixelFromColor(kChildBFill));
}

TEST_F(PaintTest, OnlyDamagedWindowsArePaintedOncePerPassWithMergedDamage) {
  a.InvalidateRect(CRect(0, 0, 10, 10), FALSE);
  a.InvalidateRect(CRect(20, 30, 40, 45), FALSE);
  EXPECT_TRUE(g_log.empty());  // nothing paints until the loop is idle
  driver.RunUntilIdle();
  EXPECT_EQ(g_log, (std::vector<std::string>{"paint a"}));
  EXPECT_EQ(CRect(a.lastPaint), CRect(0, 0, 40, 45));
  EXPECT_FALSE(a.lastErase);
}

TEST_F(PaintTest, EraseIsSentOnlyWhenAsked) {
  struct Case {
    BOOL erase;
    std::vector<std::string> log;
  };
  const Case cases[] = {{FALSE, {"paint b"}}, {TRUE, {"erase b", "paint b"}}};
  for (const Case& c : cases) {
    g_log.clear();
    b.Invalidate(c.erase);
    driver.RunUntilIdle();
    EXPECT_EQ(g_log, c.log) << c.erase;
  }
}

TEST_F(PaintTest, ParentPaintRepaintsTheChildrenItCovers) {
  parent.InvalidateRect(CRect(0, 0, 30, 30), FALSE);  // overlaps a, not b
  driver.RunUntilIdle();
  EXPECT_EQ(g_log, (std::vector<std::string>{"paint parent", "erase a", "paint a"}));
  EXPECT_EQ(CRect(a.lastPaint), CRect(0, 0, 20, 20));
  EXPECT_EQ(ScreenPixel(15, 26 + 15), qm::PixelFromColor(kChildAFill));
}

TEST_F(PaintTest, InputHandlersNeverPaint) {
  driver.Tap(20, 26 + 20).Then([&] { g_log.push_back("after tap"); });
  driver.RunUntilIdle();
  // The handler saw no paint of its own damage; the paint came before the
  // next step.
  EXPECT_EQ(g_log, (std::vector<std::string>{"tap a paints 1", "paint a", "after tap"}));
}

TEST_F(PaintTest, HiddenAndDestroyedWindowsUncoverWhatLiesBelow) {
  b.ShowWindow(SW_HIDE);
  driver.RunUntilIdle();
  EXPECT_EQ(g_log, (std::vector<std::string>{"erase parent", "paint parent"}));
  EXPECT_EQ(CRect(parent.lastPaint), CRect(100, 10, 150, 60));
  EXPECT_EQ(ScreenPixel(120, 40), qm::PixelFromColor(kParentFill));
}

// A top-level window's text is its caption in the navigation bar, not in
// its client area: changing it repaints the bar alone. A child's text is
// its own to show, so the child repaints.
TEST_F(PaintTest, NewTextRepaintsOnlyWhereTheTextIsShown) {
  struct Case {
    CLoggingWnd* window;
    std::vector<std::string> log;
    bool captionChanges;
  };
  const Case cases[] = {{&parent, {}, true}, {&a, {"erase a", "paint a"}, false}};
  const auto navBar = [&] {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 26; ++y) {
      for (int x = 0; x < 240; ++x) pixels.push_back(ScreenPixel(x, y));
    }
    return pixels;
  };
  for (const Case& c : cases) {
    const auto before = navBar();
    g_log.clear();
    c.window->SetWindowText(u"A new caption, longer");
    driver.RunUntilIdle();
    EXPECT_EQ(g_log, c.log);
    EXPECT_EQ(navBar() != before, c.captionChanges);
  }
}

// Damage recorded while a window paints (after BeginPaint) is new damage:
// it is painted in a following pass, not lost, and the loop does not sleep
// on it.
class CSelfInvalidatingWnd : public CWnd {
 public:
  std::vector<CRect> paints;

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    paints.emplace_back(dc.m_ps.rcPaint);
    if (paints.size() == 1) InvalidateRect(CRect(5, 5, 15, 15), FALSE);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfInvalidatingWnd, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(PaintDamage, DamageFromInsideAPaintIsPaintedNext) {
  qm::TestDriver driver;
  CSelfInvalidatingWnd w;
  ASSERT_TRUE(w.Create(nullptr, u"Self", WS_POPUP | WS_VISIBLE, RECT{0, 26, 240, 294}, nullptr, 0));
  driver.RunUntilIdle();
  EXPECT_EQ(w.paints, (std::vector<CRect>{CRect(0, 0, 240, 268), CRect(5, 5, 15, 15)}));
}

}  // namespace
