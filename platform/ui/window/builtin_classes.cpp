// The window classes the platform registers when the window system starts.
#include "platform/ui/window/builtin_classes.h"

#include "platform/gdi/gdi.h"
#include "platform/ui/controls/list_view.h"
#include "platform/ui/controls/soft_keyboard.h"
#include "platform/ui/window/theme.h"
#include "platform/ui/window/window_system.h"

namespace qm {

HFONT GetStockFontForControls() { return static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

void RegisterBuiltinClasses() {
  RegisterWindowClass(WindowClass{kPlainClass, {}, theme::kDialogBackground});
  RegisterDialogClass();
  RegisterStaticClass();
  RegisterButtonClass();
  RegisterEditClass();
  RegisterListBoxClass();
  RegisterComboBoxClass();
  RegisterTabControlClass();
  RegisterListViewClass();
  RegisterSoftKeyboardClass();
  RegisterNoticeClass();
  RegisterShellClasses();
  RegisterCommandBarClass();
  RegisterMenuPopupClass();
}

}  // namespace qm
