// The shell's own windows: the navigation bar at the top (the active
// window's caption, the time, "ok") and the empty menu strip at the bottom.
#include <cstdio>

#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/window/paint_util.h"
#include "platform/ui/window/theme.h"
#include "platform/ui/window/window_system.h"

namespace qm {

namespace {

constexpr int kCaptionLeft = 6;
constexpr int kOkWidth = 28;
constexpr int kOkMargin = 4;
constexpr int kTimeGap = 6;
// The "ok" box sits in the top-right corner, inset by kOkMargin from the top, right and bottom of
// the 26-pixel bar, so it runs from y 4 to y 22. Its left edge is also the right limit of the
// clock.
constexpr RECT kOkRect{kScreenWidth - kOkMargin - kOkWidth, kOkMargin, kScreenWidth - kOkMargin,
                       theme::kNavBarHeight - kOkMargin};

// Full-screen dialogs get "ok" unless they asked for none.
bool ShowsOk() {
  // Only the active window decides this. When no window is active, no "ok" is shown.
  Window* active = WindowSystem::Get().Active();
  return active && active->windowClass->name == kDialogClass &&
         !(active->style & WS_NONAVDONEBUTTON);
}

std::u16string ClockText() {
  WindowSystem& ws = WindowSystem::Get();
  const std::int64_t now = ws.NowMs();
  const std::int64_t local = now / 1000 + ws.backend().UtcOffsetSeconds(now);
  // Milliseconds become local seconds, then minutes, then a minute of the day. The second "+ 1440,
  // % 1440" brings negative times into 0..1439. Example: local = -60 s gives -1 % 1440 = -1, then
  // (-1 + 1440) % 1440 = 1439, which prints as "23:59".
  const int minuteOfDay = static_cast<int>(((local / 60) % (24 * 60) + 24 * 60) % (24 * 60));
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minuteOfDay / 60, minuteOfDay % 60);
  // For hours 0..23 and minutes 0..59, "%02d:%02d" writes exactly five ASCII characters. text + 5
  // stops before the terminator, and each byte widens to one char16_t.
  return std::u16string(text, text + 5);
}

// pressed_ says whether "ok" is drawn pressed. tracking_ says whether a press began on "ok", so
// that later mouse moves may press or release it again.
class NavBarBehaviour final : public WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    Window* w = ToWindow(hwnd);
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        Paint(w);
        return 0;
      case WM_LBUTTONDOWN:
        // A press counts only while "ok" is shown and the point is inside its box. Through
        // SetPressed the same result also starts or ends tracking.
        SetPressed(w, ShowsOk() && PtInRect(&kOkRect, p));
        return 0;
      case WM_MOUSEMOVE:
        // keepTracking is true here, so sliding off the box releases "ok" and sliding back presses
        // it again, without ending the gesture.
        if (tracking_) SetPressed(w, PtInRect(&kOkRect, p) != FALSE, true);
        return 0;
      case WM_LBUTTONUP: {
        // pressed_ is read before SetPressed clears it. The command fires only when "ok" was still
        // pressed, the release is inside the box and "ok" is still shown.
        const bool fire = pressed_ && PtInRect(&kOkRect, p) && ShowsOk();
        SetPressed(w, false);
        tracking_ = false;
        // The active window receives WM_COMMAND with IDOK, posted so that it runs after this
        // handler returns.
        if (fire) ::PostMessage(WindowSystem::Get().Active(), WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
        return 0;
      }
      default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
  }

 private:
  // Unless keepTracking is set, tracking_ follows the new pressed state. Only the "ok" box is
  // repainted, and only when the state actually changes.
  void SetPressed(Window* w, bool pressed, bool keepTracking = false) {
    if (!keepTracking) tracking_ = pressed;
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    WindowSystem::Get().Invalidate(w, &kOkRect, true);
  }

  void Paint(Window* w) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(w, &ps);
    const RECT all{0, 0, w->Width(), w->Height()};
    FillSolid(hdc, all, theme::kNavBar);
    Line(hdc, 0, all.bottom - 1, all.right, all.bottom - 1, theme::kNavBarLine);

    // right is the right limit for the clock: the screen edge less the margin, or the left edge of
    // "ok" when it is shown.
    int right = all.right - kOkMargin;
    if (ShowsOk()) {
      if (pressed_) FillSolid(hdc, kOkRect, theme::kNavButtonPressed);
      FrameSolid(hdc, kOkRect, theme::kNavText);
      DrawLabel(hdc, u"ok", kOkRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, ShellFont(true),
                theme::kNavText);
      right = kOkRect.left;
    }
    const std::u16string clock = ClockText();
    const int clockWidth = TextWidth(ShellFont(false), clock);
    // The clock's rectangle is exactly as wide as the measured text and ends kTimeGap pixels left
    // of right.
    RECT clockRect{right - kTimeGap - clockWidth, 0, right - kTimeGap, all.bottom};
    DrawLabel(hdc, clock, clockRect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, ShellFont(false),
              theme::kNavText);

    if (Window* active = WindowSystem::Get().Active()) {
      // The caption fills the space from kCaptionLeft up to kTimeGap before the clock.
      // DT_END_ELLIPSIS shortens a caption that does not fit.
      RECT caption{kCaptionLeft, 0, clockRect.left - kTimeGap, all.bottom};
      DrawLabel(hdc, active->text, caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                ShellFont(true), theme::kNavText);
    }
    EndPaint(w, &ps);
  }

  bool pressed_ = false;
  bool tracking_ = false;
};

class MenuStripBehaviour final : public WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    Window* w = ToWindow(hwnd);
    if (message == WM_ERASEBKGND) return 1;
    if (message != WM_PAINT) return ::DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    FillSolid(hdc, RECT{0, 0, w->Width(), w->Height()}, theme::kMenuBar);
    Line(hdc, 0, 0, w->Width(), 0, theme::kMenuBarLine);
    EndPaint(hwnd, &ps);
    return 0;
  }
};

}  // namespace

// Each class is registered with a factory for its behaviour and a background colour matching the
// fill its painter uses.
void RegisterShellClasses() {
  RegisterWindowClass(
      WindowClass{kNavBarClass, [] { return std::make_unique<NavBarBehaviour>(); }, theme::kNavBar});
  RegisterWindowClass(WindowClass{
      kMenuStripClass, [] { return std::make_unique<MenuStripBehaviour>(); }, theme::kMenuBar});
}

}  // namespace qm
