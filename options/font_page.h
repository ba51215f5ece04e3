// CFontPage: the options sheet's first page. The user chooses the verse
// text's face, size, colour and style on a working copy of the main
// window's font (m_logFont) and colour (m_nFontColor), with a live sample.
#pragma once

#include "platform/afx.h"
#include "res/resource.h"

class CFontPage : public CPropertyPage {
 public:
  enum { IDD = IDD_FONT_PAGE };

  CFontPage();
  ~CFontPage() override;

  // The working copies: set by the caller before the sheet runs, read back
  // after it ended with OK.
  LOGFONT m_logFont{};
  int m_nFontColor = 0;
  // The screen's pixels per inch, read in OnInitDialog.
  int m_nLogPixelsY = 0;

  CComboBox m_comboColor;
  CComboBox m_comboSize;
  CComboBox m_comboFace;
  // The font of the sample, made from m_logFont.
  CFont m_fontPreview;

  // EnumFontFamilies's callback: each family's face name into the face box.
  static int EnumFaceProc(const LOGFONT* lf, const TEXTMETRIC* tm, DWORD fontType, LPARAM lParam);
  // Makes the sample's font anew from m_logFont.
  void UpdatePreviewFont();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  afx_msg void OnBold();
  afx_msg void OnUnderline();
  afx_msg void OnItalic();
  afx_msg void OnStrikeOut();
  afx_msg void OnSelchangeSize();
  afx_msg void OnSelchangeFace();
  afx_msg void OnSelchangeColor();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnPaint();
  afx_msg void OnSetfocusCombo();
  DECLARE_MESSAGE_MAP()

 private:
  BYTE Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; }
};

// a * b / c, rounded half up, in 32-bit signed arithmetic.
int MulDivRound(int a, int b, int c);
// The points a font height shows as, and the height kept for points, at
// `logPixelsY` pixels per inch.
int PointsOfHeight(LONG lfHeight, int logPixelsY);
LONG HeightOfPoints(int points, int logPixelsY);
