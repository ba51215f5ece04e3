/*
 * Shows one short-lived message window at the bottom of the work area. ShowNotice destroys any
 * notice still shown, climbs to the root owner of `near` and sizes the window from the line count
 * that BreakLines gives. NoticeBehaviour starts a timer when the window is created, destroys the
 * window when the timer fires or on a tap, and paints by breaking the text again at the window's
 * own width, which is the same width, so the painted lines match the measured count.
 */
#include "platform/ui/window/notice.h"

#include <string>
#include <vector>

#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/window/paint_util.h"
#include "platform/ui/window/theme.h"
#include "platform/ui/window/window_system.h"

namespace qm {

namespace {

constexpr int kMargin = 6;    // from the screen's sides and the menu bar
constexpr int kPadding = 6;   // inside the frame
constexpr UINT_PTR kTimerId = 1;

// Breaks the text into lines no wider than `width`: at spaces and line
// breaks, and inside a word that is wider than a line: after a path
// separator where there is one, so that a long path breaks between names.
std::vector<std::u16string> BreakLines(HFONT font, std::u16string_view text, int width) {
  std::vector<std::u16string> lines;
  std::u16string line;
  auto fits = [&](const std::u16string& s) { return TextWidth(font, s) <= width; };
  size_t i = 0;
  // Runs until i equals the size, so reaching the end flushes the last line the same way a line
  // break does.
  while (i <= text.size()) {
    if (i == text.size() || text[i] == u'\n') {
      lines.push_back(line);
      line.clear();
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && text[end] != u' ' && text[end] != u'\n') ++end;
    std::u16string word(text.substr(i, end - i));
    std::u16string joined = line.empty() ? word : line + u' ' + word;
    if (fits(joined)) {
      line = joined;
    } else {
      // When the word does not fit on the current line, the line is flushed and the word is laid
      // out one character at a time, breaking whenever the next character would overflow. A single
      // character wider than the line still gets a line of its own.
      if (!line.empty()) lines.push_back(line);
      line.clear();
      for (char16_t ch : word) {
        if (!line.empty() && !fits(line + ch)) {
          size_t keep = line.find_last_of(u"/\\");
          // Breaks after the last separator. For "ab/cdef" overflowing at 'g', keep = 3 pushes
          // "ab/" and carries "cdef" on. A separator at index 0 or no separator breaks the whole
          // line.
          keep = keep == std::u16string::npos || keep == 0 ? line.size() : keep + 1;
          // The name after the separator moves on, unless it would not fit
          // there either.
          if (!fits(line.substr(keep) + ch)) keep = line.size();
          lines.push_back(line.substr(0, keep));
          line.erase(0, keep);
        }
        line += ch;
      }
    }
    i = end;
    // Skips exactly one space after a word; a further space makes an empty word that joins as an
    // extra space.
    if (i < text.size() && text[i] == u' ') ++i;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

class NoticeBehaviour final : public WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    Window* w = ToWindow(hwnd);
    switch (message) {
      case WM_CREATE:
        // The countdown starts when the window exists; a timer message or a tap destroys it.
        WindowSystem::Get().SetTimer(w, kTimerId, kNoticeMilliseconds);
        return 0;
      case WM_TIMER:
      case WM_LBUTTONDOWN:
        WindowSystem::Get().Destroy(w);
        return 0;
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        const RECT all{0, 0, w->Width(), w->Height()};
        FillSolid(hdc, all, theme::kNavBar);
        FrameSolid(hdc, all, theme::kNavBarLine);
        HFONT font = ShellFont(false);
        const int lineHeight = LineHeight(font);
        int y = kPadding;
        // The width minus padding equals ShowNotice's width - 2 * kPadding, so the lines break
        // exactly as they did when the height was measured.
        for (const std::u16string& line : BreakLines(font, w->text, w->Width() - 2 * kPadding)) {
          DrawLabel(hdc, line, RECT{kPadding, y, w->Width() - kPadding, y + lineHeight},
                    DT_LEFT | DT_SINGLELINE, font, theme::kNavText);
          y += lineHeight;
        }
        EndPaint(hwnd, &ps);
        return 0;
      }
      default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
  }
};

}  // namespace

HWND ShowNotice(HWND near, std::u16string_view text) {
  WindowSystem& ws = WindowSystem::Get();
  ws.EnsureShell();
  while (HWND previous = FindWindow(kNoticeClass, nullptr)) ws.Destroy(ToWindow(previous));
  Window* owner = ToWindow(near);
  // Climbs to the top-level window, then along owners to the root, so the notice is owned by the
  // outermost window.
  if (owner) owner = owner->TopLevel();
  while (owner && owner->owner) owner = owner->owner->TopLevel();

  HFONT font = ShellFont(false);
  const int width = kScreenWidth - 2 * kMargin;
  const int lines = static_cast<int>(BreakLines(font, text, width - 2 * kPadding).size());
  const int height = lines * LineHeight(font) + 2 * kPadding;
  const int bottom = ws.WorkArea().bottom - kMargin;  // above the input panel when it is up
  // The text is copied into a std::u16string because a string_view need not end in a terminator
  // and Create takes a C string.
  const std::u16string copy(text);
  return ws.Create(0, kNoticeClass, copy.c_str(), WS_POPUP | WS_VISIBLE,
                   RECT{kMargin, bottom - height, kMargin + width, bottom}, nullptr, owner, 0, Band::kPopup);
}

void RegisterNoticeClass() {
  RegisterWindowClass(WindowClass{kNoticeClass, [] { return std::make_unique<NoticeBehaviour>(); },
                                  theme::kNavBar});
}

}  // namespace qm
