#include "settings/reader_settings.h"

#include <algorithm>
#include <array>

#include "settings/registry_key.h"

namespace {

// The database name is read into 30 wide characters: a stored name of 30 or
// more characters does not fit and reads as empty. The face name is read
// into as many as LOGFONT holds, so that every face the Font page can store
// (31 characters and the terminator) reads back as stored.
constexpr DWORD kDatabaseNameChars = 30;
constexpr DWORD kFaceNameChars = LF_FACESIZE;

BOOL AsFlag(DWORD value) { return value != 0 ? TRUE : FALSE; }
DWORD FlagValue(BOOL flag) { return flag ? 1 : 0; }

// Reads a DWORD straight from the key; the stored type is not examined.
void ReadDword(HKEY key, LPCWSTR name, DWORD& value) {
  DWORD data = 0;
  DWORD size = sizeof data;
  if (RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &size) ==
      ERROR_SUCCESS)
    value = data;
}

template <DWORD kChars>
CString ReadName(HKEY key, LPCWSTR name) {
  std::array<WCHAR, kChars> buffer{};
  DWORD size = sizeof buffer;
  if (RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
      ERROR_SUCCESS)
    return CString();
  // A name stored without a terminator that fills the buffer is too long
  // for it, as one of that length with a terminator would be.
  if (buffer.back() != 0) return CString();
  return CString(buffer.data());
}

BOOL WriteDword(HKEY key, LPCWSTR name, DWORD value) {
  return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
                 ERROR_SUCCESS
             ? TRUE
             : FALSE;
}

}  // namespace

LOGFONT InitialVerseFont() {
  LOGFONT font{};
  font.lfHeight = kInitialFontHeight;
  font.lfWeight = FW_BOLD;
  font.lfCharSet = ANSI_CHARSET;
  font.lfPitchAndFamily = FF_SWISS | DEFAULT_PITCH;
  std::copy_n(kInitialFaceName, wcslen16(kInitialFaceName), font.lfFaceName);
  return font;
}

void ReaderSettings::LoadSettings() {
  CRegistry registry;
  if (!registry.Open(HKEY_CURRENT_USER, kInitKeyPath, FALSE)) return;
  const HKEY key = registry.m_hKey;

  DWORD size = static_cast<DWORD>(m_logFont.lfHeight);
  DWORD fontColor = static_cast<DWORD>(m_nFontColor);
  DWORD bold = static_cast<DWORD>(m_logFont.lfWeight);
  DWORD italic = m_logFont.lfItalic, underline = m_logFont.lfUnderline,
        strikeOut = m_logFont.lfStrikeOut;
  DWORD bgColor = static_cast<DWORD>(m_nBgColor), bgImage = static_cast<DWORD>(m_nBgImage);
  DWORD isImage = FlagValue(m_bIsImage), random = FlagValue(m_bRandom);
  DWORD verseIndex = static_cast<DWORD>(m_nVerseIndex);

  ReadDword(key, u"Size", size);
  ReadDword(key, u"FontColor", fontColor);
  ReadDword(key, u"Bold", bold);
  ReadDword(key, u"Italic", italic);
  ReadDword(key, u"Underline", underline);
  ReadDword(key, u"StrikeOut", strikeOut);
  const CString faceName = ReadName<kFaceNameChars>(key, u"FontName");
  ReadDword(key, u"BgColor", bgColor);
  ReadDword(key, u"BgImage", bgImage);
  ReadDword(key, u"IsImage", isImage);
  ReadDword(key, u"Rand", random);
  ReadDword(key, u"VerseInx", verseIndex);
  const CString dbName = ReadName<kDatabaseNameChars>(key, u"DBName");

  m_nFontColor = static_cast<LONG>(fontColor);
  m_logFont.lfHeight = static_cast<LONG>(size);
  m_logFont.lfWeight = static_cast<LONG>(bold);
  m_logFont.lfItalic = italic != 0 ? 1 : 0;
  m_logFont.lfUnderline = underline != 0 ? 1 : 0;
  m_logFont.lfStrikeOut = strikeOut != 0 ? 1 : 0;
  std::fill(std::begin(m_logFont.lfFaceName), std::end(m_logFont.lfFaceName), 0);
  std::copy_n(faceName.GetString(), faceName.GetLength(), m_logFont.lfFaceName);
  m_nBgColor = static_cast<LONG>(bgColor);
  m_nBgImage = static_cast<LONG>(bgImage);
  m_bIsImage = AsFlag(isImage);
  m_bRandom = AsFlag(random);
  m_nVerseIndex = static_cast<LONG>(verseIndex);
  m_strDBName = dbName;
}

BOOL ReaderSettings::SaveSettings() const {
  CRegistry registry;
  if (!registry.Open(HKEY_CURRENT_USER, kInitKeyPath, TRUE)) return FALSE;
  const HKEY key = registry.m_hKey;
  WriteDword(key, u"Size", static_cast<DWORD>(m_logFont.lfHeight));
  WriteDword(key, u"FontColor", static_cast<DWORD>(m_nFontColor));
  WriteDword(key, u"Bold", static_cast<DWORD>(m_logFont.lfWeight));
  WriteDword(key, u"Italic", FlagValue(m_logFont.lfItalic));
  WriteDword(key, u"Underline", FlagValue(m_logFont.lfUnderline));
  WriteDword(key, u"StrikeOut", FlagValue(m_logFont.lfStrikeOut));
  // lfFaceName need not be terminated when all 32 places are used.
  const CString faceName(m_logFont.lfFaceName,
                         static_cast<int>(std::find(std::begin(m_logFont.lfFaceName),
                                                    std::end(m_logFont.lfFaceName), 0) -
                                          std::begin(m_logFont.lfFaceName)));
  registry.SetString(u"FontName", faceName);
  WriteDword(key, u"BgColor", static_cast<DWORD>(m_nBgColor));
  WriteDword(key, u"BgImage", static_cast<DWORD>(m_nBgImage));
  WriteDword(key, u"IsImage", FlagValue(m_bIsImage));
  WriteDword(key, u"Rand", FlagValue(m_bRandom));
  WriteDword(key, u"VerseInx", static_cast<DWORD>(m_nVerseIndex));
  registry.SetString(u"DBName", m_strDBName);
  // The values are written as the key closes: this is where a full disk or
  // an unwritable file shows.
  return registry.Close();
}

BOOL LoadMatchCase() {
  CRegistry registry;
  DWORD matchCase = 1;
  if (registry.Open(HKEY_CURRENT_USER, kSearchKeyPath, FALSE))
    ReadDword(registry.m_hKey, u"MatchCase", matchCase);
  return AsFlag(matchCase);
}

BOOL SaveMatchCase(BOOL bMatchCase) {
  CRegistry registry;
  if (!registry.Open(HKEY_CURRENT_USER, kSearchKeyPath, TRUE)) return FALSE;
  return WriteDword(registry.m_hKey, u"MatchCase", FlagValue(bMatchCase));
}
