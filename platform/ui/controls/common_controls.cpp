/*
 * Registers each common control's window class once, through a function-local static whose
 * initialiser runs only on the first call.
 */
#include "platform/ui/controls/common_controls.h"

namespace qm {

void InitCommonControls() {
  static const bool registered = [] {
    RegisterStaticClass();
    RegisterButtonClass();
    RegisterEditClass();
    RegisterListBoxClass();
    RegisterComboBoxClass();
    RegisterTabControlClass();
    RegisterListViewClass();
    RegisterProgressClass();
    return true;
  }();
  (void)registered;
}

}  // namespace qm
