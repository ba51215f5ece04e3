// Drawing helpers shared by the main window and the Bible Index.
#pragma once

#include "platform/base/cstring.h"
#include "platform/gdi/afxgdi.h"

// The colour of the title text and of the rule under it.
inline constexpr COLORREF kTitleColor = RGB(0, 0, 156);
inline constexpr int kTitleBarHeight = 24;  // the rule lies at this y
inline constexpr int kTitleTextLeft = 8;

// Width and height of the whole text in the font selected into pDC.
CSize GetTextSize(CDC* pDC, CString& text);

// The title in bold dark blue at the top of the window, a rule under it.
// The bold face is made from the font selected into pDC.
void DrawTitleBar(CDC* pDC, CString& title);
