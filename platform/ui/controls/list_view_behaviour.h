// The list view's window procedure, shared by its files: list_view.cpp
// (the messages and the texts of the cells), list_view_input.cpp (keys,
// pointer, wheel, scrolling), list_view_header.cpp (the columns' header:
// resizing and fitting columns) and list_view_paint.cpp (geometry,
// painting).
// Platform code only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/controls/commctrl.h"
#include "platform/ui/controls/list_view_layout.h"
#include "platform/ui/controls/list_view_model.h"
#include "platform/ui/controls/scroll_bar.h"
#include "platform/ui/window/window_system.h"

namespace qm {

namespace list_view {
inline constexpr int kCellPadding = 4;        // text from a cell's left edge
inline constexpr int kDragThreshold = 5;      // pixels a press moves before it is a drag
inline constexpr int kSidewaysStep = 20;      // Left and Right, pixels
inline constexpr int kWheelRows = 3;          // rows per notch of the wheel
inline constexpr UINT_PTR kRepeatTimer = 1;   // a held scroll-bar arrow or track
inline constexpr UINT kRepeatDelayMs = 400;
inline constexpr UINT kRepeatEveryMs = 60;
inline constexpr int kDividerGrip = 5;        // pixels either side of a divider that take it
inline constexpr DWORD kDoubleTapMs = 500;    // two taps on a divider within this are one double tap
inline constexpr int kDoubleTapDistance = 6;  // pixels apart at most
}  // namespace list_view

class ListViewBehaviour final : public WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  enum class Press { kNone, kRows, kVerticalBar, kHorizontalBar, kDivider, kHeading };

  // ---- texts
  bool Report() const { return (w_->style & LVS_TYPEMASK) == LVS_REPORT; }
  bool FullRow() const { return (exStyle_ & LVS_EX_FULLROWSELECT) != 0; }
  int Count() const { return model_.Count(); }
  // A cell's text: the stored one, or with owner data the parent's answer
  // to LVN_GETDISPINFO.
  std::u16string CellText(int row, int column) const;
  int GetItemText(int row, LVITEM& item) const;

  // ---- geometry
  void MeasureFont();
  int RowHeight() const { return rowHeight_; }
  int HeaderHeight() const { return rowHeight_ + 2; }
  int ContentWidth(const ListViewLayout& layout) const;
  // The layout now, with the scroll bars placed and their ranges set.
  ListViewLayout ComputeLayout();
  void HitTest(LVHITTESTINFO& info);
  RECT ItemRect(int row, int code);
  int PerPage();

  // ---- scrolling and selection
  void Refresh();  // layout, bars and a repaint after any change
  // Refreshes after a change that took place; the message's answer.
  LRESULT Changed(bool changed) {
    if (changed) Refresh();
    return changed ? TRUE : FALSE;
  }
  void Repaint();
  void ScrollTo(std::int64_t x, std::int64_t y);
  void EnsureVisible(int row);
  void Highlight(int row);

  // ---- input
  void OnKeyDown(UINT key);
  void OnPress(POINT p);
  void OnMove(POINT p);
  void OnRelease(POINT p);
  void OnRepeat();
  void OnWheel(int delta);
  // Sends NM_CLICK or NM_RETURN; false when the window went away meanwhile.
  bool NotifyActivate(UINT code, int row, int column, POINT at);
  LRESULT Notify(NMHDR& header) const;

  // ---- the header
  // The column whose right edge (divider) lies under a point of the
  // header, or -1.
  int DividerAt(const ListViewLayout& layout, POINT p) const;
  int HeadingAt(const ListViewLayout& layout, POINT p) const;
  // A press on the header: a divider starts to move, or a double tap fits
  // its column; a heading waits for its release.
  void OnHeaderPress(const ListViewLayout& layout, POINT p);
  void OnDividerMove(POINT p);
  void OnHeaderRelease(POINT p, Press was);
  // The width that shows the column's widest cell in view whole (and its
  // heading, with `withHeading` or when no row is in view).
  int FitWidth(int column, bool withHeading);
  // A width the user asks for, told before and after (HDN_ITEMCHANGING,
  // HDN_ITEMCHANGED); false when it did not change (refused, the same, or
  // the window went away).
  bool UserSetsWidth(int column, int width);
  LRESULT NotifyHeader(UINT code, int column, int width) const;

  void Paint();
  void PaintHeader(HDC hdc, const ListViewLayout& layout, HFONT font);
  void PaintRow(HDC hdc, const ListViewLayout& layout, int row, HFONT font, bool focused);

  Window* w_ = nullptr;
  HWND hwnd_ = nullptr;
  ListViewModel model_;
  DWORD exStyle_ = 0;
  bool redraw_ = true;
  HFONT measuredFont_ = nullptr;
  int rowHeight_ = 16;
  int textHeight_ = 13;
  ScrollBar vertical_{ScrollBar::Orientation::kVertical};
  ScrollBar horizontal_{ScrollBar::Orientation::kHorizontal};
  Press press_ = Press::kNone;
  POINT pressPoint_{};
  std::int64_t pressScrollX_ = 0;
  std::int64_t pressScrollY_ = 0;
  bool dragging_ = false;
  int pressColumn_ = -1;      // the divider's or heading's column
  int pressWidth_ = 0;        // the column's width as its divider was pressed
  int lastDividerTap_ = -1;   // the column of the divider tapped last
  DWORD lastDividerTapTime_ = 0;
  POINT lastDividerTapPoint_{};
  bool repeating_ = false;
};

// The control's font: its own, or the one of controls given none.
HFONT ListViewFont(const Window* w);

}  // namespace qm
