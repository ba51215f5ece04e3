// CCeCommandBar: the framework's object for a window's command bar.
#include "platform/ui/framework/commandbar.h"

#include "platform/resources/resources.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/window/command_bar_window.h"
#include "platform/ui/window/menu_tracker.h"
#include "platform/ui/window/theme.h"

using qm::CommandBarBehaviour;
using qm::CommandBarOf;
using qm::ToWindow;
using qm::Window;
using qm::WindowSystem;

// Impl holds nothing: the buttons and menu live in the CommandBarBehaviour reached through m_hWnd,
// so each method below looks it up with CommandBarOf and returns FALSE, 0 or null when the window
// has none.
struct CCeCommandBar::Impl {};

CCeCommandBar::CCeCommandBar() = default;
CCeCommandBar::~CCeCommandBar() = default;

// CreateEx ignores both ctrlStyle and this empty rectangle; the bar's place comes from the theme.
BOOL CCeCommandBar::Create(CWnd* owner, DWORD ctrlStyle, DWORD style, UINT nID) {
  return CreateEx(owner, ctrlStyle, style, RECT{0, 0, 0, 0}, nID);
}

BOOL CCeCommandBar::CreateEx(CWnd* owner, DWORD, DWORD style, const RECT&, UINT nID) {
  Window* ownerWindow = owner ? ToWindow(owner->m_hWnd) : nullptr;
  // A second CreateEx on an object that already has a window, or an owner without one, fails
  // before anything is created.
  if (m_hWnd || !ownerWindow) return FALSE;
  WindowSystem& ws = WindowSystem::Get();
  ws.EnsureShell();
  // The pending attachment is set for this one Create call only and cleared afterwards, whether or
  // not Create succeeded.
  ws.SetPendingAttach(this);
  // Always WS_POPUP, keeping only WS_VISIBLE from style; the parent is the owner's top-level
  // window rather than the owner itself, and nID becomes the window's id.
  Window* w = ws.Create(0, qm::kCommandBarClass, u"", WS_POPUP | (style & WS_VISIBLE),
                        qm::theme::kMenuBarRect, nullptr, ownerWindow->TopLevel(),
                        static_cast<int>(nID), qm::Band::kBar);
  ws.SetPendingAttach(nullptr);
  return w ? TRUE : FALSE;
}

BOOL CCeCommandBar::InsertMenuBar(UINT menuBarId, int) {
  CommandBarBehaviour* bar = CommandBarOf(m_hWnd);
  if (!bar) return FALSE;
  HRSRC res = FindResource(nullptr, MAKEINTRESOURCE(menuBarId), RT_MENUBAR);
  // The resource must be exactly one MenuBarTemplate in size. Every failure returns before
  // SetButtons, so the bar keeps its old buttons.
  if (!res || SizeofResource(nullptr, res) != sizeof(qm::MenuBarTemplate)) return FALSE;
  const auto* t = static_cast<const qm::MenuBarTemplate*>(LockResource(LoadResource(nullptr, res)));
  if (!t) return FALSE;
  HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(t->menuId));
  if (!menu) return FALSE;
  std::vector<qm::BarButton> buttons;
  for (const qm::MenuBarButtonTemplate& bt : t->buttons) {
    qm::BarButton b;
    b.id = bt.command;
    b.style = bt.style;
    b.state = bt.state;
    // A button gets a popup only if it is TBSTYLE_DROPDOWN and the menu has a popup at that
    // position; otherwise -1. For example, submenu 1 in a three-popup menu stays 1, and submenu 5
    // becomes -1.
    b.submenu = (bt.style & TBSTYLE_DROPDOWN) && GetSubMenu(menu, bt.submenu) ? bt.submenu : -1;
    if (bt.labelStringId) b.label = qm::LoadStringResource(bt.labelStringId).str();
    // A drop-down button without a label string takes the text of the menu item at its popup's
    // position.
    if (b.label.empty() && b.submenu >= 0) {
      CString text;
      CMenu::FromHandle(menu)->GetMenuString(static_cast<UINT>(b.submenu), text, MF_BYPOSITION);
      b.label = text.str();
    }
    buttons.push_back(std::move(b));
  }
  // One call replaces all the buttons and sets the menu together.
  bar->SetButtons(std::move(buttons), qm::ToMenu(menu), ToWindow(m_hWnd));
  return TRUE;
}

