// Message maps: tables that bind messages, commands, command ranges, update
// handlers and notifications to member functions, chained to the base
// class's table.
//
//   class CReaderDlg : public CDialog {
//     ...
//     afx_msg void OnPaint();
//     afx_msg void OnColor(UINT id);
//     DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CReaderDlg, CDialog)
//     ON_WM_PAINT()
//     ON_COMMAND_RANGE(32788, 32790, OnColor)
//   END_MESSAGE_MAP()
//
// Each entry holds a small generated function that unpacks wParam/lParam
// and calls the member with its documented signature; a member of the
// wrong signature does not compile. Dispatch looks in the most derived table
// first and follows the chain to the base; the first matching entry wins.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/ui/window/winuser.h"

#define afx_msg

class CCmdTarget;
class CWnd;
class CDC;
class CMenu;
class CCmdUI;
class CPoint;

// Command notification codes of OnCmdMsg.
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

namespace qm::afx {

// What one dispatch hands to an entry's function.
struct Call {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  UINT id;        // the command id for commands and update handlers
  void* extra;    // CCmdUI* for update handlers, NMHDR* for notifications
  LRESULT result; // the message's result
};
using Thunk = void (*)(CCmdTarget* target, Call& call);

template <class>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
  using type = C;
};
template <auto Pmf>
auto* Self(CCmdTarget* target) {
  return static_cast<typename MemberOf<decltype(Pmf)>::type*>(target);
}

// Shapes of handlers, one thunk each. The bodies live in afxmsg_thunks.h.
template <auto Pmf> void Void(CCmdTarget* t, Call& c);           // void f()
template <auto Pmf> void WithId(CCmdTarget* t, Call& c);         // void f(UINT id)
template <auto Pmf> void WithCmdUI(CCmdTarget* t, Call& c);      // void f(CCmdUI*)
template <auto Pmf> void KeyMsg(CCmdTarget* t, Call& c);         // void f(UINT, UINT, UINT)
template <auto Pmf> void MouseMsg(CCmdTarget* t, Call& c);       // void f(UINT, CPoint)
template <auto Pmf> void InitMenuPopup(CCmdTarget* t, Call& c);  // void f(CMenu*, UINT, BOOL)
template <auto Pmf> void Timer(CCmdTarget* t, Call& c);          // void f(UINT_PTR)
template <auto Pmf> void CtlColor(CCmdTarget* t, Call& c);       // HBRUSH f(CDC*, CWnd*, UINT)
template <auto Pmf> void Notify(CCmdTarget* t, Call& c);         // void f(NMHDR*, LRESULT*)
template <auto Pmf> void Message(CCmdTarget* t, Call& c);        // LRESULT f(WPARAM, LPARAM)
template <auto Pmf> void FocusMsg(CCmdTarget* t, Call& c);       // void f(CWnd*)
template <auto Pmf> void EraseBkgnd(CCmdTarget* t, Call& c);     // BOOL f(CDC*)
template <auto Pmf> void SizeMsg(CCmdTarget* t, Call& c);        // void f(UINT, int, int)

}  // namespace qm::afx

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // WM_*, or WM_COMMAND / WM_NOTIFY
  UINT nCode;     // notification code, CN_COMMAND or CN_UPDATE_COMMAND_UI
  UINT nID;       // control or first command id
  UINT nLastID;   // last command id of a range
  qm::afx::Thunk pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;  // ends with an entry whose pfn is null
};

#define DECLARE_MESSAGE_MAP()                          \
 protected:                                            \
  static const AFX_MSGMAP* GetThisMessageMap();        \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                     \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const AFX_MSGMAP_ENTRY kMessageEntries[] = {

#define END_MESSAGE_MAP()                                                         \
  {0, 0, 0, 0, nullptr}};                                                         \
  static const AFX_MSGMAP kMessageMap = {&TheBaseClass::GetThisMessageMap,        \
                                        &kMessageEntries[0]};                     \
  return &kMessageMap;                                                            \
  }

#define QM_MSG_ENTRY(msg, shape, member) \
  {msg, 0, 0, 0, &::qm::afx::shape<&ThisClass::member>},

