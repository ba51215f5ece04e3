// A dialog holding one of each control, for the controls' tests. It
// records every notification its controls send (id and code) and lets a
// test colour its static texts.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/afx.h"
#include "platform/backend/test_driver.h"
#include "platform/ui/window/window_system.h"

namespace controls_test {

enum : int {
  kLabel = 2001,
  kPush = 2002,
  kCheck = 2003,
  kRadioOne = 2004,
  kRadioTwo = 2005,
  kEdit = 2006,
  kList = 2007,
  kCombo = 2008,
  kDropList = 2009,
  kGroupEnd = 2010,
  kDefault = 2011,
};
inline constexpr UINT kControlsDialog = 9201;
inline constexpr UINT kDefaultButtonDialog = 9202;

// Client rectangles (pixels) of the controls, from their dialog units
// (base units 7 by 13: x * 1.75, y * 1.625).
inline constexpr RECT kPushRect{9, 26, 79, 49};
inline constexpr RECT kCheckRect{88, 26, 176, 42};
inline constexpr RECT kRadioOneRect{9, 55, 79, 71};
inline constexpr RECT kRadioTwoRect{88, 55, 158, 71};
inline constexpr RECT kEditRect{9, 78, 184, 98};
inline constexpr RECT kListRect{9, 104, 184, 185};
inline constexpr RECT kComboTop{9, 195, 184, 195};  // the closed box starts here
inline constexpr RECT kDropListTop{193, 78, 237, 78};
inline constexpr int kWorkAreaTop = 26;

class CControlsDlg : public CDialog {
 public:
  explicit CControlsDlg(UINT id = kControlsDialog) : CDialog(id) {}
  std::vector<std::pair<int, UINT>> notes;  // (control id, notification code)
  std::vector<UINT> commands;               // WM_COMMAND without a control
  COLORREF labelColor = RGB(0, 0, 0);

  // The notifications of one control, in order.
  std::vector<UINT> NotesOf(int id) const {
    std::vector<UINT> codes;
    for (const auto& [from, code] : notes)
      if (from == id) codes.push_back(code);
    return codes;
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (lParam) {
      notes.emplace_back(LOWORD(wParam), HIWORD(wParam));
    } else {
      commands.push_back(LOWORD(wParam));
    }
    return CDialog::OnCommand(wParam, lParam);
  }
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd->GetDlgCtrlID() == kLabel) pDC->SetTextColor(labelColor);
    return brush;
  }
  DECLARE_MESSAGE_MAP()
};

// A framework object bound to a control of the dialog for as long as it
// lives, as DDX_Control binds one.
template <typename Control>
class Bound {
 public:
  Bound(CDialog& dlg, int id) { control_.SubclassDlgItem(static_cast<UINT>(id), &dlg); }
  ~Bound() { control_.UnsubclassWindow(); }
  Bound(const Bound&) = delete;
  Bound& operator=(const Bound&) = delete;
  Control* operator->() { return &control_; }
  Control& operator*() { return control_; }

 private:
  Control control_;
};

// The screen point at the centre of a client rectangle of the active window.
POINT CentreOnScreen(const RECT& client);
// The screen rectangle of a control of the active window.
RECT ScreenRectOf(int id);
// Of the open combo box list (a pop-up window), or an empty rectangle.
RECT OpenListRect();
// Points and rectangles here are in screen pixels, as the program lays out,
// at whatever device scale the driver draws (qm::TestDriver driver(3)).
//
// The colour of the screen pixel (x, y): the first of the scale x scale
// device pixels it is drawn with.
COLORREF ScreenColour(const qm::TestDriver& driver, int x, int y);
// Counts the pixels of a colour inside a screen rectangle, as drawn: each
// screen pixel counts as its scale x scale device pixels, so that the
// smoothed edges of text are counted as finely as they are drawn.
int CountPixels(const qm::TestDriver& driver, const RECT& screen, COLORREF color);
// Counts those for which `match` holds.
int CountPixelsWhere(const qm::TestDriver& driver, const RECT& screen, bool (*match)(COLORREF));
// Text drawn in red, in the grey of disabled text, or in black (with the
// shades of its smoothed edges).
bool Reddish(COLORREF c);
bool Greyish(COLORREF c);
bool Dark(COLORREF c);

}  // namespace controls_test
