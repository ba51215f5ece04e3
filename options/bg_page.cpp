/*
 * Background options page. Two radio buttons choose between a colour and a picture, and two combo
 * boxes pick an index into ColorTable or kImageNames. Each change stores that index into
 * m_nBgColor, m_nBgImage or m_bIsImage and invalidates the page. OnPaint then has DrawPreview draw
 * the full 240×280 background into a memory bitmap and shrinks it into kPreviewRect.
 */
#include "options/bg_page.h"

#include "imaging/jpeg_image.h"
#include "settings/color_table.h"
#include "settings/reader_settings.h"

namespace {

// The list position is the stored index; BackgroundImageId turns it into a resource id.
constexpr const char16_t* kImageNames[] = {u"Image 1", u"Image 2", u"Image 3", u"Image 4", u"Image 5"};

}  // namespace

BEGIN_MESSAGE_MAP(CBGPage, CPropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(IDC_USE_IMAGE, OnUseImage)
  ON_BN_CLICKED(IDC_USE_COLOR, OnUseColor)
  ON_CBN_SELCHANGE(IDC_COLOR, OnSelchangeColor)
  ON_CBN_SELCHANGE(IDC_IMAGE, OnSelchangeImage)
END_MESSAGE_MAP()

CBGPage::CBGPage() : CPropertyPage(IDD) {}

CBGPage::~CBGPage() = default;

void CBGPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_IMAGE, m_comboImage);
  DDX_Control(pDX, IDC_COLOR, m_comboColor);
}

BOOL CBGPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Runs after the base class has bound the controls, so the radio buttons and boxes already
  // exist.
  UpdateControls();
  for (const NamedColor& color : ColorTable) m_comboColor.AddString(color.name);
  // A stored index outside the list leaves the box with no selection.
  m_comboColor.SetCurSel(m_nBgColor);
  for (const char16_t* name : kImageNames) m_comboImage.AddString(name);
  m_comboImage.SetCurSel(m_nBgImage);
  for (CComboBox* box : {&m_comboColor, &m_comboImage}) {
    // The boxes' edit fields become read-only, so text changes only by choosing an item; a box
    // without an edit child is skipped.
    if (CWnd* edit = box->GetWindow(GW_CHILD)) edit->SendMessage(EM_SETREADONLY, TRUE);
  }
  return TRUE;
}

void CBGPage::UpdateControls() {
  CheckDlgButton(IDC_USE_COLOR, m_bIsImage ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(IDC_USE_IMAGE, m_bIsImage ? BST_CHECKED : BST_UNCHECKED);
  // Only the box of the current choice is enabled.
  if (CWnd* color = GetDlgItem(IDC_COLOR)) color->EnableWindow(m_bIsImage ? FALSE : TRUE);
  if (CWnd* image = GetDlgItem(IDC_IMAGE)) image->EnableWindow(m_bIsImage ? TRUE : FALSE);
}

void CBGPage::OnUseImage() {
  // Reads only the image button, so one handler serves both radio buttons.
  m_bIsImage = IsDlgButtonChecked(IDC_USE_IMAGE) == BST_CHECKED ? TRUE : FALSE;
  UpdateControls();
  // No erase is requested, because OnPaint repaints the whole preview.
  InvalidateRect(nullptr, FALSE);
}

void CBGPage::OnUseColor() { OnUseImage(); }

void CBGPage::OnSelchangeColor() {
  const int item = m_comboColor.GetCurSel();
  // With nothing selected, the stored index is kept.
  if (item == CB_ERR) return;
  m_nBgColor = item;
  InvalidateRect(nullptr, FALSE);
}

void CBGPage::OnSelchangeImage() {
  const int item = m_comboImage.GetCurSel();
  if (item == CB_ERR) return;
  m_nBgImage = item;
  InvalidateRect(nullptr, FALSE);
}

void CBGPage::OnPaint() {
  CPaintDC dc(this);
  // The window's DC is only the model for the memory context and is released at the end; drawing
  // goes to dc.
  CDC* windowDC = GetDC();
  CDC memory;
  memory.CreateCompatibleDC(windowDC);
  CBitmap background;
  background.CreateCompatibleBitmap(windowDC, kBackgroundWidth, kBackgroundHeight);
  CBitmap* old = memory.SelectObject(&background);
  DrawPreview(&memory);
  const CRect preview(kPreviewRect);
  // 240×280 is shrunk into the 108×126 preview, a factor of 0.45 both ways.
  dc.StretchBlt(preview.left, preview.top, preview.Width(), preview.Height(), &memory, 0, 0, kBackgroundWidth,
                kBackgroundHeight, SRCCOPY);
  // The old bitmap is selected back before DeleteDC, so background is no longer selected when its
  // destructor frees it.
  memory.SelectObject(old);
  memory.DeleteDC();
  ReleaseDC(windowDC);
}

// The two ways the main window paints its background, here at full size.
// A stored index outside the tables stands for the value the program
// starts with, as in the main window.
void CBGPage::DrawPreview(CDC* pDC) {
  if (m_bIsImage) {
    // A new picture is loaded for each paint. If Load fails, Draw copies nothing and the bitmap is
    // left as it was.
    CJpegImage picture;
    picture.Load(pDC->GetSafeHdc(), BackgroundImageId(m_nBgImage), kJpegResourceType, nullptr);
    picture.Draw(pDC->GetSafeHdc(), 0, 0, -1, -1);
  } else {
    CBrush brush(ColorTable[static_cast<size_t>(ColorIndexOr(m_nBgColor, kInitialBgColor))].color);
    const CRect all(0, 0, kBackgroundWidth, kBackgroundHeight);
    pDC->FillRect(&all, &brush);
  }
}
