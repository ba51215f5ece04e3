// CMenu: the framework's menu object over HMENU.
#include "platform/resources/resources.h"
#include "platform/ui/framework/afxwin.h"
#include "platform/ui/window/menu.h"

CMenu::~CMenu() {
  // Only owned menus are destroyed, meaning those taken through Attach and not detached since.
  if (owned_ && m_hMenu) ::DestroyMenu(m_hMenu);
}

CMenu* CMenu::FromHandle(HMENU menu) {
  qm::Menu* m = qm::ToMenu(menu);
  if (!m) return nullptr;
  // The wrapper is made once and kept in the menu object, so each call for the same handle returns
  // the same CMenu; its handle is set directly, not through Attach.
  if (!m->wrapper) {
    auto wrapper = std::make_unique<CMenu>();
    wrapper->m_hMenu = menu;
    m->wrapper = std::move(wrapper);
  }
  return static_cast<CMenu*>(m->wrapper.get());
}

BOOL CMenu::Attach(HMENU menu) {
  // Attach refuses when the object already holds a menu or the handle is not a known menu.
  if (m_hMenu || !qm::ToMenu(menu)) return FALSE;
  m_hMenu = menu;
  owned_ = true;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  m_hMenu = nullptr;
  owned_ = false;
  return menu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT nIDResource) {
  return Attach(::LoadMenu(nullptr, MAKEINTRESOURCE(nIDResource)));
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  BOOL done = ::DestroyMenu(m_hMenu);
  m_hMenu = nullptr;
  owned_ = false;
  return done;
}

CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

int CMenu::GetMenuString(UINT nIDItem, CString& text, UINT nFlags) const {
  // The first call measures the text; the second copies it with room for the terminator, and the
  // buffer is cut to the count copied.
  const int length = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
  LPWSTR buffer = text.GetBuffer(length);
  const int copied = ::GetMenuString(m_hMenu, nIDItem, buffer, length + 1, nFlags);
  text.ReleaseBuffer(copied);
  return copied;
}
