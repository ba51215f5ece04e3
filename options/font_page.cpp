/*
 * Font options page. The face box is filled by EnumFontFamilies, the size box from kSizes and the
 * colour box from ColorTable. Each handler edits m_logFont or m_nFontColor, then rebuilds the
 * sample's font through UpdatePreviewFont or forces the sample to repaint. OnCtlColor gives the
 * sample its text colour, and OnPaint draws a rule under the Preview label. Points and heights are
 * converted with MulDivRound at m_nLogPixelsY, which OnInitDialog reads before any conversion.
 */
#include "options/font_page.h"

#include <cstdint>
#include <cstdlib>

#include "settings/color_table.h"
#include "settings/reader_settings.h"

namespace {

constexpr int kPointsPerInch = 72;
// Sizes in points; OnSelchangeSize parses the chosen item's text back with atoi.
constexpr const char16_t* kSizes[] = {u"8", u"9", u"10", u"11", u"12", u"14", u"16", u"20", u"24"};
// The rule under "Preview": silver, two pixels below the label.
constexpr COLORREF kRuleColor = RGB(192, 192, 192);
constexpr int kRuleGap = 2;

}  // namespace

int MulDivRound(int a, int b, int c) {
  // A zero divisor gives 0 instead of a division fault.
  if (c == 0) return 0;
  // The product wraps to 32 bits as the device's does; the division is
  // done in 64, so that no damaged height makes it undefined.
  const std::int64_t p = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(a) * b));
  const std::int64_t q = p / c;
  const std::int64_t r = p % c;
  // Rounds up when the remainder reaches half the divisor. For PointsOfHeight(-13, 96): p = -72 ×
  // -13 = 936, q = 9, r = 72 ≥ 48, which gives 10.
  return static_cast<int>(static_cast<std::uint32_t>(r >= c / 2 ? q + 1 : q));
}

// A negative, character-height lfHeight yields positive points.
int PointsOfHeight(LONG lfHeight, int logPixelsY) { return MulDivRound(-kPointsPerInch, lfHeight, logPixelsY); }

// For 10 points at 96 dpi: 960 / 72 gives q = 13, r = 24 < 36, so the height is -13, which reads
// back as 10 points.
LONG HeightOfPoints(int points, int logPixelsY) { return -MulDivRound(points, logPixelsY, kPointsPerInch); }

BEGIN_MESSAGE_MAP(CFontPage, CPropertyPage)
  ON_BN_CLICKED(IDC_BOLD, OnBold)
  ON_BN_CLICKED(IDC_UNDERLINE, OnUnderline)
  ON_BN_CLICKED(IDC_ITALIC, OnItalic)
  ON_BN_CLICKED(IDC_STRIKEOUT, OnStrikeOut)
  ON_CBN_SELCHANGE(IDC_SIZE, OnSelchangeSize)
  ON_CBN_SELCHANGE(IDC_FACE, OnSelchangeFace)
  ON_CBN_SELCHANGE(IDC_COLOR, OnSelchangeColor)
  ON_WM_CTLCOLOR()
  ON_WM_PAINT()
  ON_CONTROL(CBN_SETFOCUS, IDC_FACE, OnSetfocusCombo)
  ON_CONTROL(CBN_SETFOCUS, IDC_SIZE, OnSetfocusCombo)
  ON_CONTROL(CBN_SETFOCUS, IDC_COLOR, OnSetfocusCombo)
END_MESSAGE_MAP()

CFontPage::CFontPage() : CPropertyPage(IDD) {}

CFontPage::~CFontPage() = default;

void CFontPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_COLOR, m_comboColor);
  DDX_Control(pDX, IDC_SIZE, m_comboSize);
  DDX_Control(pDX, IDC_FACE, m_comboFace);
}

BOOL CFontPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();

  CDC* dc = GetDC();
  // The DPI is taken before the size box is set, since PointsOfHeight needs it below.
  m_nLogPixelsY = dc->GetDeviceCaps(LOGPIXELSY);
  // A null family name gives one callback per font family.
  EnumFontFamilies(dc->GetSafeHdc(), nullptr, EnumFaceProc, reinterpret_cast<LPARAM>(this));
  ReleaseDC(dc);

  const int face = m_comboFace.FindStringExact(-1, m_logFont.lfFaceName);
  if (face != CB_ERR) {
    m_comboFace.SetCurSel(face);
  } else {
    // A face that is not enumerated is still shown, as plain text.
    m_comboFace.SetWindowText(m_logFont.lfFaceName);
  }

  for (const NamedColor& color : ColorTable) m_comboColor.AddString(color.name);
  // An out-of-range colour index leaves the box with no selection.
  m_comboColor.SetCurSel(m_nFontColor);

  for (const char16_t* size : kSizes) m_comboSize.AddString(size);

  // Text changes only by choosing an item.
  for (CComboBox* box : {&m_comboFace, &m_comboColor, &m_comboSize}) {
    if (CWnd* edit = box->GetWindow(GW_CHILD)) edit->SendMessage(EM_SETREADONLY, TRUE);
  }

  // The size shown is the item equal to the points of the height; a height
  // of no listed size shows its points in the edit field. (A prefix match
  // would show "10" for one point.)
  CString points;
  points.Format(u"%d", PointsOfHeight(m_logFont.lfHeight, m_nLogPixelsY));
  const int size = m_comboSize.FindStringExact(-1, points);
  if (size != CB_ERR) {
    m_comboSize.SetCurSel(size);
  } else {
    m_comboSize.SetWindowText(points);
  }

  // Only a weight of exactly FW_BOLD checks the box; OnBold writes either FW_BOLD or FW_NORMAL.
  CheckDlgButton(IDC_BOLD, m_logFont.lfWeight == FW_BOLD ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_ITALIC, m_logFont.lfItalic ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_UNDERLINE, m_logFont.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_STRIKEOUT, m_logFont.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);

  UpdatePreviewFont();
  return TRUE;
}

