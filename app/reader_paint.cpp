// The main window's paint: the background, the verse's words as justified
// lines, and the title bar with the database name and the verse's location.
#include "app/reader_dlg.h"
#include "app/verse_layout.h"
#include "app/verse_title.h"
#include "db/verse_text.h"
#include "imaging/jpeg_image.h"
#include "settings/color_table.h"
#include "shared/draw_helpers.h"

namespace {

// The colour fill covers the picture's area; the window clips it.
constexpr RECT kBackgroundRect = {0, 0, 240, 280};
constexpr RECT kMessageRect = {verse_layout::kTextLeft, verse_layout::kTextTop,
                               verse_layout::kTextRight, verse_layout::kTextBottom};

}  // namespace

void CReaderDlg::OnPaint() {
  CPaintDC dc(this);
  dc.SetBkMode(TRANSPARENT);
  DrawBackground(&dc);

  // Only a verse that is there is read.
  CString text, location, words;
  const BOOL haveVerse = m_nVerseIndex >= 0 && m_nVerseIndex < GetVerseCount() &&
                         m_db.GetVerse(text, m_nVerseIndex);
  if (haveVerse) SplitVerseText(text, location, words);

  CFont verseFont;
  CFont* oldFont = SelectVerseFont(&dc, verseFont);
  const COLORREF oldColor =
      dc.SetTextColor(ColorTable[ColorIndexOr(m_nFontColor, kInitialFontColor)].color);
  m_bMoreBelow = haveVerse ? DrawVerseText(&dc, words) : FALSE;
  dc.SetTextColor(oldColor);
  dc.SelectObject(oldFont);
  verseFont.DeleteObject();

  if (!haveVerse) DrawNoDatabase(&dc);

  // Only an open database is named: without one the title stays empty.
  CString title = m_db.IsOpen() ? VerseTitle(m_strDBName, location) : CString();
  DrawTitleBar(&dc, title);
}

CFont* CReaderDlg::SelectVerseFont(CDC* pDC, CFont& font) const {
  // One rule for every stored height the page would show blank at: a
  // height no font can be made at, or one whose line is taller than the
  // verse area, draws at the first-start height. m_logFont keeps it until
  // the user picks a size.
  if (font.CreateFontIndirect(&m_logFont)) {
    CFont* old = pDC->SelectObject(&font);
    CString letter(u"X");
    if (verse_layout::LineFits(GetTextSize(pDC, letter).cy)) return old;
    pDC->SelectObject(old);
    font.DeleteObject();
  }
  LOGFONT usable = m_logFont;
  usable.lfHeight = kInitialFontHeight;
  font.CreateFontIndirect(&usable);
  return pDC->SelectObject(&font);
}

void CReaderDlg::DrawBackground(CDC* pDC) {
  if (m_bIsImage) {
    // Load decodes only a picture other than the one held.
    m_background.Load(pDC->GetSafeHdc(), BackgroundImageId(m_nBgImage), kJpegResourceType, nullptr);
    m_background.Draw(pDC->GetSafeHdc(), 0, 0, -1, -1);
  } else {
    CBrush brush(ColorTable[ColorIndexOr(m_nBgColor, kInitialBgColor)].color);
    pDC->FillRect(&kBackgroundRect, &brush);
  }
}

BOOL CReaderDlg::DrawVerseText(CDC* pDC, CString words) {
  const std::vector<CString> wordList = verse_layout::SplitWords(words);
  const verse_layout::Layout layout = verse_layout::LayoutVerse(
      wordList,
      [pDC](const CString& word) {
        CString text = word;
        return static_cast<SIZE>(GetTextSize(pDC, text));
      },
      m_nFirstLine);
  // Words are drawn as stored: an ampersand is text, not a mnemonic mark.
  for (const verse_layout::PlacedWord& placed : layout.words) {
    RECT rect = placed.rect;
    const CString& word = wordList[static_cast<size_t>(placed.index)];
    const CString piece = placed.length < 0 ? word : word.Mid(placed.start, placed.length);
    pDC->DrawText(piece, &rect, DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  }
  return layout.moreBelow;
}

// Without a verse to show, the view says what was looked for and found.
void CReaderDlg::DrawNoDatabase(CDC* pDC) {
  CString message = m_strNoDatabase;
  RECT measured = kMessageRect;
  pDC->DrawText(message, &measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
  const int height = measured.bottom - measured.top;
  RECT rect = kMessageRect;
  rect.top = (kMessageRect.top + kMessageRect.bottom - height) / 2;
  rect.bottom = rect.top + height;
  const COLORREF oldColor = pDC->SetTextColor(kTitleColor);
  pDC->DrawText(message, &rect, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  pDC->SetTextColor(oldColor);
}
