// The framework's objects for the platform's controls: CEdit, CListBox and
// CComboBox. Each is bound to a dialog's control with DDX_Control (or made
// with Create) and wraps its messages.
#pragma once

#include "platform/ui/framework/afxwin.h"

// An edit field (class "Edit").
class CEdit : public CWnd {
 public:
  // Makes an edit control as a child of parent with ID nID; the private using-declaration below
  // hides CWnd::Create, leaving this form.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID);
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void GetSel(int& start, int& end) const;
  void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE);
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  void LimitText(int maxChars = 0);
  // The clipboard (WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR).
  void Cut() { ::SendMessage(m_hWnd, WM_CUT, 0, 0); }
  void Copy() { ::SendMessage(m_hWnd, WM_COPY, 0, 0); }
  void Paste() { ::SendMessage(m_hWnd, WM_PASTE, 0, 0); }
  void Clear() { ::SendMessage(m_hWnd, WM_CLEAR, 0, 0); }

 private:
  using CWnd::Create;
};

// A list box (class "ListBox"). Indices start at 0; LB_ERR (-1) means none.
class CListBox : public CWnd {
 public:
  // Same pattern as CEdit::Create, with the list box class.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID);
  // Each wrapper sends one message and casts the answer, so the control's results, LB_ERR
  // included, pass through unchanged.
  int GetCount() const { return static_cast<int>(Send(LB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(Send(LB_GETCURSEL)); }
  // A negative index such as -1 is cast to WPARAM with all bits set; the control decides what that
  // means.
  int SetCurSel(int index) { return static_cast<int>(Send(LB_SETCURSEL, static_cast<WPARAM>(index))); }
  // The string's address goes in lParam; the control reads it during the send, which returns only
  // after the message is handled.
  int AddString(LPCWSTR text) { return static_cast<int>(Send(LB_ADDSTRING, 0, Text(text))); }
  int InsertString(int index, LPCWSTR text) {
    return static_cast<int>(Send(LB_INSERTSTRING, static_cast<WPARAM>(index), Text(text)));
  }
  // Returns the count left, or LB_ERR.
  int DeleteString(UINT index) { return static_cast<int>(Send(LB_DELETESTRING, index)); }
  void ResetContent() { Send(LB_RESETCONTENT); }
  // startAfter goes in wParam and the prefix in lParam; the search's rules and result are the
  // control's.
  int FindString(int startAfter, LPCWSTR prefix) const {
    return static_cast<int>(Send(LB_FINDSTRING, static_cast<WPARAM>(startAfter), Text(prefix)));
  }
  int FindStringExact(int startAfter, LPCWSTR text) const {
    return static_cast<int>(Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), Text(text)));
  }
  int SelectString(int startAfter, LPCWSTR prefix) {
    return static_cast<int>(Send(LB_SELECTSTRING, static_cast<WPARAM>(startAfter), Text(prefix)));
  }
  // Writes into a caller's buffer; the CString overload sizes one from GetTextLen first.
  int GetText(int index, LPWSTR buffer) const {
    return static_cast<int>(Send(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
  }
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const { return static_cast<int>(Send(LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
  int GetTopIndex() const { return static_cast<int>(Send(LB_GETTOPINDEX)); }
  int SetTopIndex(int index) { return static_cast<int>(Send(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
  int GetItemRect(int index, LPRECT rect) const {
    return static_cast<int>(Send(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
  }
  // Returns the stored LPARAM as it comes, with no cast to int.
  LPARAM GetItemData(int index) const { return Send(LB_GETITEMDATA, static_cast<WPARAM>(index)); }
  int SetItemData(int index, LPARAM data) {
    return static_cast<int>(Send(LB_SETITEMDATA, static_cast<WPARAM>(index), data));
  }

 private:
  using CWnd::Create;
  // Sends to m_hWnd synchronously; const because it leaves the C++ object unchanged.
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
  }
  static LPARAM Text(LPCWSTR text) { return reinterpret_cast<LPARAM>(text); }
};

// A combo box (class "ComboBox"). Indices start at 0; CB_ERR (-1) means none.
class CComboBox : public CWnd {
 public:
  // Same pattern as CEdit::Create, with the combo box class.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID);
  int GetCount() const { return static_cast<int>(Send(CB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(Send(CB_GETCURSEL)); }
  int SetCurSel(int index) { return static_cast<int>(Send(CB_SETCURSEL, static_cast<WPARAM>(index))); }
  int AddString(LPCWSTR text) { return static_cast<int>(Send(CB_ADDSTRING, 0, Text(text))); }
  int InsertString(int index, LPCWSTR text) {
    return static_cast<int>(Send(CB_INSERTSTRING, static_cast<WPARAM>(index), Text(text)));
  }
  int DeleteString(UINT index) { return static_cast<int>(Send(CB_DELETESTRING, index)); }
  void ResetContent() { Send(CB_RESETCONTENT); }
  int FindString(int startAfter, LPCWSTR prefix) const {
    return static_cast<int>(Send(CB_FINDSTRING, static_cast<WPARAM>(startAfter), Text(prefix)));
  }
  int FindStringExact(int startAfter, LPCWSTR text) const {
    return static_cast<int>(Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), Text(text)));
  }
  int SelectString(int startAfter, LPCWSTR prefix) {
    return static_cast<int>(Send(CB_SELECTSTRING, static_cast<WPARAM>(startAfter), Text(prefix)));
  }
  int GetLBText(int index, LPWSTR buffer) const {
    return static_cast<int>(Send(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
  }
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const { return static_cast<int>(Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(index))); }
  // The flag is reduced to TRUE or FALSE before it goes in wParam.
  void ShowDropDown(BOOL show = TRUE) { Send(CB_SHOWDROPDOWN, show ? TRUE : FALSE); }
  BOOL GetDroppedState() const { return static_cast<BOOL>(Send(CB_GETDROPPEDSTATE)); }
  // Returns the packed answer untouched; splitting it into start and end is left to the caller.
  DWORD GetEditSel() const { return static_cast<DWORD>(Send(CB_GETEDITSEL)); }
  BOOL SetEditSel(int start, int end) {
    // MAKELPARAM packs start into the low 16 bits and end into the high ones, so start 2, end 5
    // gives 0x00050002.
    return static_cast<BOOL>(Send(CB_SETEDITSEL, 0, MAKELPARAM(start, end)));
  }
  BOOL LimitText(int maxChars) { return static_cast<BOOL>(Send(CB_LIMITTEXT, static_cast<WPARAM>(maxChars))); }
  // Like CListBox::GetItemData, the stored LPARAM comes back uncast.
  LPARAM GetItemData(int index) const { return Send(CB_GETITEMDATA, static_cast<WPARAM>(index)); }
  int SetItemData(int index, LPARAM data) {
    return static_cast<int>(Send(CB_SETITEMDATA, static_cast<WPARAM>(index), data));
  }

 private:
  using CWnd::Create;
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
  }
  static LPARAM Text(LPCWSTR text) { return reinterpret_cast<LPARAM>(text); }
};