int CFontPage::EnumFaceProc(const LOGFONT* lf, const TEXTMETRIC*, DWORD, LPARAM lParam) {
  auto* page = reinterpret_cast<CFontPage*>(lParam);
  page->m_comboFace.AddString(lf->lfFaceName);
  // A nonzero return keeps the enumeration going.
  return 1;
}

void CFontPage::OnSelchangeSize() {
  const int item = m_comboSize.GetCurSel();
  if (item == CB_ERR) return;
  CString text;
  m_comboSize.GetLBText(item, text);
  // The item text is a whole number of points, converted at the screen's DPI.
  m_logFont.lfHeight = HeightOfPoints(std::atoi(text.ToUtf8().c_str()), m_nLogPixelsY);
  UpdatePreviewFont();
}

void CFontPage::OnSelchangeFace() {
  const int item = m_comboFace.GetCurSel();
  if (item == CB_ERR) return;
  CString text;
  m_comboFace.GetLBText(item, text);
  // At most LF_FACESIZE - 1 characters are copied, which leaves room for the terminating zero.
  const int n = std::min(text.GetLength(), LF_FACESIZE - 1);
  std::copy(text.GetString(), text.GetString() + n, m_logFont.lfFaceName);
  m_logFont.lfFaceName[n] = 0;
  UpdatePreviewFont();
}

void CFontPage::OnSelchangeColor() {
  const int item = m_comboColor.GetCurSel();
  if (item == CB_ERR) return;
  m_nFontColor = item;
  // The sample is painted again in the new colour; its font stays.
  if (CWnd* sample = GetDlgItem(IDC_SAMPLE)) {
    sample->ShowWindow(SW_HIDE);
    // The repaint asks OnCtlColor again, which picks up the new m_nFontColor.
    sample->ShowWindow(SW_SHOW);
  }
}

void CFontPage::OnBold() {
  // Checked gives 1 or 0, which is what the LOGFONT style bytes hold.
  m_logFont.lfWeight = Checked(IDC_BOLD) ? FW_BOLD : FW_NORMAL;
  UpdatePreviewFont();
}

void CFontPage::OnItalic() {
  m_logFont.lfItalic = Checked(IDC_ITALIC);
  UpdatePreviewFont();
}

void CFontPage::OnUnderline() {
  m_logFont.lfUnderline = Checked(IDC_UNDERLINE);
  UpdatePreviewFont();
}

void CFontPage::OnStrikeOut() {
  m_logFont.lfStrikeOut = Checked(IDC_STRIKEOUT);
  UpdatePreviewFont();
}

void CFontPage::UpdatePreviewFont() {
  CWnd* sample = GetDlgItem(IDC_SAMPLE);
  // The sample lets go of the font before it is deleted.
  if (sample) sample->SetFont(nullptr, FALSE);
  // GetSafeHandle skips deleting on the first call and after a failed create.
  if (m_fontPreview.GetSafeHandle()) m_fontPreview.DeleteObject();
  // If creation fails, the sample is left with no font set from here.
  if (!m_fontPreview.CreateFontIndirect(&m_logFont)) return;
  // The TRUE flag makes the sample redraw with the new font.
  if (sample) sample->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontPreview.GetSafeHandle()), TRUE);
}

HBRUSH CFontPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH brush = CPropertyPage::OnCtlColor(pDC, pWnd, nCtlColor);
  // Only the sample's text colour changes; every control keeps the base class's brush.
  if (pWnd->GetDlgCtrlID() == IDC_SAMPLE) {
    pDC->SetTextColor(ColorTable[static_cast<size_t>(ColorIndexOr(m_nFontColor, kInitialFontColor))].color);
  }
  return brush;
}

void CFontPage::OnPaint() {
  CPaintDC dc(this);
  CWnd* label = GetDlgItem(IDC_PREVIEW_LABEL);
  if (!label) return;
  CRect r;
  label->GetWindowRect(&r);
  // The label's screen rectangle is turned into page coordinates for drawing.
  ScreenToClient(&r);
  CPen pen(PS_SOLID, 1, kRuleColor);
  CPen* old = dc.SelectObject(&pen);
  // The rule spans the label's width, two pixels below its bottom edge.
  dc.MoveTo(r.left, r.bottom + kRuleGap);
  dc.LineTo(r.right, r.bottom + kRuleGap);
  // The old pen is selected back before pen is destroyed.
  dc.SelectObject(old);
}

// The boxes take no typing; nothing needs doing when one takes the focus.
void CFontPage::OnSetfocusCombo() {}
