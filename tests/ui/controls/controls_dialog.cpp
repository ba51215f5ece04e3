/*
 * Registers the two dialog templates under the resource ids the tests open, sends WM_CTLCOLOR to
 * CControlsDlg::OnCtlColor, and supplies the geometry and pixel helpers that the tests call from
 * driver steps. The geometry helpers read the active window, so they give the dialog's values only
 * while it is open and active. The pixel helpers turn screen pixels into the driver's device
 * pixels by its scale, so one test can run at several scales.
 */
#include "tests/ui/controls/controls_dialog.h"

#include "platform/ui/window/builtin_classes.h"

namespace controls_test {

namespace {

// Positions are in dialog units, which the header's factors turn into its pixel rectangles: Push
// at (5, 16), size 40 by 14, gives x 5 * 1.75 ≈ 9, y 16 * 1.625 = 26, right 9 + 70 = 79 and bottom
// 26 + 23 = 49, which is kPushRect. "Two" has no WS_GROUP, so it joins the group of "One", and the
// static kGroupEnd opens a new group, so arrow keys move between just those two.
constexpr qm::DialogItemTemplate kItems[] = {
    {qm::kStaticClass, u"Label text", kLabel, 5, 5, 80, 8, SS_LEFT},
    {qm::kButtonClass, u"Push", kPush, 5, 16, 40, 14, BS_PUSHBUTTON | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {qm::kButtonClass, u"Check", kCheck, 50, 16, 50, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {qm::kButtonClass, u"One", kRadioOne, 5, 34, 40, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {qm::kButtonClass, u"Two", kRadioTwo, 50, 34, 40, 10, BS_AUTORADIOBUTTON},
    {qm::kStaticClass, u"", kGroupEnd, 100, 34, 20, 8, WS_GROUP},
    {qm::kEditClass, u"", kEdit, 5, 48, 100, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {qm::kListBoxClass, nullptr, kList, 5, 64, 100, 50,
     LBS_SORT | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {qm::kComboBoxClass, nullptr, kCombo, 5, 120, 100, 60, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP},
    {qm::kComboBoxClass, nullptr, kDropList, 110, 48, 25, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
};
constexpr qm::DialogTemplate kDialog{WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 160, 160, u"Controls",
                                     8, u"System", kItems};

// A second layout whose BS_DEFPUSHBUTTON makes Enter in the edit field click kDefault, opened as
// kDefaultButtonDialog by the dialog-key tests.
constexpr qm::DialogItemTemplate kDefaultItems[] = {
    {qm::kEditClass, u"", kEdit, 5, 48, 100, 12, WS_BORDER | WS_TABSTOP},
    {qm::kButtonClass, u"Go", kDefault, 5, 70, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {qm::kButtonClass, u"Push", kPush, 50, 70, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
};
constexpr qm::DialogTemplate kDefaultDialog{WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 160, 160,
                                            u"Default", 8, u"System", kDefaultItems};

// Runs the registration while statics are initialised; the bool only carries that call.
const bool kRegistered = [] {
  qm::RegisterResourceObject(RT_DIALOG, kControlsDialog, kDialog);
  qm::RegisterResourceObject(RT_DIALOG, kDefaultButtonDialog, kDefaultDialog);
  return true;
}();

}  // namespace

BEGIN_MESSAGE_MAP(CControlsDlg, CDialog)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

POINT CentreOnScreen(const RECT& client) {
  POINT p{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  ClientToScreen(GetActiveWindow(), &p);
  return p;
}

RECT ScreenRectOf(int id) {
  RECT r{};
  GetWindowRect(GetDlgItem(GetActiveWindow(), id), &r);
  return r;
}

RECT OpenListRect() {
  // The open list of a combo box is a top-level window in the pop-up band with the list box class.
  // The first such window is taken, and the all-zero rectangle (right not past left) means no list
  // is open.
  for (qm::Window* t : qm::WindowSystem::Get().TopLevels()) {
    if (t->band == qm::Band::kPopup && t->windowClass == qm::FindWindowClass(qm::kListBoxClass)) return t->rect;
  }
  return RECT{0, 0, 0, 0};
}

COLORREF ScreenColour(const qm::TestDriver& driver, int x, int y) {
  // Samples only the top-left device pixel of the screen pixel's block: at scale 2, screen pixel
  // (10, 5) reads device pixel (20, 10).
  const int scale = driver.Screen().scale();
  return qm::ColorFromPixel(driver.Pixel(x * scale, y * scale));
}

int CountPixelsWhere(const qm::TestDriver& driver, const RECT& screen, bool (*match)(COLORREF)) {
  const int scale = driver.Screen().scale();
  int count = 0;
  // Walks device pixels, so each screen pixel adds up to scale * scale to the count.
  for (int y = screen.top * scale; y < screen.bottom * scale; ++y)
    for (int x = screen.left * scale; x < screen.right * scale; ++x)
      if (match(qm::ColorFromPixel(driver.Pixel(x, y)))) ++count;
  return count;
}

int CountPixels(const qm::TestDriver& driver, const RECT& screen, COLORREF color) {
  const int scale = driver.Screen().scale();
  int count = 0;
  for (int y = screen.top * scale; y < screen.bottom * scale; ++y)
    for (int x = screen.left * scale; x < screen.right * scale; ++x)
      if (qm::ColorFromPixel(driver.Pixel(x, y)) == color) ++count;
  return count;
}

bool Reddish(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 120 && GetBValue(c) < 120; }
bool Greyish(COLORREF c) {
  return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && GetRValue(c) >= 140 &&
         GetRValue(c) <= 200;
}
bool Dark(COLORREF c) { return GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60; }

}  // namespace controls_test
