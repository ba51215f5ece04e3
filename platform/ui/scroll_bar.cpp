/*
 * Keeps a scroll position in lines and maps it to and from pixels inside the rectangle given by
 * SetRect. SetRange and SetTop hold the top within 0..MaxTop. UpArrow, DownArrow, Track and Thumb
 * work out every rectangle from bar_ on each call, so nothing is cached and a resize needs only
 * SetRect. PointerDown may start a drag that PointerMove follows until PointerUp, and Paint draws
 * from the same rectangles.
 */
#include "platform/ui/scroll_bar.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/ui/paint_util.h"
#include "platform/ui/theme.h"

namespace qm {

namespace {

constexpr int kMinThumb = 10;
constexpr COLORREF kTrack = RGB(224, 226, 230);

// Draws four rows centred in the box, each row wider as i grows, so the up arrow's narrowest row
// is on top at cy - 2 and the down arrow's is at the bottom at cy + 1.
void DrawArrow(HDC hdc, const RECT& box, bool up, COLORREF color) {
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    const int y = up ? cy - 2 + i : cy + 1 - i;
    Line(hdc, cx - i, y, cx + i + 1, y, color);
  }
}

}  // namespace

void VerticalScrollBar::SetRange(int total, int page) {
  total_ = std::max(0, total);
  page_ = std::max(1, page);
  // Clamps again so that a smaller total cannot leave the top past the last full page.
  top_ = std::clamp(top_, 0, MaxTop());
}

bool VerticalScrollBar::SetTop(int top) {
  const int clamped = std::clamp(top, 0, MaxTop());
  if (clamped == top_) return false;
  top_ = clamped;
  return true;
}

RECT VerticalScrollBar::UpArrow() const {
  // Each arrow is kWidth tall, but on a bar shorter than twice that the two arrows split the
  // height in halves and the track is left empty.
  return RECT{bar_.left, bar_.top, bar_.right, bar_.top + std::min(kWidth, (bar_.bottom - bar_.top) / 2)};
}

RECT VerticalScrollBar::DownArrow() const {
  return RECT{bar_.left, bar_.bottom - std::min(kWidth, (bar_.bottom - bar_.top) / 2), bar_.right, bar_.bottom};
}

RECT VerticalScrollBar::Track() const {
  return RECT{bar_.left, UpArrow().bottom, bar_.right, DownArrow().top};
}

RECT VerticalScrollBar::Thumb() const {
  const RECT track = Track();
  const int length = track.bottom - track.top;
  if (!Needed() || length <= 0) return RECT{0, 0, 0, 0};
  // The thumb's length is in proportion to the visible share, at least kMinThumb unless the track
  // is shorter. Example: track 100, total 50 and page 10 give 20; with MaxTop 40 and top 20 the
  // offset is 80 * 20 / 40 = 40.
  const int thumb = std::clamp(length * page_ / std::max(1, total_), std::min(kMinThumb, length), length);
  const int travel = length - thumb;
  const int offset = MaxTop() > 0 ? travel * top_ / MaxTop() : 0;
  return RECT{track.left, track.top + offset, track.right, track.top + offset + thumb};
}

bool VerticalScrollBar::PointerDown(POINT p) {
  if (!Needed() || !PtInRect(&bar_, p)) return false;
  const RECT up = UpArrow();
  const RECT down = DownArrow();
  const RECT thumb = Thumb();
  if (PtInRect(&up, p)) return SetTop(top_ - 1);
  if (PtInRect(&down, p)) return SetTop(top_ + 1);
  if (PtInRect(&thumb, p)) {
    dragging_ = true;
    grabOffset_ = p.y - thumb.top;
    // Grabbing the thumb moves nothing, so it reports no change; the caller learns of the drag
    // through Dragging.
    return false;
  }
  // A click in the track moves one page toward the side of the thumb it hit.
  return SetTop(p.y < thumb.top ? top_ - page_ : top_ + page_);
}

bool VerticalScrollBar::PointerMove(POINT p) {
  if (!dragging_) return false;
  const RECT track = Track();
  const RECT thumb = Thumb();
  const int travel = (track.bottom - track.top) - (thumb.bottom - thumb.top);
  // When the thumb fills the whole track there is no travel to map.
  if (travel <= 0) return false;
  // Subtracting grabOffset_ keeps the pointer at the same spot on the thumb; offset is the thumb's
  // wanted top within the track.
  const int offset = std::clamp(static_cast<int>(p.y) - grabOffset_ - static_cast<int>(track.top), 0, travel);
  // The nearest top for where the thumb was dragged.
  return SetTop((offset * MaxTop() + travel / 2) / travel);
}

void VerticalScrollBar::Paint(HDC hdc, bool enabled) const {
  if (bar_.right <= bar_.left) return;
  FillSolid(hdc, bar_, kTrack);
  Line(hdc, bar_.left, bar_.top, bar_.left, bar_.bottom, theme::kSeparator);
  const COLORREF arrow = enabled && Needed() ? theme::kButtonBorder : theme::kGrayText;
  const RECT up = UpArrow();
  const RECT down = DownArrow();
  FillSolid(hdc, up, theme::kButtonFace);
  FrameSolid(hdc, up, theme::kSeparator);
  FillSolid(hdc, down, theme::kButtonFace);
  FrameSolid(hdc, down, theme::kSeparator);
  DrawArrow(hdc, up, true, arrow);
  DrawArrow(hdc, down, false, arrow);
  const RECT thumb = Thumb();
  if (thumb.bottom > thumb.top) {
    FillSolid(hdc, thumb, enabled ? theme::kButtonFace : kTrack);
    FrameSolid(hdc, thumb, enabled ? theme::kButtonBorder : theme::kGrayText);
  }
}

}  // namespace qm
