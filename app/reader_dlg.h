// CReaderDlg: the main window. It shows one verse of the open database at
// a time on a picture or a colour, and is driven by keys, taps and menu
// commands. Its view settings are its ReaderSettings members.
#pragma once

#include <functional>
#include <optional>

#include "app/local_date.h"
#include "db/bible_db.h"
#include "imaging/jpeg_image.h"
#include "platform/afx.h"
#include "res/resource.h"
#include "settings/reader_settings.h"

class CReaderDlg : public CDialog, public ReaderSettings {
 public:
  enum { IDD = IDD_QUILLMERE_DIALOG };

  explicit CReaderDlg(CWnd* pParent = nullptr);
  ~CReaderDlg() override;

  // Opens the named database in place of the current one. With bForce FALSE
  // and the current name nothing happens. A name that cannot be a database
  // name, or a file that cannot be opened, leaves the current database and
  // its name as they were and gives FALSE.
  BOOL SwitchDatabase(BOOL bForce, LPCTSTR name);
  // The first database of the install folder; FALSE, name unchanged, if none.
  BOOL FindFirstDatabase(CString& name);

  // Navigation. Each change ends with a repaint of the whole window.
  void NextVerse();
  void PrevVerse();
  void ScrollDown();
  void ScrollUp();
  void GotoToday();

  // Where GotoToday takes the date from and the random order its draws;
  // the local date and a generator seeded from the clock at construction
  // unless replaced.
  using DateSource = std::function<LocalDate()>;
  using RandomSource = std::function<int()>;
  void SetDateSource(DateSource source) { m_dateSource = std::move(source); }
  void SetRandomSource(RandomSource source) { m_randomSource = std::move(source); }

  // The open database's verse count; 0 with none open.
  int GetVerseCount() const { return static_cast<int>(m_db.GetVerseCount()); }

  HICON m_hIcon = nullptr;
  CBibleDB m_db;
  int m_nFirstLine = 0;
  BOOL m_bMoreBelow = FALSE;
  // What the view says when no database could be opened at start.
  CString m_strNoDatabase;
  // Set before the window opens: it starts on the day's verse instead of
  // the verse kept.
  BOOL m_bTodayAtStart = FALSE;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  // Painting.
  void DrawBackground(CDC* pDC);
  // Makes the verse font into `font` and selects it; returns the font it
  // replaced in the context.
  CFont* SelectVerseFont(CDC* pDC, CFont& font) const;
  BOOL DrawVerseText(CDC* pDC, CString words);
  void DrawNoDatabase(CDC* pDC);

  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnPaint();
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnOptions();
  afx_msg void OnPrevVerse();
  afx_msg void OnNextVerse();
  afx_msg void OnSearch();
  afx_msg void OnGotoFirstDay();
  afx_msg void OnSendEmail();
  afx_msg void OnSendInfrared();
  afx_msg void OnScrollDown();
  afx_msg void OnScrollUp();
  afx_msg void OnAbout();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnBibleIndex();
  afx_msg void OnGotoToday();
  afx_msg void OnNotifyAtLogin();
  afx_msg void OnUpdateNotifyAtLogin(CCmdUI* pCmdUI);
  afx_msg void OnSelectBible();
  afx_msg void OnAddBible();
  afx_msg void OnFontColor(UINT nID);
  afx_msg void OnFontSize(UINT nID);
  afx_msg void OnOrder(UINT nID);
  afx_msg void OnUpdateOrder(CCmdUI* pCmdUI);
  afx_msg LRESULT OnSaySettingsNotUnderstood(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void OpenDatabaseAtStart();
  void OpenFallbackDatabase(const CString& refused);
  void WatchExpansion();
  // SwitchDatabase for a database the user chose; one that cannot be opened
  // is named in a message, with the reason, and the verses shown stay. The
  // current database opened anew and no longer there is kept quietly (its
  // file deleted meanwhile).
  BOOL ChooseDatabase(BOOL bForce, const CString& name);
  void SendDatabase(BOOL bEmail);
  // Shows from its first line a verse chosen in the Search or the Index.
  void ShowChosenVerse(int nVerse);
  // Makes `opened`, the database `name`, the one shown.
  void ShowDatabase(const CString& name, CBibleDB&& opened);
  // Whether `listed`, or the database shown, was found damaged.
  BOOL IsDamaged(const CBibleDB& listed) const;
  // A verse chosen in a list of database `name` that the window no longer
  // shows as listed (found damaged, or its file replaced): said, and
  // nothing changes.
  void SayChosenVerseLost(const CString& name, BOOL bDamaged);
  void Repaint();
  int DrawRandomIndex(int count);

  // The database shown before a large one was chosen, with its place, kept
  // until the one chosen is whole: should its rest prove damaged, the
  // window goes back to it, as it stays on it when a small one is refused.
  struct ShownBefore {
    CBibleDB db;
    CString name;
    int verse = 0;
    int firstLine = 0;
  };
  std::optional<ShownBefore> m_shownBefore;

  DateSource m_dateSource;
  RandomSource m_randomSource;
  // The background picture, decoded once and kept while it stays the one
  // chosen: on a screen drawn at 3 times, decoding it took most of a paint.
  CJpegImage m_background;
};
