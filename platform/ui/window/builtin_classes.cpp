// The window classes the window system registers when it starts.
#include "platform/ui/window/builtin_classes.h"

#include "platform/gdi/gdi.h"
#include "platform/ui/window/soft_keyboard.h"
#include "platform/ui/window/theme.h"
#include "platform/ui/window/window_system.h"

namespace qm {

HFONT GetStockFontForControls() { return static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

void RegisterBuiltinClasses() {
  RegisterWindowClass(WindowClass{kPlainClass, {}, theme::kDialogBackground});
  RegisterSoftKeyboardClass();
  RegisterNoticeClass();
  RegisterShellClasses();
  RegisterCommandBarClass();
  RegisterMenuPopupClass();
}

}  // namespace qm
