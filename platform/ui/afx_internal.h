// What the window system needs from the framework objects (CWnd), and
// helpers the framework's files share.
#pragma once

#include "platform/ui/afxwin.h"

namespace qm {
class Window;
struct DialogTemplate;
}

struct CWndAccess {
  // Binds the object to the window: messages now reach its WindowProc.
  static void Attach(CWnd* wnd, qm::Window* window);
  // The window is gone: the object forgets it (and PostNcDestroy runs).
  static void Detach(CWnd* wnd);
  // A FromHandle wrapper whose window is gone; it must not destroy it.
  static void DropWrapper(CWnd* wnd);
  static LRESULT WindowProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
};

namespace qm {

// A dialog's base units, the size in pixels of four dialog units across
// and eight down: its font's average character width, measured as the
// system measures it, and its line height. The 8-point dialog font gives
// 7 by 13, so that a dialog 137 to 140 units wide spans the screen.
struct DialogBaseUnits {
  int x = 0;
  int y = 0;
};
DialogBaseUnits DialogBaseUnitsOf(HFONT font);
// Dialog units to pixels (rounded to nearest).
int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base);
int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base);

// The dialog template resource `id`, or null.
const DialogTemplate* FindDialogTemplate(UINT id);
// Creates the dialog window (full-screen in the work area, hidden) with its
// controls and font, attached to `dialog`. Null on failure.
HWND CreateDialogFromTemplate(const DialogTemplate& t, CWnd* dialog, HWND owner);
// Creates a property sheet's page from its template: a hidden child of the
// sheet filling `area`, with its controls and font, attached to `page`.
HWND CreatePageFromTemplate(const DialogTemplate& t, CWnd* page, HWND sheet, const RECT& area);

// The font of the shell (menus, bars): regular or bold; shared, never deleted.
HFONT ShellFont(bool bold = false);

}  // namespace qm
