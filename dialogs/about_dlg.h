// CAboutDlg: the About box, a picture with the program's title and version
// above a three-line notice.
#pragma once

#include "platform/afx.h"
#include "res/resource.h"

class CAboutDlg : public CDialog {
 public:
  enum { IDD = IDD_ABOUTBOX };

  explicit CAboutDlg(CWnd* pParent = nullptr);
  ~CAboutDlg() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
