// The static text control: a label, word-wrapped, coloured by its parent.
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/controls/control_util.h"
#include "platform/ui/window/resource_types.h"
#include "platform/ui/window/theme.h"

namespace qm {

namespace {

class StaticBehaviour final : public WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    Window* w = ToWindow(hwnd);
    switch (message) {
      case WM_ERASEBKGND:
        return 1;  // painted with the parent's brush in WM_PAINT
      case WM_PAINT:
        Paint(w);
        return 0;
      case WM_GETDLGCODE:
        return DLGC_STATIC;
      case WM_LBUTTONUP:
        // STN_CLICKED goes to the parent on button release, and only when SS_NOTIFY is set.
        if (w->style & SS_NOTIFY) NotifyParent(w, STN_CLICKED);
        return 0;
      default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
  }

 private:
  static void Paint(Window* w) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(w, &ps);
    RECT r{0, 0, w->Width(), w->Height()};
    SetBkMode(hdc, TRANSPARENT);
    // The parent's WM_CTLCOLORSTATIC answer may set hdc's text colour and gives the background
    // brush; with no brush nothing fills the background, since WM_ERASEBKGND erased nothing.
    HBRUSH brush = ParentColours(w, WM_CTLCOLORSTATIC, hdc);
    if (brush) FillRect(hdc, &r, brush);
    // Comes after the parent's colours, so a disabled label, or one under a disabled ancestor, is
    // always grey.
    if (!EnabledWithAncestors(w)) SetTextColor(hdc, theme::kGrayText);
    UINT format = DT_NOPREFIX | DT_WORDBREAK;
    // The low two style bits choose the alignment; any value other than SS_CENTER or SS_RIGHT
    // leaves the text left-aligned.
    const DWORD align = w->style & 0x3;
    if (align == SS_CENTER) format |= DT_CENTER;
    if (align == SS_RIGHT) format |= DT_RIGHT;
    HGDIOBJ old = SelectObject(hdc, FontOf(w));
    DrawText(hdc, w->text.c_str(), static_cast<int>(w->text.size()), &r, format);
    SelectObject(hdc, old);
    EndPaint(w, &ps);
  }
};

}  // namespace

void RegisterStaticClass() {
  RegisterWindowClass(WindowClass{kStaticClass, [] { return std::make_unique<StaticBehaviour>(); },
                                  theme::kDialogBackground});
}

}  // namespace qm
