// A scroll bar that a control draws inside its own window and drives with
// the pointer it receives: an arrow at each end, a track, and a thumb that
// can be dragged. Positions are in the control's own units (the list box's
// lines, the list view's pixels); the control reads Position() after each
// call that moves it.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

namespace qm {

class ScrollBar {
 public:
  enum class Orientation { kVertical, kHorizontal };
  // The width of a vertical bar and the height of a horizontal one.
  static constexpr int kThickness = 13;

  explicit ScrollBar(Orientation orientation) : orientation_(orientation) {}

  // Where the bar lies, in the control's client coordinates; an empty
  // rectangle hides it.
  void SetRect(const RECT& rect) { rect_ = rect; }
  const RECT& Rect() const { return rect_; }
  bool Shown() const { return rect_.right > rect_.left && rect_.bottom > rect_.top; }
  bool Contains(POINT p) const;

  // The content's length and how much of it shows at once; the position is
  // kept within 0 to MaxPosition().
  void SetRange(std::int64_t total, std::int64_t page);
  std::int64_t Total() const { return total_; }
  std::int64_t Page() const { return page_; }
  std::int64_t MaxPosition() const { return total_ > page_ ? total_ - page_ : 0; }
  // Whether the content is longer than the view.
  bool Needed() const { return total_ > page_; }
  std::int64_t Position() const { return position_; }
  // Returns whether the position changed.
  bool SetPosition(std::int64_t position);

  // A press at `p`: an arrow steps by `line`, the track pages (a whole
  // view) towards the press, the thumb starts a drag. Returns whether the
  // bar took the press (the control repaints it, pressed).
  bool Press(POINT p, std::int64_t line);
  // The pointer moved while pressed: a dragged thumb follows it. Returns
  // whether the position changed.
  bool Drag(POINT p);
  // An arrow or the track still held: steps or pages again (the control
  // calls this from its repeat timer). Returns whether the position changed.
  bool Repeat(std::int64_t line);
  void Release() { pressed_ = Part::kNone; }
  bool Pressed() const { return pressed_ != Part::kNone; }
  bool Dragging() const { return pressed_ == Part::kThumb; }

  // A disabled control's bar is grey.
  void Paint(HDC hdc, bool enabled = true) const;

 private:
  enum class Part { kNone, kLessArrow, kMoreArrow, kLessTrack, kMoreTrack, kThumb };

  int Length() const;       // along the bar
  int Along(POINT p) const;  // p's offset along the bar from its start
  int ArrowLength() const;  // kThickness, less on a bar too short for two
  int TrackLength() const { return Length() - 2 * ArrowLength(); }
  int ThumbLength() const;
  int ThumbStart() const;    // offset along the bar
  Part PartAt(POINT p) const;
  RECT PartRect(int from, int to) const;  // a stretch along the bar
  bool Act(Part part, std::int64_t line);

  Orientation orientation_;
  RECT rect_{};
  std::int64_t total_ = 0;
  std::int64_t page_ = 0;
  std::int64_t position_ = 0;
  Part pressed_ = Part::kNone;
  int pointerAlong_ = 0;    // the pointer, while pressed
  int grabOffset_ = 0;      // where in the thumb a drag took it
};

}  // namespace qm
