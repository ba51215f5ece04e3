// The window classes the window system brings: plain windows, notices, the
// soft keyboard, and the shell's navigation bar, menu strip, command bars
// and menu popups. The controls register theirs (InitCommonControls) and the
// framework its dialog class.
#pragma once

#include "platform/base/wintypes.h"

namespace qm {

inline constexpr const char16_t* kPlainClass = u"qm.Window";
inline constexpr const char16_t* kNavBarClass = u"qm.NavBar";
inline constexpr const char16_t* kMenuStripClass = u"qm.MenuStrip";
inline constexpr const char16_t* kCommandBarClass = u"qm.CommandBar";
inline constexpr const char16_t* kMenuPopupClass = u"qm.MenuPopup";
inline constexpr const char16_t* kNoticeClass = u"qm.Notice";

void RegisterBuiltinClasses();
void RegisterNoticeClass();
void RegisterShellClasses();
void RegisterCommandBarClass();
void RegisterMenuPopupClass();

// The font of a control that was given none.
HFONT GetStockFontForControls();

}  // namespace qm
