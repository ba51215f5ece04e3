// Message-map look-up, command handling and menu-state updates.
#include "platform/ui/framework/afxwin.h"
#include "platform/ui/window/menu.h"

// The base map: no base map of its own and an entry list holding only the terminator, whose null
// pfn ends a search.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY kEntries[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP kMap = {nullptr, &kEntries[0]};
  return &kMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {

// WM_COMMAND and WM_NOTIFY entries must match the message, the notification code and an ID inside
// nID to nLastID; other messages match on the message alone.
bool Matches(const AFX_MSGMAP_ENTRY& e, UINT message, UINT nCode, UINT nID) {
  if (message == WM_COMMAND || message == WM_NOTIFY) {
    return e.nMessage == message && e.nCode == nCode && nID >= e.nID && nID <= e.nLastID;
  }
  // ON_WM_CTLCOLOR serves every WM_CTLCOLOR* message.
  if (e.nMessage == WM_CTLCOLOR) return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
  return e.nMessage == message;
}

}  // namespace

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT nCode, UINT nID) const {
  // Searches the object's own map first and then each base map in turn, so the first match from
  // the most derived class wins.
  for (const AFX_MSGMAP* map = GetMessageMap(); map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
      if (Matches(*e, message, nCode, nID)) return e;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_COMMAND, static_cast<UINT>(nCode), nID);
  if (!e) return FALSE;
  // With pHandlerInfo set, only reports that a handler exists, without calling it; DoUpdate asks
  // this way.
  if (pHandlerInfo) {
    pHandlerInfo->pTarget = this;
    return TRUE;
  }
  qm::afx::Call call{WM_COMMAND, 0, 0, nID, pExtra, 0};
  if (nCode == CN_UPDATE_COMMAND_UI) {
    auto* ui = static_cast<CCmdUI*>(pExtra);
    // Cleared before the call so only this handler's ContinueRouting counts.
    if (ui) ui->m_bContinueRouting = FALSE;
    e->pfn(this, call);
    // A handler that calls ContinueRouting lets the next target answer.
    return (ui && ui->m_bContinueRouting) ? FALSE : TRUE;
  }
  e->pfn(this, call);
  return TRUE;
}

// ---- CCmdUI ------------------------------------------------------------------

void CCmdUI::Enable(BOOL bOn) {
  if (m_pMenu) {
    if (m_pSubMenu) return;  // a sub-popup entry is not changed from here
    m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
  } else if (m_pOther) {
    m_pOther->EnableWindow(bOn);
  }
  // Marks that a handler set the enabled state, so DoUpdate leaves it as the handler made it.
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pMenu) {
    if (m_pSubMenu) return;
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
  } else if (m_pOther) {
    m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
  }
}

void CCmdUI::SetRadio(BOOL bOn) {
  if (m_pMenu) {
    if (m_pSubMenu) return;
    qm::SetMenuItemRadio(m_pMenu->m_hMenu, m_nIndex, bOn != FALSE);
  } else if (m_pOther) {
    m_pOther->SendMessage(BM_SETCHECK, bOn ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

void CCmdUI::SetText(LPCWSTR text) {
  if (m_pMenu) {
    if (m_pSubMenu) return;
    const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
    // Rewrites the item by position, carrying its grey, disabled, check and radio flags across so
    // the new text keeps them.
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MFT_RADIOCHECK)),
                        m_nID, text);
  } else if (m_pOther) {
    m_pOther->SetWindowText(text);
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  if (!pTarget) return FALSE;
  m_bEnableChanged = FALSE;
  BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  // When asked, and the update handler never called Enable, the item is enabled if a command
  // handler exists for m_nID and greyed otherwise.
  if (bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{nullptr};
    BOOL hasHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    Enable(hasHandler);
  }
  return handled;
}
