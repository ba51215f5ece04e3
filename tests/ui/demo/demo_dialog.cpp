/*
 * Builds the demonstration dialog: it registers a dialog template, a two-menu menu and a matching
 * menu bar as resources, draws a decoded JPEG with two fonts of text and a colour swatch, and lets
 * the View menu's commands change the text colour, text size and border. Each command handler
 * updates a member, invalidates the client area and arms a one-millisecond timer; the timer
 * handler forces a paint and compose pass, writes the screen as PNG when a shot path is set, and
 * appends "shot" to the status file. With a status path set, the dialog also appends the screen
 * centres of its menu-bar buttons at start-up and of each open popup's items, so an outside test
 * can click them.
 */
#include "demo_dialog.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/image/imgdecmp.h"
#include "platform/image/png_io.h"
#include "platform/ui/window/command_bar_window.h"
#include "platform/ui/window/menu.h"
#include "platform/ui/window/menu_tracker.h"
#include "platform/ui/window/window_system.h"
#include "tests/image/jpeg_maker.h"

namespace demo {

namespace {

constexpr qm::DialogItemTemplate kItems[] = {
    {qm::kStaticClass, u"A static text control, centred, in the dialog's 8-point font.", IDC_STATIC,
     4, 138, 152, 20, SS_CENTER},
};
// DS_SETFONT makes the template's 8-point System font the dialog's font, and the static's position
// and size above are given in dialog units.
constexpr qm::DialogTemplate kDialog{WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT, 0, 0, 0, 160,
                                     165, u"Platform Demo", 8, u"System", kItems};

constexpr qm::MenuItemTemplate kFile[] = {
    {u"About...", kCmdAbout, 0, {}},
    {nullptr, 0, MF_SEPARATOR, {}},
    {u"Exit", ID_APP_EXIT, 0, {}},
};
constexpr qm::MenuItemTemplate kColors[] = {
    {u"Red", kCmdRed, 0, {}},
    {u"Green", kCmdGreen, 0, {}},
    {u"Blue", kCmdBlue, 0, {}},
};
constexpr qm::MenuItemTemplate kSizes[] = {
    {u"Small", kCmdSmall, 0, {}},
    {u"Large", kCmdLarge, 0, {}},
};
// A popup item carries an ID of 0 and its submenu table; kCmdUnhandled has no entry in this
// class's message map.
constexpr qm::MenuItemTemplate kView[] = {
    {u"Font Color", 0, MF_POPUP, kColors},
    {u"Font Size", 0, MF_POPUP, kSizes},
    {nullptr, 0, MF_SEPARATOR, {}},
    {u"Show Border", kCmdBorder, 0, {}},
    {u"Not Handled", kCmdUnhandled, 0, {}},
};
constexpr qm::MenuItemTemplate kTop[] = {
    {u"File", 0, MF_POPUP, kFile},
    {u"View", 0, MF_POPUP, kView},
};
constexpr qm::MenuTemplate kMenu{kTop};
// The button labels come from the strings that RegisterDemoResources adds under kLabelFile and
// kLabelView.
constexpr qm::MenuBarButtonTemplate kButtons[] = {
    {I_IMAGENONE, 9030, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, kLabelFile, 0},
    {I_IMAGENONE, 9031, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, kLabelView, 1},
};
// Registered under the same ID as the menu but as RT_MENUBAR, so the single InsertMenuBar(kMenuId)
// call in OnInitDialog finds both by that ID.
constexpr qm::MenuBarTemplate kMenuBar{kMenuId, kButtons};

// Posted from OnInitMenuPopup, so OnReportMenus runs only after the popup has been shown and its
// items laid out.
constexpr UINT kMsgReportMenus = WM_APP + 1;
// The picture's size in client pixels; OnPaint blits exactly this rectangle at the top-left corner
// and places the body text just under it.
constexpr int kPictureWidth = 240;
constexpr int kPictureHeight = 110;

// A read cursor over the encoded bytes, handed to the decoder through its lParam; the vector must
// outlive the decode.
struct JpegSource {
  const std::vector<std::uint8_t>* bytes;
  size_t offset;
};

// The decoder's data callback copies up to maxBytes from the current offset and advances it,
// returning 0 once every byte is used; for example, 1000 bytes asked for 4096 at a time give 1000
// and then 0.
DWORD PullJpeg(LPSTR buffer, DWORD maxBytes, LPARAM lParam) {
  auto* source = reinterpret_cast<JpegSource*>(lParam);
  const size_t left = source->bytes->size() - source->offset;
  const size_t n = std::min<size_t>(left, maxBytes);
  std::copy_n(source->bytes->data() + source->offset, n, buffer);
  source->offset += n;
  return static_cast<DWORD>(n);
}

// A dusk sky with a sun and hills, made as a JPEG and decoded as the
// program decodes its pictures.
HBITMAP MakePicture() {
  // The generator maps each pixel to a 0xRRGGBB value: first a disc of radius 18 around (170, 55),
  // then the ground below a wavy hill line, and otherwise a vertical sky gradient.
  const std::vector<std::uint8_t> jpeg = qm::test::MakeJpeg(
      kPictureWidth, kPictureHeight, [](int x, int y) -> std::uint32_t {
        const int dx = x - 170;
        const int dy = y - 55;
        if (dx * dx + dy * dy < 18 * 18) return 0xFFE9A0;
        // At x = 0 the hill top is at y = 80; sin(x / 23) swings it between 68 and 92.
        const int hill = 80 + static_cast<int>(12.0 * std::sin(x / 23.0));
        // Below the hill, every 4 rows deeper adds 1 to the green byte.
        if (y > hill) return 0x2F6B3A + static_cast<std::uint32_t>((y - hill) / 4) * 0x000100;
        // t runs from 0 on the top row to 252 on the bottom row (109 * 255 / 110 = 252); red and
        // green rise with it and blue falls.
        const int t = y * 255 / kPictureHeight;
        return (static_cast<std::uint32_t>(40 + t / 2) << 16) |
               (static_cast<std::uint32_t>(60 + t / 3) << 8) | static_cast<std::uint32_t>(150 - t / 4);
      });
  JpegSource source{&jpeg, 0};
  HBITMAP bitmap = nullptr;
  DecompressImageInfo info{};
  info.dwSize = sizeof info;
  info.phBM = &bitmap;
  info.iBitDepth = 32;
  info.lParam = reinterpret_cast<LPARAM>(&source);
  info.iScale = 100;
  info.pfnGetData = PullJpeg;
  // On failure nullptr is returned and OnPaint skips the blit; on success the dialog owns the
  // bitmap and deletes it in its destructor.
  return SUCCEEDED(DecompressImageIndirect(&info)) ? bitmap : nullptr;
}

}  // namespace

// This must run before the dialog is created, because CDialog(kDialogId) and InsertMenuBar look
// these resources up by ID; the constructor calls it.
void RegisterDemoResources() {
  qm::RegisterResourceObject(RT_DIALOG, kDialogId, kDialog);
  qm::RegisterResourceObject(RT_MENU, kMenuId, kMenu);
  qm::RegisterResourceObject(RT_MENUBAR, kMenuId, kMenuBar);
  qm::RegisterString(kLabelFile, u"File");
  qm::RegisterString(kLabelView, u"View");
}

// OnColor and OnSize each take a whole contiguous command range (9021 to 9023 and 9024 to 9025),
// so the IDs in the header must stay consecutive.
BEGIN_MESSAGE_MAP(CDemoDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_INITMENUPOPUP()
  ON_WM_TIMER()
  ON_MESSAGE(kMsgReportMenus, OnReportMenus)
  ON_COMMAND_RANGE(kCmdRed, kCmdBlue, OnColor)
  ON_COMMAND_RANGE(kCmdSmall, kCmdLarge, OnSize)
  ON_COMMAND(kCmdBorder, OnBorder)
  ON_COMMAND(kCmdAbout, OnAbout)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdRed, kCmdBlue, OnUpdateColor)
  ON_UPDATE_COMMAND_UI(kCmdBorder, OnUpdateBorder)
END_MESSAGE_MAP()

CDemoDlg::CDemoDlg() : CDialog(kDialogId) { RegisterDemoResources(); }

CDemoDlg::~CDemoDlg() {
  if (picture_) DeleteObject(picture_);
}

BOOL CDemoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The menu bar is inserted before the status block below reads the command bar's button
  // rectangles.
  GetCommandBar()->InsertMenuBar(kMenuId);
  GetCommandBar()->SetSizes(CSize(23, 22), CSize(16, 16));
  picture_ = MakePicture();
  // The status file is truncated so each run starts it empty; each button's centre is then
  // reported in screen pixels as the bar's origin plus the midpoint of the button's rectangle.
  if (!m_statusPath.empty()) {
    std::ofstream(m_statusPath, std::ios::trunc).flush();
    // Where the menu bar's buttons are, for the window test's clicks.
    CRect bar;
    GetCommandBar()->GetWindowRect(&bar);
    const auto& buttons = qm::CommandBarOf(GetCommandBar()->m_hWnd)->buttons();
    for (size_t i = 0; i < buttons.size(); ++i) {
      Report("button " + CString(buttons[i].label.c_str()).ToUtf8() + " " +
             std::to_string(bar.left + (buttons[i].rect.left + buttons[i].rect.right) / 2) + " " +
             std::to_string(bar.top + (buttons[i].rect.top + buttons[i].rect.bottom) / 2));
    }
    // The first shot records the starting screen once the dialog has been shown.
    ShootSoon();
  }
  return TRUE;
}

