// The quick commands of the "View" menu and the menu's state when a popup
// opens.
#include "app/reader_dlg.h"
#include "settings/color_table.h"

namespace {

constexpr int kRedIndex = 3;
constexpr int kGreenIndex = 4;
constexpr int kBlueIndex = 9;
constexpr LONG kSmallHeight = -12;
constexpr LONG kNormalHeight = -16;
constexpr LONG kLargeHeight = -20;

// Identifiers above this stand for entries that open a sub-popup.
constexpr UINT kLastCommandId = 600000;

}  // namespace

void CReaderDlg::OnFontColor(UINT nID) {
  switch (nID) {
    case ID_COLOR_RED: m_nFontColor = kRedIndex; break;
    case ID_COLOR_GREEN: m_nFontColor = kGreenIndex; break;
    case ID_COLOR_BLUE: m_nFontColor = kBlueIndex; break;
    default: return;
  }
  // The scroll position stays, although the lines may change.
  Repaint();
}

void CReaderDlg::OnFontSize(UINT nID) {
  switch (nID) {
    case ID_SIZE_SMALL: m_logFont.lfHeight = kSmallHeight; break;
    case ID_SIZE_NORMAL: m_logFont.lfHeight = kNormalHeight; break;
    case ID_SIZE_LARGE: m_logFont.lfHeight = kLargeHeight; break;
    default: return;
  }
  Repaint();
}

// Nothing shown changes with the order, so there is no repaint.
void CReaderDlg::OnOrder(UINT nID) { m_bRandom = nID == ID_ORDER_RANDOM ? TRUE : FALSE; }

void CReaderDlg::OnUpdateOrder(CCmdUI* pCmdUI) {
  const BOOL random = pCmdUI->m_nID == ID_ORDER_RANDOM;
  pCmdUI->SetRadio(random == m_bRandom ? TRUE : FALSE);
}

// Each item of the opening popup is enabled when a handler answers its
// command (here or in the application) and then given its update handler.
void CReaderDlg::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
  CDialog::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
  if (bSysMenu) return;

  CCmdUI state;
  state.m_pMenu = pPopupMenu;
  // The menu that holds the popup: the menu bar's menu when the popup is one
  // of its popups, else the popup itself (a sub-popup opened from it).
  state.m_pParentMenu = pPopupMenu;
  if (CCeCommandBar* bar = GetCommandBar(); bar != nullptr && bar->GetMenu() != nullptr) {
    CMenu* barMenu = bar->GetMenu();
    for (int i = 0, n = barMenu->GetMenuItemCount(); i < n; ++i) {
      const CMenu* popup = barMenu->GetSubMenu(i);
      if (popup != nullptr && popup->GetSafeHmenu() == pPopupMenu->GetSafeHmenu()) {
        state.m_pParentMenu = barMenu;
        break;
      }
    }
  }

  state.m_nIndexMax = static_cast<UINT>(pPopupMenu->GetMenuItemCount());
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
    if (state.m_nID == 0) continue;  // a separator
    // An entry that opens a sub-popup is offered without automatic disabling.
    const BOOL isCommand = state.m_nID <= kLastCommandId ? TRUE : FALSE;
    state.m_pSubMenu = isCommand ? nullptr : pPopupMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
    state.DoUpdate(this, isCommand);

    // An update that removed items: step back and skip their twins.
    const UINT count = static_cast<UINT>(pPopupMenu->GetMenuItemCount());
    if (count < state.m_nIndexMax) {
      state.m_nIndex -= state.m_nIndexMax - count;
      while (state.m_nIndex < count &&
             pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
        ++state.m_nIndex;
    }
    state.m_nIndexMax = count;
  }
}
