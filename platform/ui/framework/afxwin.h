// The class framework: command targets, windows, the application, dialogs,
// menus, menu-state updates and the paint contexts.
//
// A CWnd is attached to a window of the window system (m_hWnd). Messages
// reach CWnd::WindowProc, which looks in the message map; a message with no
// entry, or a handler that calls Default() or its base class's handler, goes
// on to the window's default processing (the window class's own behaviour,
// then DefWindowProc). Commands (WM_COMMAND) go through OnCmdMsg: first the
// window's map, then, for dialogs, the application's map.
#pragma once

#include <memory>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "platform/gdi/afxgdi.h"
#include "platform/gdi/geometry.h"
#include "platform/ui/framework/afxmsg.h"
#include "platform/ui/window/bound_object.h"
#include "platform/ui/window/resource_types.h"
#include "platform/ui/window/winuser.h"

class CWnd;
class CMenu;
class CCeCommandBar;
class CDataExchange;

// A small modal box with the text and one "OK" (or "OK" and "Cancel",
// "Yes" and "No") in its menu bar. Returns the button's id. Built on CDialog.
int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

class CObject {
 public:
  CObject() = default;
  virtual ~CObject() = default;
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};

// Filled by OnCmdMsg when the caller only asks whether a handler exists.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
};

class CCmdTarget : public CObject {
 public:
  // Looks for a WM_COMMAND entry (nCode CN_COMMAND or a notification code)
  // or an update handler (CN_UPDATE_COMMAND_UI, pExtra a CCmdUI*) for nID.
  // With pHandlerInfo the handler is not run: the answer says whether one
  // exists and pHandlerInfo->pTarget names the object that has it.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  // Finds the entry of this object's map chain for a message (nID and
  // nCode 0 for plain window messages). Null when there is none.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT nCode, UINT nID) const;

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The state of one command's user interface: a menu item, or a window
// (m_pOther) such as a command-bar button. Update handlers call Enable,
// SetCheck, SetRadio or SetText on it.
class CCmdUI {
 public:
  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CMenu* m_pMenu = nullptr;        // the menu holding the item, or null
  CMenu* m_pSubMenu = nullptr;     // the sub-popup this item opens, or null
  CMenu* m_pParentMenu = nullptr;
  CWnd* m_pOther = nullptr;        // a window instead of a menu item
  UINT m_nIndexMax = 0;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;

  virtual ~CCmdUI() = default;
  // A sub-popup entry (m_pSubMenu set) is left as it is.
  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);  // 0 none, 1 tick
  virtual void SetRadio(BOOL bOn = TRUE); // a dot
  virtual void SetText(LPCWSTR text);
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Offers the item to pTarget's update handlers. With bDisableIfNoHndler,
  // an item whose handler did not call Enable is disabled when pTarget (with
  // its routing) has no command handler for m_nID. TRUE if a handler ran.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

class CMenu : public CObject, public qm::BoundObject {
 public:
  CMenu() = default;
  ~CMenu() override;  // destroys the menu it owns (not one made by FromHandle)

  HMENU m_hMenu = nullptr;

  HMENU GetSafeHmenu() const { return m_hMenu; }
  operator HMENU() const { return m_hMenu; }  // NOLINT(google-explicit-constructor)
  // The wrapper attached to `menu`, or one that lives as long as the menu.
  static CMenu* FromHandle(HMENU menu);
  BOOL Attach(HMENU menu);
  HMENU Detach();
  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL LoadMenu(UINT nIDResource);
  BOOL DestroyMenu();

  int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
  UINT GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
  CMenu* GetSubMenu(int nPos) const;
  UINT GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
  int GetMenuString(UINT nIDItem, LPWSTR buffer, int maxCount, UINT nFlags) const {
    return ::GetMenuString(m_hMenu, nIDItem, buffer, maxCount, nFlags);
  }
  int GetMenuString(UINT nIDItem, CString& text, UINT nFlags) const;
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
  }
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
  }
  BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT nFlags) {
    return ::CheckMenuRadioItem(m_hMenu, first, last, item, nFlags);
  }
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCWSTR text = nullptr) {
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, text);
  }
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCWSTR text = nullptr) {
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, text);
  }
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCWSTR text = nullptr) {
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, text);
  }
  BOOL DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
  BOOL RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }

 private:
  void HandleGone() override { m_hMenu = nullptr; }

  bool owned_ = false;
};

// The framework's window object. The window system sees it as a
// qm::WindowObject bound to its window.
class CWnd : public CCmdTarget, public qm::WindowObject {
 public:
  CWnd() = default;
  // Destroys the window if it still exists.
  ~CWnd() override;