// The file is reopened in append mode for each line, so lines from OnInitDialog, OnReportMenus and
// the command handlers land in the order of the calls.
void CDemoDlg::Report(const std::string& line) const {
  if (m_statusPath.empty()) return;
  std::ofstream out(m_statusPath, std::ios::app);
  out << line << "\n";
}

// The screen is written when the loop next comes round, after the command
// has been handled and the menus have closed.
void CDemoDlg::ShootSoon() { SetTimer(1, 1); }

void CDemoDlg::OnTimer(UINT_PTR) {
  // The timer is killed first, so each ShootSoon yields exactly one shot.
  KillTimer(1);
  // A busy machine may fire the timer before the loop's paint pass: what is
  // still damaged is painted now, so the picture always shows the change.
  qm::WindowSystem& windows = qm::WindowSystem::Get();
  windows.PaintPass();
  windows.Compose();
  if (!m_shotPath.empty()) qm::WritePng(windows.Screen(), m_shotPath);
  // "shot" is reported only after WritePng returns, so the picture is complete by the time this
  // line appears.
  Report("shot");
}

void CDemoDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (picture_) {
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(CBitmap::FromHandle(picture_));
    dc.BitBlt(0, 0, kPictureWidth, kPictureHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
  }
  // A transparent background lets both texts draw over the picture without boxes behind them.
  dc.SetBkMode(TRANSPARENT);

  CFont title;
  // A negative height asks GDI for a character height of 22 rather than a cell height;
  // m_textHeight below is negative for the same reason.
  title.CreateFont(-22, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_ROMAN, u"Times New Roman");
  CFont* oldFont = dc.SelectObject(&title);
  dc.SetTextColor(RGB(255, 255, 255));
  dc.TextOut(10, 8, CString(u"Quillmere"));

  CFont body;
  body.CreateFont(m_textHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, u"Arial");
  dc.SelectObject(&body);
  dc.SetTextColor(m_color);
  // The body text wraps under the picture and stops 6 pixels left of the swatch (196 - 6 = 190)
  // and 40 pixels above the client bottom.
  CRect text(8, kPictureHeight + 8, kSwatch.left - 6, client.bottom - 40);
  dc.DrawText(CString(u"In the beginning was the Word, and the Word was with God, and the Word was God."),
              &text, DT_LEFT | DT_WORDBREAK);
  // The original font is restored while title and body still exist, so neither is destroyed while
  // it is selected into the DC.
  dc.SelectObject(oldFont);

  dc.FillSolidRect(&kSwatch, m_color);
  // The frame is drawn last, so it lies over the picture along the client edges.
  if (m_bBorder) {
    CBrush frame(RGB(0, 0, 0));
    dc.FrameRect(&client, &frame);
  }
}

