// CBGPage: the options sheet's second page. The user chooses what lies
// behind the verse: one of ColorTable's colours or one of the five
// pictures, on working copies of the main window's values, with the whole
// background shown reduced in a preview.
#pragma once

#include "platform/afx.h"
#include "res/resource.h"

class CBGPage : public CPropertyPage {
 public:
  enum { IDD = IDD_BG_PAGE };

  CBGPage();
  ~CBGPage() override;

  // The working copies: set by the caller, read back after OK.
  int m_nBgColor = 0;
  int m_nBgImage = 0;
  BOOL m_bIsImage = TRUE;

  CComboBox m_comboImage;
  CComboBox m_comboColor;

  // Where the preview lies in the page, and the background it reduces.
  static constexpr RECT kPreviewRect{60, 100, 60 + 108, 100 + 126};
  static constexpr int kBackgroundWidth = 240;
  static constexpr int kBackgroundHeight = 280;

  // Checks the radio button of the choice and enables its box.
  void UpdateControls();
  // Draws the whole background, at full size, into pDC.
  void DrawPreview(CDC* pDC);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  afx_msg void OnPaint();
  afx_msg void OnUseImage();
  afx_msg void OnUseColor();
  afx_msg void OnSelchangeColor();
  afx_msg void OnSelchangeImage();
  DECLARE_MESSAGE_MAP()
};
