// CWnd: the framework's window object and its one dispatch point.
#include <memory>

#include "platform/ui/framework/afx_internal.h"
#include "platform/ui/window/theme.h"
#include "platform/ui/window/window_system.h"

using qm::ToWindow;
using qm::Window;
using qm::WindowSystem;

// ---- the window system's view of CWnd ----------------------------------------

void CWnd::WindowBound(Window* window) {
  // Both directions of the link are set: m_hWnd lets this object reach its window, and
  // window->attached is what FromHandle, FromHandlePermanent and the ownership checks in this file
  // look for.
  m_hWnd = window;
  window->attached = this;
}

// The window's link is cleared only while it still points here, so a window that was unsubclassed
// and bound to another object keeps that object; PostNcDestroy runs last, with m_hWnd already
// null, so a later destructor finds no window to destroy.
void CWnd::WindowDestroyed() {
  if (Window* w = ToWindow(m_hWnd); w && w->attached == this) w->attached = nullptr;
  m_hWnd = nullptr;
  PostNcDestroy();
}

// ---- CWnd ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd() {
  // The window is destroyed only when this object is still bound to it, and the link is cleared
  // before Destroy; a wrapper or an unsubclassed object leaves the window alive.
  Window* w = ToWindow(m_hWnd);
  if (w && w->attached == this) {
    w->attached = nullptr;
    m_hWnd = nullptr;
    WindowSystem::Get().Destroy(w);
  }
  m_hWnd = nullptr;
}

// An attached object wins; otherwise one wrapper per window is made on first use, stored in
// w->wrapper and returned again on later calls, so it lives as long as the window. The wrapper is
// not attached, so FromHandlePermanent still returns null for that window.
CWnd* CWnd::FromHandle(HWND hwnd) {
  Window* w = ToWindow(hwnd);
  if (!w) return nullptr;
  if (w->attached) return static_cast<CWnd*>(w->attached);
  if (!w->wrapper) {
    auto wrapper = std::make_unique<CWnd>();
    wrapper->m_hWnd = hwnd;
    w->wrapper = std::move(wrapper);
  }
  return static_cast<CWnd*>(w->wrapper.get());
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  Window* w = ToWindow(hwnd);
  return w ? static_cast<CWnd*>(w->attached) : nullptr;
}

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT nID) {
  return CreateEx(0, className, windowName, style, rect, parent, nID);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT nID) {
  // A second create on an object that has a window fails. The pending object is set only around
  // CreateWindowEx and cleared whether or not creation succeeded; width and height come from the
  // rect, e.g. {10,20,110,70} gives 100 by 50, and nID travels as the child id in the menu
  // parameter.
  if (m_hWnd) return FALSE;
  qm::RegisterFrameworkClasses();
  WindowSystem::Get().SetPendingAttach(this);
  HWND h = ::CreateWindowEx(exStyle, className, windowName, style, rect.left, rect.top,
                            rect.right - rect.left, rect.bottom - rect.top,
                            parent ? parent->m_hWnd : nullptr,
                            reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(nID)), nullptr,
                            nullptr);
  WindowSystem::Get().SetPendingAttach(nullptr);
  return h ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() {
  if (!ToWindow(m_hWnd)) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  Window* w = ToWindow(hwnd);
  // Fails for a handle that names no window, a window already bound to an object, or an object
  // that already has a window.
  if (!w || w->attached || m_hWnd) return FALSE;
  WindowBound(w);
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* parent) {
  if (!parent) return FALSE;
  return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(nID)));
}

// Returns the old handle even when the link pointed elsewhere; the window itself keeps existing.
HWND CWnd::UnsubclassWindow() {
  HWND h = m_hWnd;
  if (Window* w = ToWindow(h); w && w->attached == this) w->attached = nullptr;
  m_hWnd = nullptr;
  return h;
}

// Commands and notifications go through the overridable OnCommand and OnNotify; other messages are
// looked up with code and id 0, and the entry's thunk leaves its answer in call.result. A handled
// command returns 0, an unhandled one the default processing's result.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    if (OnCommand(wParam, lParam)) return 0;
    return DefWindowProc(message, wParam, lParam);
  }
  if (message == WM_NOTIFY) {
    LRESULT result = 0;
    if (OnNotify(wParam, lParam, &result)) return result;
    return DefWindowProc(message, wParam, lParam);
  }
  // Only the first entry in the map chain runs; a base class's handler runs only if the derived
  // handler calls it.
  if (const AFX_MSGMAP_ENTRY* e = FindMessageEntry(message, 0, 0)) {
    qm::afx::Call call{message, wParam, lParam, 0, nullptr, 0};
    e->pfn(this, call);
    return call.result;
  }
  return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return qm::CallClassProcedure(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  const MSG* m = ::GetCurrentMessage();
  // Returns 0 when no message is being dispatched or the current one belongs to another window.
  if (!m || m->hwnd != m_hWnd) return 0;
  return DefWindowProc(m->message, m->wParam, m->lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // lParam names the sending control, so only then does HIWORD carry a notification code; a menu
  // or accelerator command (lParam 0) is CN_COMMAND. E.g. wParam with low word 1001 and high word
  // BN_CLICKED from a button gives id 1001, code BN_CLICKED.
  const int code = lParam ? static_cast<int>(HIWORD(wParam)) : CN_COMMAND;
  return OnCmdMsg(id, code, nullptr, nullptr);
}

// wParam is ignored: the entry is found by the header's code and idFrom. TRUE means an entry ran,
// and *pResult holds whatever the handler wrote (0 if nothing).
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header) return FALSE;
  const AFX_MSGMAP_ENTRY* e =
      FindMessageEntry(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom));
  if (!e) return FALSE;
  qm::afx::Call call{WM_NOTIFY, 0, lParam, static_cast<UINT>(header->idFrom), header, 0};
  e->pfn(this, call);
  if (pResult) *pResult = call.result;
  return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