void CDemoDlg::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
  // The program's menu-state walk: enable what has a handler, run updates.
  CCmdUI state;
  state.m_pMenu = pPopupMenu;
  state.m_nIndexMax = static_cast<UINT>(pPopupMenu->GetMenuItemCount());
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
    // Items with ID 0, such as separators, get no update.
    if (state.m_nID == 0) continue;
    // Items above 600000 take the submenu branch: their submenu is attached and DoUpdate gets
    // FALSE, so they are not disabled for lacking a handler.
    if (state.m_nID > 600000) {
      state.m_pSubMenu = pPopupMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
      state.DoUpdate(this, FALSE);
    } else {
      state.m_pSubMenu = nullptr;
      state.DoUpdate(this, TRUE);
    }
  }
  // Once the popup is up, say where its items are, for the window test.
  if (!m_statusPath.empty()) PostMessage(kMsgReportMenus);
  // The base handler runs after the walk, which has already set each item's state.
  CDialog::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
}

// Every item of every open level is reported, so with a cascade open both the View popup and the
// Font Color popup are listed; each centre is the popup's origin plus the item rectangle's
// midpoint.
LRESULT CDemoDlg::OnReportMenus(WPARAM, LPARAM) {
  const qm::MenuTracker& tracker = qm::MenuTracker::Get();
  for (size_t level = 0; level < tracker.Depth(); ++level) {
    const qm::MenuTracker::Level& l = tracker.LevelAt(level);
    const RECT popup = qm::WindowSystem::Get().ScreenRect(l.window);
    for (size_t i = 0; i < l.menu->items.size(); ++i) {
      const RECT r = qm::MenuTracker::ItemRect(*l.menu, static_cast<int>(i));
      Report("item " + CString(l.menu->items[i].text.c_str()).ToUtf8() + " " +
             std::to_string(popup.left + (r.left + r.right) / 2) + " " +
             std::to_string(popup.top + (r.top + r.bottom) / 2));
    }
  }
  return 0;
}