// Window messages. Handler signatures:
#define ON_WM_PAINT() QM_MSG_ENTRY(WM_PAINT, Void, OnPaint)                       // void OnPaint()
#define ON_WM_CLOSE() QM_MSG_ENTRY(WM_CLOSE, Void, OnClose)                       // void OnClose()
#define ON_WM_DESTROY() QM_MSG_ENTRY(WM_DESTROY, Void, OnDestroy)                 // void OnDestroy()
#define ON_WM_KEYDOWN() QM_MSG_ENTRY(WM_KEYDOWN, KeyMsg, OnKeyDown)  // void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
#define ON_WM_KEYUP() QM_MSG_ENTRY(WM_KEYUP, KeyMsg, OnKeyUp)
#define ON_WM_CHAR() QM_MSG_ENTRY(WM_CHAR, KeyMsg, OnChar)           // void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
#define ON_WM_LBUTTONDOWN() QM_MSG_ENTRY(WM_LBUTTONDOWN, MouseMsg, OnLButtonDown)  // void OnLButtonDown(UINT nFlags, CPoint point)
#define ON_WM_LBUTTONUP() QM_MSG_ENTRY(WM_LBUTTONUP, MouseMsg, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() QM_MSG_ENTRY(WM_LBUTTONDBLCLK, MouseMsg, OnLButtonDblClk)
#define ON_WM_MOUSEMOVE() QM_MSG_ENTRY(WM_MOUSEMOVE, MouseMsg, OnMouseMove)
#define ON_WM_INITMENUPOPUP() QM_MSG_ENTRY(WM_INITMENUPOPUP, InitMenuPopup, OnInitMenuPopup)  // void OnInitMenuPopup(CMenu*, UINT nIndex, BOOL bSysMenu)
#define ON_WM_TIMER() QM_MSG_ENTRY(WM_TIMER, Timer, OnTimer)         // void OnTimer(UINT_PTR nIDEvent)
#define ON_WM_CTLCOLOR() QM_MSG_ENTRY(WM_CTLCOLOR, CtlColor, OnCtlColor)  // HBRUSH OnCtlColor(CDC*, CWnd*, UINT nCtlColor)
#define ON_WM_SETFOCUS() QM_MSG_ENTRY(WM_SETFOCUS, FocusMsg, OnSetFocus)     // void OnSetFocus(CWnd* pOldWnd)
#define ON_WM_KILLFOCUS() QM_MSG_ENTRY(WM_KILLFOCUS, FocusMsg, OnKillFocus)  // void OnKillFocus(CWnd* pNewWnd)
#define ON_WM_ERASEBKGND() QM_MSG_ENTRY(WM_ERASEBKGND, EraseBkgnd, OnEraseBkgnd)  // BOOL OnEraseBkgnd(CDC*)
#define ON_WM_SIZE() QM_MSG_ENTRY(WM_SIZE, SizeMsg, OnSize)          // void OnSize(UINT nType, int cx, int cy)

// Any message: LRESULT member(WPARAM, LPARAM).
#define ON_MESSAGE(message, member) {message, 0, 0, 0, &::qm::afx::Message<&ThisClass::member>},

// Commands: void member(); ranges: void member(UINT id).
#define ON_COMMAND(id, member) \
  {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(id), &::qm::afx::Void<&ThisClass::member>},
#define ON_COMMAND_RANGE(first, last, member) \
  {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(first), static_cast<UINT>(last), &::qm::afx::WithId<&ThisClass::member>},
// Update handlers: void member(CCmdUI*).
#define ON_UPDATE_COMMAND_UI(id, member) \
  {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(id), &::qm::afx::WithCmdUI<&ThisClass::member>},
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, member) \
  {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(first), static_cast<UINT>(last), &::qm::afx::WithCmdUI<&ThisClass::member>},

// Control notifications sent as WM_COMMAND: void member().
#define ON_CONTROL(code, id, member) \
  {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), &::qm::afx::Void<&ThisClass::member>},
#define ON_BN_CLICKED(id, member) ON_CONTROL(BN_CLICKED, id, member)
#define ON_CBN_SELCHANGE(id, member) ON_CONTROL(CBN_SELCHANGE, id, member)
#define ON_CBN_EDITCHANGE(id, member) ON_CONTROL(CBN_EDITCHANGE, id, member)
#define ON_CBN_DROPDOWN(id, member) ON_CONTROL(CBN_DROPDOWN, id, member)
#define ON_CBN_SETFOCUS(id, member) ON_CONTROL(CBN_SETFOCUS, id, member)
#define ON_CBN_KILLFOCUS(id, member) ON_CONTROL(CBN_KILLFOCUS, id, member)
#define ON_LBN_SELCHANGE(id, member) ON_CONTROL(LBN_SELCHANGE, id, member)
#define ON_LBN_DBLCLK(id, member) ON_CONTROL(LBN_DBLCLK, id, member)
#define ON_EN_CHANGE(id, member) ON_CONTROL(EN_CHANGE, id, member)
#define ON_EN_SETFOCUS(id, member) ON_CONTROL(EN_SETFOCUS, id, member)
#define ON_EN_KILLFOCUS(id, member) ON_CONTROL(EN_KILLFOCUS, id, member)

// WM_NOTIFY from control `id`: void member(NMHDR* pNMHDR, LRESULT* pResult).
#define ON_NOTIFY(code, id, member) \
  {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), &::qm::afx::Notify<&ThisClass::member>},
