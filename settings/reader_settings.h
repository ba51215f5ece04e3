// ReaderSettings: the main window's 13 stored values, loaded at its
// construction and stored when it ends with OK.
//
// The main window derives from this record, so these are its own members.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

inline constexpr LPCWSTR kInitKeyPath = u"Software\\Tarnwick\\Quillmere\\Init";
inline constexpr LPCWSTR kSearchKeyPath = u"Software\\Tarnwick\\Quillmere\\Search";

// The first-start values.
inline constexpr int kInitialFontColor = 4;  // "Green"
inline constexpr int kInitialBgColor = 7;    // "Yellow"
inline constexpr int kInitialBgImage = 0;    // "Image 1"
inline constexpr LONG kInitialFontHeight = -16;
inline constexpr LPCWSTR kInitialFaceName = u"Courier New";
inline constexpr LPCWSTR kInitialDBName = u"niv";
// m_strDBName holds at most this many characters (30 with the terminator).
inline constexpr int kMaxDBNameLength = 29;

LOGFONT InitialVerseFont();

struct ReaderSettings {
  LONG m_nVerseIndex = 0;
  BOOL m_bRandom = FALSE;
  LONG m_nFontColor = kInitialFontColor;
  LONG m_nBgColor = kInitialBgColor;
  LONG m_nBgImage = kInitialBgImage;
  BOOL m_bIsImage = TRUE;
  LOGFONT m_logFont = InitialVerseFont();
  CString m_strDBName = kInitialDBName;

  // Replaces the members by the stored values; a missing key or DWORD value
  // leaves the member as it is, a missing or too long string reads as empty.
  void LoadSettings();
  // Writes all 13 values, creating the key when needed. They reach the
  // registry together when the key is closed: all of them or none. FALSE
  // when they were not stored (qm::LastRegistryFailure says why).
  BOOL SaveSettings() const;
};

// The Search dialog's "Match Case" box: TRUE when nothing is stored.
BOOL LoadMatchCase();
// FALSE when the Search key could not be opened or made, or the value not
// written.
BOOL SaveMatchCase(BOOL bMatchCase);
