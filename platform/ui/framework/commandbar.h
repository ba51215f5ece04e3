// The command bar: the strip at the bottom of the screen that belongs to a
// window (its owner). It holds a menu bar of drop-down buttons over the
// popups of a menu, and plain buttons that send a command.
//
// Every dialog gets one from CDialog::OnInitDialog (CDialog::GetCommandBar,
// or the framework-style member m_pWndEmptyCB). A program may also create
// its own with Create(owner); the screen shows the newest visible bar of the
// active window.
//
//   GetCommandBar()->InsertMenuBar(129);              // "Bible", "View", "Action"
//   GetCommandBar()->SetSizes(CSize(23, 22), CSize(16, 16));
//
//   bar.AddTextButton(IDCANCEL, u"Cancel");           // plain buttons
//   bar.AddSeparator();
//   bar.AddTextButton(IDOK, u"OK");
//
// A drop-down button opens its popup upward from the bar; the owner gets
// WM_INITMENUPOPUP before each popup or sub-popup opens, and a chosen item
// is posted to the owner as WM_COMMAND (LOWORD the item's id, lParam 0).
// A plain button posts WM_COMMAND with its command id when tapped.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/framework/afxwin.h"

inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;

class CCeCommandBar : public CWnd {
 public:
  CCeCommandBar();
  ~CCeCommandBar() override;

  // Creates the bar for `owner` (shown at the bottom of the screen whatever
  // the styles say; they are accepted as the framework's).
  BOOL Create(CWnd* owner, DWORD ctrlStyle = TBSTYLE_FLAT,
              DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, UINT nID = AFX_IDW_TOOLBAR);
  BOOL CreateEx(CWnd* owner, DWORD ctrlStyle, DWORD style, const RECT& borders, UINT nID);

  // Replaces the buttons with the menu-bar description `menuBarId`
  // (RT_MENUBAR) and loads its menu. FALSE (bar unchanged) when the
  // description or its menu is missing.
  BOOL InsertMenuBar(UINT menuBarId, int button = 0);
  // Stored; buttons size themselves to their text.
  BOOL SetSizes(SIZE button, SIZE image);
  CSize GetButtonSize() const { return buttonSize_; }
  CSize GetImageSize() const { return imageSize_; }
  // Tool-bar images: this screen shows text only. FALSE/-1 when the
  // resource is missing; otherwise accepted and not shown.
  BOOL LoadToolBar(UINT resourceId);
  int AddBitmap(UINT bitmapId, int numImages);

  // A plain button: a tap posts WM_COMMAND `id` to the owner.
  BOOL AddTextButton(UINT id, LPCWSTR label);
  BOOL AddSeparator();
  // A drop-down button over popup `submenu` of the bar's menu.
  BOOL AddMenuButton(UINT id, LPCWSTR label, int submenu);
  BOOL EnableButton(UINT id, BOOL enable);
  int GetButtonCount() const;

  // The menu of the menu bar (null without one). It lives as long as the bar.
  CMenu* GetMenu() const;
  // Opens drop-down button `index` (as a tap would); FALSE if it has no popup.
  BOOL OpenMenu(int index);

 private:
  // A bar is made for its owner, never from a class name.
  using CWnd::Create;

  struct Impl;
  std::unique_ptr<Impl> impl_;
  CSize buttonSize_{23, 22};
  CSize imageSize_{16, 16};

  friend struct CommandBarAccess;
};
