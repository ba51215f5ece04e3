// The look of the screen: its bands, colours and the fonts of the shell.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/surface.h"

namespace qm::theme {

inline constexpr int kNavBarHeight = 26;
inline constexpr int kMenuBarHeight = 26;
inline constexpr RECT kNavBarRect{0, 0, kScreenWidth, kNavBarHeight};
inline constexpr RECT kWorkArea{0, kNavBarHeight, kScreenWidth, kScreenHeight - kMenuBarHeight};
inline constexpr RECT kMenuBarRect{0, kScreenHeight - kMenuBarHeight, kScreenWidth, kScreenHeight};

inline constexpr COLORREF kDesktop = RGB(0, 0, 0);
inline constexpr COLORREF kDialogBackground = RGB(255, 255, 255);
inline constexpr COLORREF kText = RGB(0, 0, 0);
inline constexpr COLORREF kNavBar = RGB(16, 52, 120);
inline constexpr COLORREF kNavBarLine = RGB(8, 28, 70);
inline constexpr COLORREF kNavText = RGB(255, 255, 255);
inline constexpr COLORREF kNavButtonPressed = RGB(70, 110, 190);
inline constexpr COLORREF kMenuBar = RGB(232, 234, 238);
inline constexpr COLORREF kMenuBarLine = RGB(150, 154, 162);
// What is chosen or pressed (a selected item, a pressed button) is shown in
// the navigation bar's blue.
inline constexpr COLORREF kHighlight = kNavBar;
inline constexpr COLORREF kHighlightText = RGB(255, 255, 255);
// The selected row of a list view that does not have the focus.
inline constexpr COLORREF kInactiveHighlight = RGB(200, 204, 212);
inline constexpr COLORREF kGrayText = RGB(150, 150, 150);
inline constexpr COLORREF kMenuBackground = RGB(255, 255, 255);
inline constexpr COLORREF kMenuBorder = RGB(96, 100, 110);
inline constexpr COLORREF kSeparator = RGB(200, 202, 208);
inline constexpr COLORREF kButtonFace = RGB(240, 240, 240);
inline constexpr COLORREF kButtonBorder = RGB(96, 100, 110);
// A scroll bar's track, and its thumb while disabled.
inline constexpr COLORREF kScrollTrack = RGB(208, 212, 220);
// The soft keyboard's keys, and a key that is on (Shift, Caps, the second
// layer).
inline constexpr COLORREF kSoftKey = RGB(255, 255, 255);
inline constexpr COLORREF kSoftKeyEdge = RGB(150, 154, 162);
inline constexpr COLORREF kSoftKeyToggled = RGB(200, 204, 212);

// The sunken 3-D edge of a control with WS_EX_CLIENTEDGE, two lines deep:
// shadow outside and dark shadow inside along the top and left, light
// outside and face inside along the bottom and right.
inline constexpr COLORREF kEdgeShadow = RGB(128, 128, 128);
inline constexpr COLORREF kEdgeDarkShadow = RGB(64, 64, 64);
inline constexpr COLORREF kEdgeLight = RGB(255, 255, 255);
inline constexpr COLORREF kEdgeFace = RGB(192, 192, 192);

// The shell's faces: "Tahoma" (a sans face) as on the device.
inline constexpr const char16_t* kShellFace = u"Tahoma";
inline constexpr int kShellFontHeight = -12;     // menus, buttons
inline constexpr int kCaptionFontHeight = -13;   // navigation bar caption, bold

}  // namespace qm::theme
