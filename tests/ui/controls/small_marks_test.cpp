// The small marks of the controls (a check box's tick, a combo box's arrow,
// a scroll bar's arrows) are drawn at the device's resolution: at scales 3
// and 5 each keeps the outline and the weight it has at 1, rather than
// being the mark at 1 enlarged in blocks or thickened.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/window/theme.h"
#include "tests/ui/controls/controls_dialog.h"

using namespace controls_test;

namespace {

// Which device pixels of a screen rectangle are in the mark's colour.
struct Ink {
  int width = 0, height = 0, scale = 1;
  std::vector<bool> at;
  int Count() const { return static_cast<int>(std::count(at.begin(), at.end(), true)); }
  bool At(int x, int y) const { return at[static_cast<size_t>(y) * width + x]; }
};

struct Mark {
  const char* name;
  std::function<void(CControlsDlg&)> setup;
  std::function<RECT()> where;  // screen pixels holding the mark and nothing else in its colour
};

Ink InkOf(const Mark& mark, int scale) {
  qm::TestDriver driver(scale);
  CControlsDlg dlg;
  Ink ink;
  driver.Then([&] { mark.setup(dlg); }).Then([&] {
    const RECT r = mark.where();
    const qm::Surface& screen = driver.Screen();
    ink.scale = scale;
    ink.width = (r.right - r.left) * scale;
    ink.height = (r.bottom - r.top) * scale;
    for (int y = r.top * scale; y < r.bottom * scale; ++y) {
      for (int x = r.left * scale; x < r.right * scale; ++x) {
        ink.at.push_back((screen.Pixel(x, y) & qm::kPixelRgbMask) == qm::PixelFromColor(qm::theme::kText));
      }
    }
  });
  dlg.DoModal();
  return ink;
}

// Whether every n x n block of `big` is all ink or all not, as its pixel of `one`.
bool EnlargedInBlocks(const Ink& one, const Ink& big) {
  const int n = big.scale;
  for (int y = 0; y < big.height; ++y) {
    for (int x = 0; x < big.width; ++x) {
      if (big.At(x, y) != one.At(x / n, y / n)) return false;
    }
  }
  return true;
}

void FillList(CControlsDlg& dlg) {
  for (int i = 0; i < 30; ++i) {
    const std::u16string text = u"item " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
    dlg.SendDlgItemMessage(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

TEST(UiSmallMarks, KeepTheirOutlineAndWeightAtEveryScale) {
  constexpr int kBar = 13;  // a scroll bar's thickness and its arrows' length
  const std::vector<Mark> marks = {
      {"check box tick", [](CControlsDlg& dlg) { dlg.CheckDlgButton(kCheck, BST_CHECKED); },
       [] {
         const RECT r = ScreenRectOf(kCheck);
         return RECT{r.left, r.top, r.left + 13, r.bottom};  // the box, left of the label
       }},
      {"combo box arrow", [](CControlsDlg&) {},
       [] {
         const RECT r = ScreenRectOf(kDropList);
         return RECT{r.right - 15, r.top + 1, r.right - 1, r.bottom - 1};  // the button
       }},
      {"scroll bar's up arrow", FillList,
       [] {
         const RECT r = ScreenRectOf(kList);
         return RECT{r.right - kBar, r.top + 1, r.right - 1, r.top + kBar};
       }},
      {"scroll bar's down arrow", FillList,
       [] {
         const RECT r = ScreenRectOf(kList);
         return RECT{r.right - kBar, r.bottom - kBar, r.right - 1, r.bottom - 1};
       }},
  };
  for (const Mark& mark : marks) {
    const Ink one = InkOf(mark, 1);
    ASSERT_GT(one.Count(), 5) << mark.name << ": no mark found at scale 1";
    for (int n : {3, 5}) {
      const Ink big = InkOf(mark, n);
      EXPECT_FALSE(EnlargedInBlocks(one, big)) << mark.name << " at scale " << n;
      // As heavy as at 1: n x n device pixels for each pixel it has there,
      // give or take what its outline cuts from or adds to them.
      const double weight = static_cast<double>(big.Count()) / (n * n * one.Count());
      EXPECT_GT(weight, 0.85) << mark.name << " at scale " << n;
      EXPECT_LT(weight, 1.1) << mark.name << " at scale " << n;
    }
  }
}

}  // namespace
