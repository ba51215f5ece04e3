/*
 * Paints the About box itself: a JPEG from the program's resources drawn at the top-left corner,
 * then the program's title and the build's version written over it in a bold Arial font, each in
 * its own colour.
 */
#include "dialogs/about_dlg.h"

#include "imaging/jpeg_image.h"

namespace {

constexpr int kTitleFontHeight = 24;  // cell height
constexpr COLORREF kTitleColor = RGB(0, 0, 255);
constexpr COLORREF kVersionColor = RGB(0, 128, 0);
constexpr POINT kTitleOrigin = {30, 120};
constexpr POINT kVersionOrigin = {60, 150};

}  // namespace

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

void CAboutDlg::OnPaint() {
  CPaintDC dc(this);
  CJpegImage picture;
  picture.Load(dc.GetSafeHdc(), IDR_JPEG_ABOUT, kJpegResourceType, nullptr);
  picture.Draw(dc.GetSafeHdc(), 0, 0, -1, -1);

  CFont titleFont;
  titleFont.CreateFont(kTitleFontHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0,
                       0, 0, FF_SWISS | DEFAULT_PITCH, u"Arial");
  // The previous colour and font are saved and put back at the end, so the DC is not left holding
  // titleFont, which is destroyed when OnPaint returns.
  const COLORREF oldColor = dc.SetTextColor(kTitleColor);
  CFont* oldFont = dc.SelectObject(&titleFont);
  dc.ExtTextOut(kTitleOrigin.x, kTitleOrigin.y, ETO_OPAQUE, nullptr, CString(u"Pocket Quillmere"),
                nullptr);
  // The version line keeps the title font and changes only the colour.
  dc.SetTextColor(kVersionColor);
  // The version is the build's own (QM_VERSION, from the project's).
  dc.ExtTextOut(kVersionOrigin.x, kVersionOrigin.y, ETO_OPAQUE, nullptr,
                CString(u"Version " QM_VERSION), nullptr);
  // Restoring the font must come before titleFont goes out of scope.
  dc.SelectObject(oldFont);
  dc.SetTextColor(oldColor);
}