  HWND m_hWnd = nullptr;

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }  // NOLINT(google-explicit-constructor)
  // The CWnd attached to `hwnd`; for a window without one, a wrapper that
  // lives as long as the window. Null for null.
  static CWnd* FromHandle(HWND hwnd);
  // The attached CWnd only (no wrapper).
  static CWnd* FromHandlePermanent(HWND hwnd);

  // Creates a window of `className` (null: a plain window) and attaches it.
  virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                      CWnd* parent, UINT nID);
  BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                const RECT& rect, CWnd* parent, UINT nID);
  virtual BOOL DestroyWindow();
  // Binds this object to an existing window (a dialog's control): from now
  // on its messages come here first, then to the control's own behaviour.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* parent);
  HWND UnsubclassWindow();
  BOOL Attach(HWND hwnd) { return SubclassWindow(hwnd); }
  HWND Detach() { return UnsubclassWindow(); }

  // The message map dispatch, then DefWindowProc.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The window's default processing (its class's behaviour).
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Default processing of the message being handled now.
  LRESULT Default();
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual void DoDataExchange(CDataExchange* pDX);
  // Runs DoDataExchange: TRUE saves controls into members, FALSE loads them.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
  }

  // Painting
  void InvalidateRect(LPCRECT rect = nullptr, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, rect, bErase); }
  void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
  void ValidateRect(LPCRECT rect = nullptr) { ::ValidateRect(m_hWnd, rect); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  CDC* GetDC();
  int ReleaseDC(CDC* dc);

  // Geometry
  void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
  void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
  void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
  void ClientToScreen(LPRECT r) const;
  void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
  void ScreenToClient(LPRECT r) const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
  }
  void MoveWindow(LPCRECT r, BOOL repaint = TRUE) {
    MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint);
  }
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  // A full-screen dialog fills the work area already; others are centred
  // over the work area (or `alternate`).
  void CenterWindow(CWnd* alternate = nullptr);

  // Text
  void SetWindowText(LPCWSTR text) { ::SetWindowText(m_hWnd, text); }
  void GetWindowText(CString& text) const;
  int GetWindowText(LPWSTR buffer, int maxCount) const { return ::GetWindowText(m_hWnd, buffer, maxCount); }
  int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
  void SetDlgItemText(int id, LPCWSTR text) { ::SetDlgItemText(m_hWnd, id, text); }
  int GetDlgItemText(int id, CString& text) const;
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  HICON SetIcon(HICON icon, BOOL bBigIcon);
  HICON GetIcon(BOOL bBigIcon) const;

  // State
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

  // Relations
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  CWnd* GetTopLevelParent() const;
  CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessage(::GetDlgItem(m_hWnd, id), message, wParam, lParam);
  }
  // GW_CHILD: the first child; GW_HWNDNEXT, GW_HWNDPREV, GW_OWNER and the
  // others as ::GetWindow.
  CWnd* GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
  // The dialog's buttons by id.
  void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
  UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
  void CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  // Windows on this screen carry no menu of their own (menus live in
  // command bars), so this is null.
  CMenu* GetMenu() const { return nullptr; }

  // Focus and capture
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
  CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
  static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
  static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }

  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* unused = nullptr) {
    return ::SetTimer(m_hWnd, id, elapse, unused);
  }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK) {
    return ::MessageBox(m_hWnd, text, caption, type);
  }

  // Modal loop (used by CDialog::DoModal): dispatches messages until
  // ContinueModal() says no, then returns the result given to EndModalLoop.
  int RunModalLoop();
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int nResult);

 protected:
  // Default handlers: each hands the message to Default().
  afx_msg void OnPaint();
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);

  // Called after the window is gone (WM_NCDESTROY).
  virtual void PostNcDestroy() {}

  // Flags of the modal loop.
  int m_nModalResult = -1;
  bool m_bContinueModal = false;

  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

  // What the window system calls on the object bound to a window.
  void WindowBound(qm::Window* window) override;
  void WindowDestroyed() override;
  void HandleGone() override { m_hWnd = nullptr; }
  LRESULT ObjectWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    return WindowProc(message, wParam, lParam);
  }
};

// The application: one object per program, constructed statically, found by
// AfxGetApp(). qm::RunApplication calls InitInstance and, when it returns
// TRUE, Run (the message loop until PostQuitMessage), then ExitInstance.
class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(LPCWSTR appName = nullptr);
  ~CWinApp() override;

  CWnd* m_pMainWnd = nullptr;
  LPCWSTR m_pszAppName = nullptr;
  HINSTANCE m_hInstance = nullptr;

  virtual BOOL InitInstance();
  virtual int Run();
  virtual int ExitInstance();
  HICON LoadIcon(UINT nIDResource) const;
  HICON LoadIcon(LPCWSTR name) const;

  // The wait cursor: the pointer shows as busy from BeginWaitCursor until
  // as many EndWaitCursor calls; RestoreWaitCursor shows it again while one
  // is open (after something else changed the pointer).
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

 protected:
  // ID_APP_EXIT: sends WM_CLOSE to m_pMainWnd.
  afx_msg void OnAppExit();

  int m_nWaitCursorCount = 0;

  DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// Data exchange between a dialog's controls and its members.