void CDemoDlg::OnColor(UINT id) {
  // Any ID other than red or green gives blue; OnUpdateColor repeats this mapping and must stay in
  // step with it.
  m_color = id == kCmdRed ? RGB(255, 0, 0) : id == kCmdGreen ? RGB(0, 128, 0) : RGB(0, 0, 255);
  Report("command " + std::to_string(id));
  // Invalidate(FALSE) repaints without erasing the background.
  Invalidate(FALSE);
  ShootSoon();
}

void CDemoDlg::OnSize(UINT id) {
  // The heights are negative character heights: -11 for Small, -18 for Large and -14 by default.
  m_textHeight = id == kCmdSmall ? -11 : -18;
  Report("command " + std::to_string(id));
  Invalidate(FALSE);
  ShootSoon();
}

void CDemoDlg::OnBorder() {
  m_bBorder = !m_bBorder;
  Report("command " + std::to_string(kCmdBorder));
  Invalidate(FALSE);
  ShootSoon();
}

void CDemoDlg::OnAbout() {
  // About reports nothing and takes no shot; MessageBox runs modally until the box is closed.
  MessageBox(u"Quillmere platform demonstration.\n\nWindows, menus and drawing.", u"About");
}

void CDemoDlg::OnUpdateColor(CCmdUI* pCmdUI) {
  const COLORREF c = pCmdUI->m_nID == kCmdRed ? RGB(255, 0, 0)
                     : pCmdUI->m_nID == kCmdGreen ? RGB(0, 128, 0)
                                                  : RGB(0, 0, 255);
  // The radio mark goes on the item whose colour equals m_color, and the handlers only ever set
  // m_color to one of these three values.
  pCmdUI->SetRadio(c == m_color);
}

void CDemoDlg::OnUpdateBorder(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bBorder); }

}  // namespace demo
