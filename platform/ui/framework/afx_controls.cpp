// CEdit, CListBox and CComboBox.
#include "platform/ui/framework/afx_controls.h"

#include "platform/ui/window/resource_types.h"

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
  // WS_CHILD is always added and the control starts with empty text.
  return CWnd::Create(qm::kEditClass, u"", style | WS_CHILD, rect, parent, nID);
}

void CEdit::SetSel(int start, int end, BOOL) {
  ::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(start), end);
}

// EM_GETSEL writes the start and end into the two DWORDs whose addresses travel in wParam and
// lParam.
void CEdit::GetSel(int& start, int& end) const {
  DWORD s = 0;
  DWORD e = 0;
  ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  start = static_cast<int>(s);
  end = static_cast<int>(e);
}

void CEdit::ReplaceSel(LPCWSTR text, BOOL) {
  ::SendMessage(m_hWnd, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
  // Returns the control's answer to EM_SETREADONLY; readOnly is reduced to TRUE or FALSE first.
  return static_cast<BOOL>(::SendMessage(m_hWnd, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0));
}

void CEdit::LimitText(int maxChars) { ::SendMessage(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0); }

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
  return CWnd::Create(qm::kListBoxClass, u"", style | WS_CHILD, rect, parent, nID);
}

void CListBox::GetText(int index, CString& text) const {
  // A negative length, such as LB_ERR for a bad index, gives an empty string; otherwise the buffer
  // is sized from the length and ReleaseBuffer(length) fixes the string at that many characters.
  const int length = GetTextLen(index);
  if (length < 0) {
    text.Empty();
    return;
  }
  GetText(index, text.GetBuffer(length));
  text.ReleaseBuffer(length);
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
  return CWnd::Create(qm::kComboBoxClass, u"", style | WS_CHILD, rect, parent, nID);
}

void CComboBox::GetLBText(int index, CString& text) const {
  // Follows CListBox::GetText, with CB_GETLBTEXTLEN giving the length.
  const int length = GetLBTextLen(index);
  if (length < 0) {
    text.Empty();
    return;
  }
  GetLBText(index, text.GetBuffer(length));
  text.ReleaseBuffer(length);
}