class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
      : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
  BOOL m_bSaveAndValidate;  // TRUE: controls to members
  CWnd* m_pDlgWnd;
  // The control's window; null when the dialog has none with that id.
  HWND PrepareCtrl(int nIDC);
  // Ends the exchange: UpdateData returns FALSE.
  [[noreturn]] void Fail();
};

// Binds rControl to the dialog's control nIDC (once).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);

// A modal dialog built from a dialog template (RT_DIALOG). DoModal creates
// it full-screen in the work area with its controls (dialog units turned
// into pixels with the base units of the dialog's font, 7 by 13 for the
// 8-point dialog font: x * 1.75, y * 1.625), sends
// WM_INITDIALOG (OnInitDialog), runs a nested modal loop until EndDialog,
// destroys the window and returns the result.
class CDialog : public CWnd {
 public:
  CDialog() = default;
  explicit CDialog(UINT nIDTemplate, CWnd* pParent = nullptr);
  ~CDialog() override;

  // The result given to EndDialog; -1 when the template is missing. When the
  // back end has no input left (a test script used up), every open modal
  // loop ends with IDCANCEL.
  virtual INT_PTR DoModal();
  // Prepares the dialog: loads the controls' values (UpdateData(FALSE)) and
  // creates the command bar. Returns TRUE: the first control gets the focus.
  virtual BOOL OnInitDialog();
  // UpdateData(TRUE), then EndDialog(IDOK) when it succeeded.
  virtual void OnOK();
  // EndDialog(IDCANCEL).
  virtual void OnCancel();
  // Makes the modal loop end with nResult after the current message.
  void EndDialog(int nResult);
  // Builds the dialog from `dialogTemplate` (static data) instead of a
  // resource.
  BOOL InitModalIndirect(const qm::DialogTemplate* dialogTemplate, CWnd* pParent = nullptr);
  // The template DoModal builds from: the one given to InitModalIndirect,
  // else resource m_nIDTemplate; null when there is none.
  const qm::DialogTemplate* GetTemplate() const;
  // Routes a command not handled by the dialog to the application.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // The dialog's command bar, made by the base OnInitDialog (the program
  // does not create or delete it): put a menu bar into it with
  // InsertMenuBar, or buttons with AddTextButton. Null before OnInitDialog.
  CCeCommandBar* GetCommandBar() const { return m_pWndEmptyCB; }
  CCeCommandBar* m_pWndEmptyCB = nullptr;

  UINT m_nIDHelp = 0;
  UINT m_nIDTemplate = 0;
  CWnd* m_pParentWnd = nullptr;
  // Dialogs are shown full-screen in the work area (the only kind here).
  BOOL m_bFullScreen = TRUE;

  // Moves the focus to the next/previous tab stop or to a given control.
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* control);

 protected:
  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

 private:
  std::unique_ptr<CCeCommandBar> commandBar_;
  const qm::DialogTemplate* indirect_ = nullptr;

  DECLARE_MESSAGE_MAP()
};

// The paint context of a window's WM_PAINT: BeginPaint in the constructor,
// EndPaint in the destructor. Draws in client coordinates, clipped to the
// damaged part (m_ps.rcPaint).
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps{};

 protected:
  HWND m_hWnd = nullptr;
};

// A context on a window's client area outside WM_PAINT. What it draws is
// shown at the next paint pass.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd = nullptr;
};

// A static text (class "Static"): SS_LEFT, SS_CENTER or SS_RIGHT, word
// wrapped; the parent may colour it through WM_CTLCOLORSTATIC.
class CStatic : public CWnd {
 public:
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT nID = 0xFFFF);

 private:
  // A static text is made from its text, never from a class name.
  using CWnd::Create;
};

// A push button, check box or radio button (class "Button"). A click sends
// WM_COMMAND (id, BN_CLICKED) to the parent.
class CButton : public CWnd {
 public:
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT nID);
  int GetCheck() const { return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0)); }
  void SetCheck(int nCheck) { ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0); }
  UINT GetState() const { return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0)); }
  UINT GetButtonStyle() const { return GetStyle() & 0xFF; }

 private:
  // A button is made from its text, never from a class name.
  using CWnd::Create;
};

#include "platform/ui/framework/afxmsg_thunks.h"