// Only stored, for GetButtonSize and GetImageSize; nothing in this file lays out buttons with
// them.
BOOL CCeCommandBar::SetSizes(SIZE button, SIZE image) {
  buttonSize_ = button;
  imageSize_ = image;
  return TRUE;
}

// Checks only that the resource exists; nothing is loaded.
BOOL CCeCommandBar::LoadToolBar(UINT resourceId) {
  return FindResource(nullptr, MAKEINTRESOURCE(resourceId), RT_RCDATA) ? TRUE : FALSE;
}

int CCeCommandBar::AddBitmap(UINT bitmapId, int) {
  // Returns 0 if the resource exists and -1 otherwise; no image is kept.
  return FindResource(nullptr, MAKEINTRESOURCE(bitmapId), MAKEINTRESOURCE(2)) ? 0 : -1;
}

BOOL CCeCommandBar::AddTextButton(UINT id, LPCWSTR label) {
  CommandBarBehaviour* bar = CommandBarOf(m_hWnd);
  if (!bar) return FALSE;
  qm::BarButton b;
  b.id = id;
  b.label = label ? label : u"";
  b.style = TBSTYLE_AUTOSIZE;
  b.state = TBSTATE_ENABLED;
  bar->AddButton(std::move(b), ToWindow(m_hWnd));
  return TRUE;
}

BOOL CCeCommandBar::AddSeparator() {
  CommandBarBehaviour* bar = CommandBarOf(m_hWnd);
  if (!bar) return FALSE;
  qm::BarButton b;
  // A separator sets no id; EnableButton skips separators.
  b.style = TBSTYLE_SEP;
  b.state = TBSTATE_ENABLED;
  bar->AddButton(std::move(b), ToWindow(m_hWnd));
  return TRUE;
}

BOOL CCeCommandBar::AddMenuButton(UINT id, LPCWSTR label, int submenu) {
  CommandBarBehaviour* bar = CommandBarOf(m_hWnd);
  // The bar must already have a menu, such as one from InsertMenuBar, with a popup at submenu, or
  // nothing is added.
  if (!bar || !bar->menu() || !GetSubMenu(bar->menu(), submenu)) return FALSE;
  qm::BarButton b;
  b.id = id;
  b.label = label ? label : u"";
  b.style = TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE;
  b.state = TBSTATE_ENABLED;
  b.submenu = submenu;
  bar->AddButton(std::move(b), ToWindow(m_hWnd));
  return TRUE;
}

BOOL CCeCommandBar::EnableButton(UINT id, BOOL enable) {
  CommandBarBehaviour* bar = CommandBarOf(m_hWnd);
  if (!bar) return FALSE;
  BOOL found = FALSE;
  // Every non-separator button with this id changes, not just the first. The bar is repainted only
  // if one matched, and FALSE means no button has the id.
  for (qm::BarButton& b : bar->buttons()) {
    if (b.id != id || b.IsSeparator()) continue;
    b.state = enable ? (b.state | TBSTATE_ENABLED) : (b.state & ~TBSTATE_ENABLED);
    found = TRUE;
  }
  if (found) WindowSystem::Get().Invalidate(ToWindow(m_hWnd), nullptr, true);
  return found;
}

int CCeCommandBar::GetButtonCount() const {
  CommandBarBehaviour* bar = CommandBarOf(m_hWnd);
  // Separators count as buttons here.
  return bar ? static_cast<int>(bar->buttons().size()) : 0;
}

CMenu* CCeCommandBar::GetMenu() const {
  CommandBarBehaviour* bar = CommandBarOf(m_hWnd);
  return (bar && bar->menu()) ? CMenu::FromHandle(bar->menu()) : nullptr;
}

BOOL CCeCommandBar::OpenMenu(int index) {
  Window* w = ToWindow(m_hWnd);
  // FALSE when there is no window or the tracker does not open button index.
  return (w && qm::MenuTracker::Get().Open(w, index, false)) ? TRUE : FALSE;
}
