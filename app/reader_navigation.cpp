// Moving through the verses: next and previous in sequential or random
// order, scrolling a long verse, the first verse and the day's verse.
#include "app/days_verse.h"
#include "app/reader_dlg.h"

namespace {

constexpr int kScrollStep = 5;        // lines per scroll
constexpr int kTapZoneBoundary = 150; // a tap at or above this y is in the upper zone

}  // namespace

int CReaderDlg::DrawRandomIndex(int count) {
  const int draw = m_randomSource();
  return (draw < 0 ? -(draw + 1) : draw) % count;
}

void CReaderDlg::NextVerse() {
  m_nFirstLine = 0;
  // Without a database there is no verse to move to.
  if (const int count = GetVerseCount(); count > 0) {
    if (m_bRandom)
      m_nVerseIndex = DrawRandomIndex(count);
    else
      m_nVerseIndex = m_nVerseIndex < count - 1 ? m_nVerseIndex + 1 : 0;
  }
  Repaint();
}

void CReaderDlg::PrevVerse() {
  m_nFirstLine = 0;
  if (const int count = GetVerseCount(); count > 0) {
    if (m_bRandom)
      m_nVerseIndex = DrawRandomIndex(count);
    else
      m_nVerseIndex = m_nVerseIndex > 0 ? m_nVerseIndex - 1 : count - 1;
  }
  Repaint();
}

void CReaderDlg::ScrollDown() {
  if (!m_bMoreBelow) return;
  m_nFirstLine += kScrollStep;
  Repaint();
}

void CReaderDlg::ScrollUp() {
  if (m_nFirstLine <= 0) return;
  m_nFirstLine -= kScrollStep;
  Repaint();
}

void CReaderDlg::GotoToday() {
  // A database shorter than the year still gives a verse for every day:
  // the day number wraps round the verse count. A whole Bible gives the
  // day's reading (days_verse.h).
  const LocalDate today = m_dateSource();
  const auto read = [this](DWORD index, std::string_view& bytes) {
    bytes = m_db.GetVerseBytes(static_cast<int>(index));
    return true;
  };
  m_nVerseIndex = DaysVerseIndex(today.month, today.day, m_db.GetVerseCount(), read);
  m_nFirstLine = 0;
  Repaint();
}

void CReaderDlg::OnGotoFirstDay() {
  m_nVerseIndex = 0;
  m_nFirstLine = 0;
  Repaint();
}

void CReaderDlg::OnNextVerse() { NextVerse(); }
void CReaderDlg::OnPrevVerse() { PrevVerse(); }
void CReaderDlg::OnScrollDown() { ScrollDown(); }
void CReaderDlg::OnScrollUp() { ScrollUp(); }
void CReaderDlg::OnGotoToday() { GotoToday(); }

void CReaderDlg::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  switch (nChar) {
    case VK_LEFT: PrevVerse(); break;
    case VK_UP: ScrollUp(); break;
    case VK_RIGHT: NextVerse(); break;
    case VK_DOWN: ScrollDown(); break;
    default: break;
  }
  CDialog::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CReaderDlg::OnLButtonDown(UINT nFlags, CPoint point) {
  if (point.y > kTapZoneBoundary) {
    if (m_bMoreBelow)
      ScrollDown();
    else
      NextVerse();
  } else {
    if (m_nFirstLine > 0)
      ScrollUp();
    else
      PrevVerse();
  }
  CDialog::OnLButtonDown(nFlags, point);
}
