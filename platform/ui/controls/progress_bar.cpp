// The progress bar control: a range, a position and a step, drawn as a
// framed bar filled from the left.
#include "platform/ui/controls/progress_bar.h"

#include <algorithm>
#include <cstdint>

#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_util.h"
#include "platform/ui/window/theme.h"

namespace qm {

namespace {

constexpr int kInitialHigh = 100;
constexpr int kInitialStep = 10;
constexpr int kBlockGap = 2;

class ProgressBehaviour final : public WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    Window* w = ToWindow(hwnd);
    switch (message) {
      case WM_ERASEBKGND:
        return 1;  // the bar paints every pixel of itself
      case WM_PAINT:
        Paint(w);
        return 0;
      case WM_GETDLGCODE:
        return DLGC_STATIC;
      case PBM_SETRANGE:
        return SetRange(w, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
      case PBM_SETRANGE32:
        return SetRange(w, static_cast<int>(wParam), static_cast<int>(lParam));
      case PBM_GETRANGE:
        if (lParam != 0) *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{low_, high_};
        return wParam ? low_ : high_;
      case PBM_SETPOS:
        return MoveTo(w, static_cast<int>(wParam));
      case PBM_DELTAPOS:
        return MoveTo(w, Sum(position_, static_cast<int>(wParam)));
      case PBM_GETPOS:
        return position_;
      case PBM_SETSTEP: {
        const int old = step_;
        step_ = static_cast<int>(wParam);
        return old;
      }
      case PBM_STEPIT:
        return MoveTo(w, Stepped());
      default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
  }

 private:
  static int Sum(int a, int b) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, INT32_MIN, INT32_MAX));
  }

  // The old range packed as PBM_SETRANGE gives it, each end cut to 16 bits.
  LRESULT SetRange(Window* w, int low, int high) {
    const LRESULT old = MAKELPARAM(low_, high_);
    low_ = low;
    high_ = high;
    position_ = Clamped(position_);
    InvalidateRect(w, nullptr, FALSE);
    return old;
  }

  int Clamped(int position) const {
    return low_ <= high_ ? std::clamp(position, low_, high_) : low_;
  }

  // One step on; past the high end (or below the low end, for a step back)
  // it comes round from the other end.
  int Stepped() const {
    const std::int64_t span = std::int64_t{high_} - low_;
    std::int64_t next = std::int64_t{position_} + step_;
    if (span > 0 && (next > high_ || next < low_)) next = low_ + ((next - low_) % span + span) % span;
    return Clamped(static_cast<int>(std::clamp<std::int64_t>(next, INT32_MIN, INT32_MAX)));
  }

  LRESULT MoveTo(Window* w, int position) {
    const int old = position_;
    position_ = Clamped(position);
    if (position_ != old) InvalidateRect(w, nullptr, FALSE);
    return old;
  }

  // The filled part's width inside the frame, in screen pixels.
  int FilledWidth(int inner) const {
    const std::int64_t span = std::int64_t{high_} - low_;
    if (span <= 0 || inner <= 0) return 0;
    return static_cast<int>((std::int64_t{position_} - low_) * inner / span);
  }

  void Paint(Window* w) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(w, &ps);
    const RECT all{0, 0, w->Width(), w->Height()};
    const bool enabled = EnabledWithAncestors(w);
    FillSolid(hdc, all, theme::kDialogBackground);
    FrameSolid(hdc, all, enabled ? theme::kButtonBorder : theme::kGrayText);
    const RECT inner{2, 2, all.right - 2, all.bottom - 2};
    const int filled = FilledWidth(inner.right - inner.left);
    const COLORREF bar = enabled ? theme::kHighlight : theme::kGrayText;
    if (w->style & PBS_SMOOTH) {
      FillSolid(hdc, RECT{inner.left, inner.top, inner.left + filled, inner.bottom}, bar);
    } else {
      // Blocks two thirds as wide as the bar is high, the last one cut
      // where the filled part ends.
      const int block = std::max(2, (inner.bottom - inner.top) * 2 / 3);
      for (int x = inner.left; x < inner.left + filled; x += block + kBlockGap)
        FillSolid(hdc, RECT{x, inner.top, std::min(x + block, inner.left + filled), inner.bottom}, bar);
    }
    EndPaint(w, &ps);
  }

  int low_ = 0;
  int high_ = kInitialHigh;
  int position_ = 0;
  int step_ = kInitialStep;
};

}  // namespace

void RegisterProgressClass() {
  RegisterWindowClass(WindowClass{PROGRESS_CLASS, [] { return std::make_unique<ProgressBehaviour>(); },
                                  theme::kDialogBackground});
}

}  // namespace qm
