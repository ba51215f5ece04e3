// Helpers the framework's files share.
#pragma once

#include "platform/ui/framework/afxwin.h"

namespace qm {
class Window;
struct DialogTemplate;
}

namespace qm {

// Dialog units to pixels with the base units 6 by 13 (rounded to nearest).
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);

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
