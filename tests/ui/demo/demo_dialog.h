// The platform's demonstration: a dialog with a menu bar, text in two fonts
// over a JPEG picture, a static text and a colour swatch that the "View"
// menu changes. Used by qm-demo, the headless demo test and the window test.
#pragma once

#include <string>

#include "platform/afx.h"

namespace demo {

inline constexpr UINT kDialogId = 9001;
inline constexpr UINT kMenuId = 9002;
inline constexpr UINT kLabelFile = 9010;
inline constexpr UINT kLabelView = 9011;
inline constexpr UINT kCmdAbout = 9020;
inline constexpr UINT kCmdRed = 9021;
inline constexpr UINT kCmdGreen = 9022;
inline constexpr UINT kCmdBlue = 9023;
inline constexpr UINT kCmdSmall = 9024;
inline constexpr UINT kCmdLarge = 9025;
inline constexpr UINT kCmdBorder = 9026;
inline constexpr UINT kCmdUnhandled = 9027;
inline constexpr RECT kSwatch{196, 122, 232, 146};  // client coordinates

// Registers the demo's dialog, menu, menu bar and strings (once).
void RegisterDemoResources();

class CDemoDlg : public CDialog {
 public:
  CDemoDlg();
  ~CDemoDlg() override;

  COLORREF m_color = RGB(0, 128, 0);
  int m_textHeight = -14;
  BOOL m_bBorder = FALSE;
  // Where the demo reports what happens (qm-demo --status); empty: nowhere.
  std::string m_statusPath;
  // Where it writes its screen after each command (qm-demo --shot).
  std::string m_shotPath;

  BOOL OnInitDialog() override;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg void OnColor(UINT id);
  afx_msg void OnSize(UINT id);
  afx_msg void OnBorder();
  afx_msg void OnAbout();
  afx_msg void OnUpdateColor(CCmdUI* pCmdUI);
  afx_msg void OnUpdateBorder(CCmdUI* pCmdUI);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnReportMenus(WPARAM, LPARAM);

 private:
  void Report(const std::string& line) const;
  void ShootSoon();
  HBITMAP picture_ = nullptr;

  DECLARE_MESSAGE_MAP()
};

}  // namespace demo
