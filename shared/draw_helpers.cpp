/*
 * Two GDI helpers for the main window and the Bible Index. GetTextSize measures a whole string in
 * the device context's current font. DrawTitleBar draws a bold title and a one-pixel rule beneath
 * it, both spanning the device's full horizontal resolution.
 */
#include "shared/draw_helpers.h"

CSize GetTextSize(CDC* pDC, CString& text) {
  SIZE size{0, 0};
  GetTextExtentExPoint(pDC->GetSafeHdc(), text, text.GetLength(), 0, nullptr, nullptr, &size);
  return CSize(size);
}

void DrawTitleBar(CDC* pDC, CString& title) {
  const HDC hdc = pDC->GetSafeHdc();
  // The rule's width comes from HORZRES, the device's whole horizontal resolution, not from a
  // window's client rectangle.
  const int width = GetDeviceCaps(hdc, HORZRES);

  LOGFONT logFont{};
  // The bold face copies the LOGFONT of the font currently selected, so its size and face follow
  // whatever the caller selected before the call.
  GetObject(GetCurrentObject(hdc, OBJ_FONT), sizeof logFont, &logFont);
  logFont.lfWeight = FW_BOLD;
  CFont titleFont;
  titleFont.CreateFontIndirect(&logFont);
  CFont* oldFont = pDC->SelectObject(&titleFont);
  pDC->SetTextColor(kTitleColor);
  CRect textRect(kTitleTextLeft, 0, width, kTitleBarHeight);
  pDC->DrawText(title, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  pDC->SelectObject(oldFont);

  CPen rulePen(PS_SOLID, 1, kTitleColor);
  CPen* oldPen = pDC->SelectObject(&rulePen);
  pDC->MoveTo(0, kTitleBarHeight);
  pDC->LineTo(width, kTitleBarHeight);
  pDC->SelectObject(oldPen);
}