namespace {
// Thrown only by Fail and caught only in UpdateData.
struct DataExchangeFailed {};
}  // namespace

void CDataExchange::Fail() { throw DataExchangeFailed{}; }

HWND CDataExchange::PrepareCtrl(int nIDC) {
  return m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
}

// Members exchanged before a failing DDX call keep their new values; the rest are left as they
// were.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const DataExchangeFailed&) {
    return FALSE;
  }
  return TRUE;
}

CDC* CWnd::GetDC() {
  HDC hdc = ::GetDC(m_hWnd);
  return hdc ? CDC::FromHandle(hdc) : nullptr;
}

int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }

// The client origin's screen position is the offset, e.g. an origin at (5,30) turns {0,0,10,10}
// into {5,30,15,40}.
void CWnd::ClientToScreen(LPRECT r) const {
  POINT o{0, 0};
  ::ClientToScreen(m_hWnd, &o);
  ::OffsetRect(r, o.x, o.y);
}

// The same origin is found with ::ClientToScreen and subtracted, undoing ClientToScreen for rects.
void CWnd::ScreenToClient(LPRECT r) const {
  POINT o{0, 0};
  ::ClientToScreen(m_hWnd, &o);
  ::OffsetRect(r, -o.x, -o.y);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

// The parent's client rect overrides `alternate`, which overrides the work area. With an area 240
// wide and a window 200 wide, x is left + 20; the size is kept and the window moves only when its
// position changes.
void CWnd::CenterWindow(CWnd* alternate) {
  Window* w = ToWindow(m_hWnd);
  if (!w) return;
  RECT area = WindowSystem::Get().WorkArea();
  if (alternate && alternate->m_hWnd) ::GetWindowRect(alternate->m_hWnd, &area);
  if (w->parent) ::GetClientRect(w->parent, &area);
  const int width = w->Width();
  const int height = w->Height();
  const int x = area.left + (area.right - area.left - width) / 2;
  const int y = area.top + (area.bottom - area.top - height) / 2;
  if (x != w->rect.left || y != w->rect.top) ::MoveWindow(m_hWnd, x, y, width, height, TRUE);
}

void CWnd::GetWindowText(CString& text) const {
  // ::GetWindowText is given length + 1 so the terminator fits; ReleaseBuffer(-1) takes the length
  // from that terminator.
  const int length = GetWindowTextLength();
  LPWSTR buffer = text.GetBuffer(length);
  ::GetWindowText(m_hWnd, buffer, length + 1);
  text.ReleaseBuffer(-1);
}

// A missing control (GetDlgItem null) empties the text and returns 0.
int CWnd::GetDlgItemText(int id, CString& text) const {
  CWnd* item = GetDlgItem(id);
  if (!item) {
    text.Empty();
    return 0;
  }
  item->GetWindowText(text);
  return text.GetLength();
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
  auto font = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
  return font ? CFont::FromHandle(font) : nullptr;
}

HICON CWnd::SetIcon(HICON icon, BOOL bBigIcon) {
  return reinterpret_cast<HICON>(
      SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
  // Read from the window's stored icons, without sending WM_GETICON.
  Window* w = ToWindow(m_hWnd);
  if (!w) return nullptr;
  return bBigIcon ? w->bigIcon : w->smallIcon;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  if (!ToWindow(m_hWnd)) return FALSE;
  const DWORD style = GetStyle();
  // E.g. style 0x10000001, remove 0x1, add 0x2 gives 0x10000002. An unchanged style is not written
  // and returns FALSE; the flags argument is ignored.
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  if (!ToWindow(m_hWnd)) return FALSE;
  const DWORD style = GetExStyle();
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLong(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(changed));
  return TRUE;
}

CWnd* CWnd::GetTopLevelParent() const {
  Window* w = ToWindow(m_hWnd);
  return w ? FromHandle(w->TopLevel()) : nullptr;
}

// The caller must set m_bContinueModal to true first, otherwise nothing is pumped and the current
// m_nModalResult (initially -1) is returned. If the window vanishes while still modal, the result
// is IDCANCEL; a result already set by EndModalLoop is kept.
int CWnd::RunModalLoop() {
  WindowSystem& ws = WindowSystem::Get();
  while (ContinueModal()) {
    if (!ToWindow(m_hWnd)) {
      if (m_bContinueModal) EndModalLoop(IDCANCEL);
      break;
    }
    // A quit or an exhausted input source overrides any result with IDCANCEL.
    const WindowSystem::PumpResult r = ws.PumpOne();
    if (r == WindowSystem::PumpResult::kQuit || r == WindowSystem::PumpResult::kNoMoreInput) {
      // Nothing more can end this loop: it ends as a Cancel would.
      m_nModalResult = IDCANCEL;
      m_bContinueModal = false;
      break;
    }
  }
  return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return m_bContinueModal ? TRUE : FALSE; }

// Takes effect at the loop's next ContinueModal test, after the message being dispatched.
void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  m_bContinueModal = false;
}

// Default handlers: the message goes on to the window's default processing.
void CWnd::OnPaint() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
// The default processing's result is handed back as the brush.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
