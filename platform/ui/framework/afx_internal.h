// Helpers the framework's files share.
#pragma once

#include "platform/ui/framework/afxwin.h"

namespace qm {
class Window;
struct DialogTemplate;
}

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

// Registers the dialog class and the common controls, once; called before
// the framework makes a window.
void RegisterFrameworkClasses();

// The dialog template resource `id`, or null.
const DialogTemplate* FindDialogTemplate(UINT id);
// Creates the dialog window (full-screen in the work area, hidden) with its
// controls and font, attached to `dialog`. Null on failure.
HWND CreateDialogFromTemplate(const DialogTemplate& t, CWnd* dialog, HWND owner);
// Creates a property sheet's page from its template: a hidden child of the
// sheet filling `area`, with its controls and font, attached to `page`.
HWND CreatePageFromTemplate(const DialogTemplate& t, CWnd* page, HWND sheet, const RECT& area);

}  // namespace qm
