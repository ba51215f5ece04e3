// The bodies of the message-map thunks: each unpacks one message shape and
// calls the member. Included at the end of afxwin.h, where the classes the
// shapes name are complete.
#pragma once

namespace qm::afx {

template <auto Pmf>
void Void(CCmdTarget* t, Call&) {
  (Self<Pmf>(t)->*Pmf)();
}
template <auto Pmf>
void WithId(CCmdTarget* t, Call& c) {
  (Self<Pmf>(t)->*Pmf)(c.id);
}
template <auto Pmf>
void WithCmdUI(CCmdTarget* t, Call& c) {
  (Self<Pmf>(t)->*Pmf)(static_cast<CCmdUI*>(c.extra));
}
// The repeat count is LOWORD(lParam) and the flags HIWORD(lParam).
template <auto Pmf>
void KeyMsg(CCmdTarget* t, Call& c) {
  (Self<Pmf>(t)->*Pmf)(static_cast<UINT>(c.wParam), LOWORD(static_cast<std::uintptr_t>(c.lParam)),
                       HIWORD(static_cast<std::uintptr_t>(c.lParam)));
}
template <auto Pmf>
void MouseMsg(CCmdTarget* t, Call& c) {
  (Self<Pmf>(t)->*Pmf)(static_cast<UINT>(c.wParam),
                       CPoint(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam)));
}
template <auto Pmf>
void InitMenuPopup(CCmdTarget* t, Call& c) {
  (Self<Pmf>(t)->*Pmf)(CMenu::FromHandle(reinterpret_cast<HMENU>(c.wParam)),
                       LOWORD(static_cast<std::uintptr_t>(c.lParam)),
                       HIWORD(static_cast<std::uintptr_t>(c.lParam)) ? TRUE : FALSE);
}
template <auto Pmf>
void Timer(CCmdTarget* t, Call& c) {
  (Self<Pmf>(t)->*Pmf)(static_cast<UINT_PTR>(c.wParam));
}
// Serves every WM_CTLCOLOR* message; nCtlColor tells which one it was.
template <auto Pmf>
void CtlColor(CCmdTarget* t, Call& c) {
  HBRUSH brush = (Self<Pmf>(t)->*Pmf)(CDC::FromHandle(reinterpret_cast<HDC>(c.wParam)),
                                      CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam)),
                                      c.message - WM_CTLCOLORMSGBOX);
  c.result = reinterpret_cast<LRESULT>(brush);
}
template <auto Pmf>
void Notify(CCmdTarget* t, Call& c) {
  (Self<Pmf>(t)->*Pmf)(static_cast<NMHDR*>(c.extra), &c.result);
}
template <auto Pmf>
void Message(CCmdTarget* t, Call& c) {
  c.result = (Self<Pmf>(t)->*Pmf)(c.wParam, c.lParam);
}
template <auto Pmf>
void FocusMsg(CCmdTarget* t, Call& c) {
  (Self<Pmf>(t)->*Pmf)(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)));
}
template <auto Pmf>
void EraseBkgnd(CCmdTarget* t, Call& c) {
  c.result = (Self<Pmf>(t)->*Pmf)(CDC::FromHandle(reinterpret_cast<HDC>(c.wParam)));
}
template <auto Pmf>
void SizeMsg(CCmdTarget* t, Call& c) {
  (Self<Pmf>(t)->*Pmf)(static_cast<UINT>(c.wParam), LOWORD(static_cast<std::uintptr_t>(c.lParam)),
                       HIWORD(static_cast<std::uintptr_t>(c.lParam)));
}

}  // namespace qm::afx
