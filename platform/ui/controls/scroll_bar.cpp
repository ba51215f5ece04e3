/*
 * Lays out, hit-tests, drives and paints a scroll bar from rect_, total_, page_ and position_. No
 * layout is stored: arrow, track and thumb sizes are recomputed on each call, so a new rect or
 * range takes effect at once. Press classifies the point with PartAt and records pressed_,
 * pointerAlong_ and, for the thumb, grabOffset_; Drag and Repeat act on those until Release clears
 * pressed_. Each move goes through SetPosition, which clamps to 0 to MaxPosition and reports
 * whether anything changed.
 */
#include "platform/ui/controls/scroll_bar.h"

#include <algorithm>

#include "platform/ui/window/paint_util.h"
#include "platform/ui/window/theme.h"

namespace qm {

namespace {

// The shortest thumb in pixels, so a small page in long content stays grabbable; ThumbLength
// lowers it to the track's length when the track is shorter.
constexpr int kMinThumb = 10;

}  // namespace

bool ScrollBar::Contains(POINT p) const { return Shown() && PtInRect(&rect_, p); }

void ScrollBar::SetRange(std::int64_t total, std::int64_t page) {
  // Negative values count as 0, and the position is clamped again so shrinking content pulls it
  // back: total 100, page 30, position 80 gives MaxPosition 70 and position 70.
  total_ = std::max<std::int64_t>(total, 0);
  page_ = std::max<std::int64_t>(page, 0);
  position_ = std::clamp<std::int64_t>(position_, 0, MaxPosition());
}

bool ScrollBar::SetPosition(std::int64_t position) {
  position = std::clamp<std::int64_t>(position, 0, MaxPosition());
  if (position == position_) return false;
  position_ = position;
  return true;
}

int ScrollBar::Length() const {
  return orientation_ == Orientation::kVertical ? rect_.bottom - rect_.top
                                                : rect_.right - rect_.left;
}

int ScrollBar::Along(POINT p) const {
  return orientation_ == Orientation::kVertical ? p.y - rect_.top : p.x - rect_.left;
}

// On a bar shorter than two thicknesses each arrow takes half: a length of 20 gives arrows of 10
// and a track of 0.
int ScrollBar::ArrowLength() const { return std::min(kThickness, Length() / 2); }

int ScrollBar::ThumbLength() const {
  const int track = TrackLength();
  if (track <= 0 || total_ <= 0 || page_ >= total_) return std::max(track, 0);
  // Scaled by the shown fraction: track 100, page 30, total 300 gives 10; a result below kMinThumb
  // is raised to it.
  const std::int64_t length = static_cast<std::int64_t>(track) * page_ / total_;
  return static_cast<int>(std::clamp<std::int64_t>(length, std::min(kMinThumb, track), track));
}

int ScrollBar::ThumbStart() const {
  const int room = TrackLength() - ThumbLength();
  const std::int64_t max = MaxPosition();
  if (room <= 0 || max <= 0) return ArrowLength();
  // Example: room 90, position 35, MaxPosition 70 gives an offset of 45 past the less arrow.
  return ArrowLength() + static_cast<int>(static_cast<std::int64_t>(room) * position_ / max);
}

ScrollBar::Part ScrollBar::PartAt(POINT p) const {
  if (!Contains(p)) return Part::kNone;
  const int at = Along(p);
  if (at < ArrowLength()) return Part::kLessArrow;
  if (at >= Length() - ArrowLength()) return Part::kMoreArrow;
  // With nothing to scroll, the space between the arrows is no part, so a press there does
  // nothing.
  if (MaxPosition() <= 0) return Part::kNone;
  const int thumb = ThumbStart();
  if (at < thumb) return Part::kLessTrack;
  if (at >= thumb + ThumbLength()) return Part::kMoreTrack;
  return Part::kThumb;
}

bool ScrollBar::Act(Part part, std::int64_t line) {
  // A page is at least one line, so paging still moves when page_ is 0 or smaller than a line.
  const std::int64_t page = std::max<std::int64_t>(page_, line);
  switch (part) {
    case Part::kLessArrow: return SetPosition(position_ - line);
    case Part::kMoreArrow: return SetPosition(position_ + line);
    case Part::kLessTrack: return SetPosition(position_ - page);
    case Part::kMoreTrack: return SetPosition(position_ + page);
    default: return false;
  }
}

bool ScrollBar::Press(POINT p, std::int64_t line) {
  const Part part = PartAt(p);
  // A press anywhere on a shown bar is taken, even where PartAt found no part; Act then does
  // nothing.
  if (!Contains(p)) return false;
  pressed_ = part;
  pointerAlong_ = Along(p);
  if (part == Part::kThumb) {
    // Keeps the point under the pointer fixed within the thumb while it is dragged.
    grabOffset_ = pointerAlong_ - ThumbStart();
    return true;
  }
  Act(part, line);
  return true;
}

bool ScrollBar::Drag(POINT p) {
  pointerAlong_ = Along(p);
  if (pressed_ != Part::kThumb) return false;
  const int room = TrackLength() - ThumbLength();
  if (room <= 0) return false;
  // The thumb's offset within the track is the pointer less the grab offset and the arrow, held to
  // 0 to room; then, for example, start 45, room 90, MaxPosition 70 gives (3150 + 45) / 90 = 35,
  // the added room / 2 rounding to nearest.
  const int start = std::clamp(pointerAlong_ - grabOffset_ - ArrowLength(), 0, room);
  // The nearest position for where the thumb was dragged.
  return SetPosition((static_cast<std::int64_t>(start) * MaxPosition() + room / 2) / room);
}

bool ScrollBar::Repeat(std::int64_t line) {
  switch (pressed_) {
    case Part::kLessArrow:
    case Part::kMoreArrow: return Act(pressed_, line);
    // The track pages on until the thumb reaches the pointer.
    case Part::kLessTrack:
      return pointerAlong_ < ThumbStart() ? Act(pressed_, line) : false;
    case Part::kMoreTrack:
      return pointerAlong_ >= ThumbStart() + ThumbLength() ? Act(pressed_, line) : false;
    default: return false;
  }
}

RECT ScrollBar::PartRect(int from, int to) const {
  if (orientation_ == Orientation::kVertical) {
    return RECT{rect_.left, rect_.top + from, rect_.right, rect_.top + to};
  }
  return RECT{rect_.left + from, rect_.top, rect_.left + to, rect_.bottom};
}

namespace {

// A small solid triangle pointing up, down, left or right, centred in `box`.
void Arrow(HDC hdc, const RECT& box, bool vertical, bool towardsLess, COLORREF color) {
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  constexpr int kRows = 4;
  // Its tip kRows / 2 from the centre towards where it points.
  const int tipOffset = towardsLess ? -kRows / 2 : kRows / 2 - 1;
  if (vertical) {
    FillArrowHead(hdc, POINT{cx, cy + tipOffset}, towardsLess ? Pointing::kUp : Pointing::kDown, kRows, color);
  } else {
    FillArrowHead(hdc, POINT{cx + tipOffset, cy}, towardsLess ? Pointing::kLeft : Pointing::kRight, kRows, color);
  }
}

}  // namespace

void ScrollBar::Paint(HDC hdc, bool enabled) const {
  if (!Shown()) return;
  const bool vertical = orientation_ == Orientation::kVertical;
  const COLORREF edge = enabled ? theme::kButtonBorder : theme::kGrayText;
  FillSolid(hdc, rect_, theme::kScrollTrack);
  const int length = Length();
  const int arrow = ArrowLength();
  const RECT less = PartRect(0, arrow);
  const RECT more = PartRect(length - arrow, length);
  for (const auto& [box, isLess] : {std::pair{less, true}, std::pair{more, false}}) {
    const bool down = pressed_ == (isLess ? Part::kLessArrow : Part::kMoreArrow);
    FillSolid(hdc, box, down ? theme::kHighlight : theme::kButtonFace);
    FrameSolid(hdc, box, edge);
    Arrow(hdc, box, vertical, isLess,
          down ? theme::kHighlightText : (enabled && Needed() ? theme::kText : theme::kGrayText));
  }
  // No thumb is drawn when everything is in view or the arrows use the whole bar.
  if (Needed() && TrackLength() > 0) {
    const int start = ThumbStart();
    const RECT thumb = PartRect(start, start + ThumbLength());
    // A disabled thumb takes the track's colour, so only its frame shows.
    FillSolid(hdc, thumb, pressed_ == Part::kThumb ? theme::kHighlight : enabled ? theme::kButtonFace : theme::kScrollTrack);
    FrameSolid(hdc, thumb, edge);
  }
  // The bar's long edge towards the content.
  if (vertical) {
    Line(hdc, rect_.left, rect_.top, rect_.left, rect_.bottom, edge);
  } else {
    Line(hdc, rect_.left, rect_.top, rect_.right, rect_.top, edge);
  }
}

}  // namespace qm
