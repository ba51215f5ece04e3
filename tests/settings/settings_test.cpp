/*
 * Checks the reader settings against the per-test registry file that the fixture sets up. The
 * tests cover first-start values when nothing is stored, and the thirteen values one save writes,
 * with their types, byte sizes and order. They also cover how stored, missing, over-long or
 * unterminated names load back, and deletion of the key. The same file drives the CRegistry
 * wrapper directly, the match-case flag, and the fallbacks of the color and background-image
 * lookups.
 */
#include <cstring>
#include <string>

#include "settings/color_table.h"
#include "settings/registry_key.h"
#include "tests/settings/settings_fixture.h"

namespace {

// Reads the face name up to its first zero character.
std::u16string Face(const ReaderSettings& s) { return s.m_logFont.lfFaceName; }

void SetFace(ReaderSettings& s, const std::u16string& face) {
  // Zero-fills the whole array first so that a shorter name ends in a terminator; longer names are
  // cut to LF_FACESIZE characters.
  std::fill(std::begin(s.m_logFont.lfFaceName), std::end(s.m_logFont.lfFaceName), 0);
  std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE), s.m_logFont.lfFaceName);
}

}  // namespace

// With no registry file, LoadSettings leaves every constructor value in place.
TEST_F(SettingsTest, FirstStartKeepsEveryInitialValue) {
  ReaderSettings s;
  s.LoadSettings();
  EXPECT_EQ(s.m_nVerseIndex, 0);
  EXPECT_EQ(s.m_bRandom, FALSE);
  EXPECT_EQ(s.m_nFontColor, 4);
  EXPECT_EQ(s.m_nBgColor, 7);
  EXPECT_EQ(s.m_nBgImage, 0);
  EXPECT_EQ(s.m_bIsImage, TRUE);
  EXPECT_EQ(s.m_strDBName, CString(u"niv"));
  EXPECT_EQ(s.m_logFont.lfHeight, -16);
  EXPECT_EQ(s.m_logFont.lfWeight, 700);
  EXPECT_EQ(s.m_logFont.lfItalic + s.m_logFont.lfUnderline + s.m_logFont.lfStrikeOut, 0);
  EXPECT_EQ(s.m_logFont.lfCharSet, ANSI_CHARSET);
  EXPECT_EQ(s.m_logFont.lfPitchAndFamily, 32);
  EXPECT_EQ(Face(s), u"Courier New");
  EXPECT_FALSE(fs::exists(registry_)) << "loading must not create the key";
}

// Only the verse index, random and italic differ from the constructor's values, so the table below
// mixes those three with ten initial values.
TEST_F(SettingsTest, OneOkWritesThirteenValuesWithTheirTypesAndSizes) {
  ReaderSettings s;
  s.m_nVerseIndex = 42;
  s.m_bRandom = TRUE;
  s.m_logFont.lfItalic = 1;
  s.SaveSettings();

  struct Expected {
    LPCWSTR name;
    DWORD type;
    DWORD size;
    DWORD dword;       // for REG_DWORD
    LPCWSTR text;      // for REG_SZ
    const char* line;  // as the registry file shows it
  };
  // Size is the height -16 written as a DWORD, 0xFFFFFFF0 in two's complement, and Bold 700 shows
  // as 2bc. String sizes are in bytes and include the terminator: "Courier New" is (11+1)×2 = 24
  // and "niv" is (3+1)×2 = 8.
  const Expected expected[] = {
      {u"Size", REG_DWORD, 4, 0xFFFFFFF0, nullptr, "\"Size\"=dword:fffffff0"},
      {u"FontColor", REG_DWORD, 4, 4, nullptr, "\"FontColor\"=dword:00000004"},
      {u"Bold", REG_DWORD, 4, 700, nullptr, "\"Bold\"=dword:000002bc"},
      {u"Italic", REG_DWORD, 4, 1, nullptr, "\"Italic\"=dword:00000001"},
      {u"Underline", REG_DWORD, 4, 0, nullptr, "\"Underline\"=dword:00000000"},
      {u"StrikeOut", REG_DWORD, 4, 0, nullptr, "\"StrikeOut\"=dword:00000000"},
      {u"FontName", REG_SZ, 24, 0, u"Courier New", "\"FontName\"=\"Courier New\""},
      {u"BgColor", REG_DWORD, 4, 7, nullptr, "\"BgColor\"=dword:00000007"},
      {u"BgImage", REG_DWORD, 4, 0, nullptr, "\"BgImage\"=dword:00000000"},
      {u"IsImage", REG_DWORD, 4, 1, nullptr, "\"IsImage\"=dword:00000001"},
      {u"Rand", REG_DWORD, 4, 1, nullptr, "\"Rand\"=dword:00000001"},
      {u"VerseInx", REG_DWORD, 4, 42, nullptr, "\"VerseInx\"=dword:0000002a"},
      {u"DBName", REG_SZ, 8, 0, u"niv", "\"DBName\"=\"niv\""},
  };
  CRegistry key;
  ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, kInitKeyPath, FALSE));
  const std::string text = RegistryText();
  EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Tarnwick\\Quillmere\\Init]"), std::string::npos)
      << text;
  for (DWORD i = 0; i < std::size(expected); ++i) {
    const Expected& e = expected[i];
    const std::string name = CString(e.name).ToUtf8();
    // 64 bytes covers the largest value here, the 24-byte face name; size goes in as the buffer's
    // capacity and comes back as the stored length.
    BYTE data[64] = {};
    DWORD type = 0, size = sizeof data;
    ASSERT_EQ(RegQueryValueEx(key.m_hKey, e.name, nullptr, &type, data, &size), ERROR_SUCCESS)
        << name;
    EXPECT_EQ(type, e.type) << name;
    EXPECT_EQ(size, e.size) << name;
    if (e.type == REG_DWORD) {
      DWORD value;
      std::memcpy(&value, data, 4);
      EXPECT_EQ(value, e.dword) << name;
    } else {
      EXPECT_EQ(std::u16string(reinterpret_cast<const WCHAR*>(data)), e.text) << name;
    }
    EXPECT_NE(text.find(e.line), std::string::npos) << e.line << "\n" << text;
    // The values keep the order in which they were first written.
    WCHAR valueName[32];
    DWORD valueType = 0;
    // EnumValue at index i must give the i-th table name, which ties the table's order to the
    // order of the first writes.
    ASSERT_TRUE(key.EnumValue(i, valueName, 32, &valueType));
    EXPECT_EQ(std::u16string(valueName), e.name);
  }
  WCHAR extra[32];
  DWORD extraType;
  // Index 13, one past the last entry, must fail, so nothing beyond the thirteen values was
  // written.
  EXPECT_FALSE(key.EnumValue(13, extra, 32, &extraType)) << "exactly 13 values";
}

// The fixture file is copied in before loading, and a value absent from it leaves the field
// untouched.
TEST_F(SettingsTest, LoadsAStoredFileAndKeepsMissingValuesInitial) {
  UseFixture("stored_settings.reg");  // lacks "BgColor"
  ReaderSettings s;
  s.LoadSettings();
  EXPECT_EQ(s.m_logFont.lfHeight, -20);
  EXPECT_EQ(s.m_nFontColor, 9);
  EXPECT_EQ(s.m_logFont.lfWeight, 400);
  EXPECT_EQ(s.m_logFont.lfItalic, 1) << "any non-zero stored flag reads as 1";
  EXPECT_EQ(s.m_logFont.lfUnderline, 0);
  EXPECT_EQ(s.m_logFont.lfStrikeOut, 1);
  EXPECT_EQ(Face(s), u"Times New Roman");
  EXPECT_EQ(s.m_nBgColor, 7) << "missing value keeps its initial value";
  EXPECT_EQ(s.m_nBgImage, 3);
  EXPECT_EQ(s.m_bIsImage, FALSE);
  EXPECT_EQ(s.m_bRandom, TRUE);
  EXPECT_EQ(s.m_nVerseIndex, 300);
  EXPECT_EQ(s.m_strDBName, CString(u"kjv"));
  EXPECT_EQ(s.m_logFont.lfPitchAndFamily, 32) << "unstored fields keep their initial value";
}

// A face name is read back as the Font page stored it, up to the 31
// characters a LOGFONT holds; a database name of 30 characters or more
// (longer than any database's name may be) reads as empty.
TEST_F(SettingsTest, FaceNamesSurviveWholeDatabaseNamesOfThirtyReadEmpty) {
  struct Case {
    std::u16string face, db;
    std::u16string faceBack, dbBack;
  };
  // n29 round-trips in both fields, n30 keeps the face but empties the database name, and n31 is
  // paired with a short database name so that only the face is tested at that length.
  const std::u16string n29(29, u'a'), n30(30, u'b'), n31(31, u'c');
  const Case cases[] = {
      {n29, n29, n29, n29},
      {n30, n30, n30, u""},
      {n31, u"x", n31, u"x"},
  };
  for (const Case& c : cases) {
    ReaderSettings saved;
    SetFace(saved, c.face);
    saved.m_strDBName = CString(c.db);
    // Each case saves over the same file, so the load sees only that case's values.
    saved.SaveSettings();
    ReaderSettings loaded;
    loaded.LoadSettings();
    EXPECT_EQ(Face(loaded), c.faceBack) << c.face.size();
    EXPECT_EQ(loaded.m_strDBName.str(), c.dbBack) << c.db.size();
  }
}

TEST_F(SettingsTest, StoredNamesWithoutTerminatorReadBackOnlyWhenTheyFit) {
  // Strings as an editor or another program may leave them: without the
  // terminator, or of another type. Thirty characters never fit the
  // database name's buffer; thirty-two never fit the face name's.
  struct Case {
    DWORD type;
    std::u16string chars;  // stored as they are, no terminator added
    std::u16string faceBack, dbBack;
  };
  const std::u16string n29(29, u'd'), n30(30, u'e'), n31(31, u'f'), n32(32, u'g');
  // The REG_BINARY row reads back like the REG_SZ row of the same length, and an explicitly stored
  // terminator on n29 changes nothing. For example, n32 fills neither buffer with room for a
  // terminator, so both names come back empty.
  const Case cases[] = {
      {REG_SZ, n32, u"", u""},
      {REG_SZ, n31, n31, u""},
      {REG_SZ, n30, n30, u""},
      {REG_BINARY, n30, n30, u""},
      {REG_SZ, n29, n29, n29},
      {REG_SZ, n29 + u'\0', n29, n29},
      {REG_SZ, u"kjv", u"kjv", u"kjv"},
  };
  for (const Case& c : cases) {
    // Saving defaults first creates the Init key, which the Open below needs because FALSE does
    // not create a missing key.
    ReaderSettings().SaveSettings();
    {
      // Scoped so the key is closed before LoadSettings opens it itself.
      CRegistry key;
      ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, kInitKeyPath, FALSE));
      for (LPCWSTR name : {u"FontName", u"DBName"}) {
        ASSERT_EQ(RegSetValueEx(key.m_hKey, name, 0, c.type,
                                reinterpret_cast<const BYTE*>(c.chars.data()),
                                static_cast<DWORD>(c.chars.size() * sizeof(WCHAR))),
                  ERROR_SUCCESS);
      }
    }
    ReaderSettings loaded;
    loaded.LoadSettings();
    EXPECT_EQ(Face(loaded), c.faceBack) << c.chars.size() << " type " << c.type;
    EXPECT_EQ(loaded.m_strDBName.str(), c.dbBack) << c.chars.size() << " type " << c.type;
  }
}

TEST_F(SettingsTest, DeletingTheKeyBringsBackTheInitialValues) {
  ReaderSettings saved;
  saved.m_nVerseIndex = 7;
  saved.m_strDBName = u"web";
  saved.SaveSettings();
  {
    CRegistry parent;
    ASSERT_TRUE(parent.Open(HKEY_CURRENT_USER, u"Software\\Tarnwick\\Quillmere", FALSE));
    // Deleting Init from its parent drops all thirteen values at once, so the load afterwards
    // behaves like a first start.
    ASSERT_TRUE(parent.DeleteKey(u"Init"));
  }
  ReaderSettings loaded;
  loaded.LoadSettings();
  EXPECT_EQ(loaded.m_nVerseIndex, 0);
  EXPECT_EQ(loaded.m_strDBName, CString(u"niv"));
}

TEST_F(SettingsTest, RegistryKeyWrapper) {
  CRegistry key;
  // A failed Open leaves both the handle and the stored path null.
  EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, u"Software\\Missing", FALSE));
  EXPECT_EQ(key.m_hKey, nullptr);
  EXPECT_EQ(key.m_pszPath, nullptr);
  EXPECT_TRUE(key.Close()) << "closing with nothing open succeeds";

  // TRUE creates the missing key, unlike the FALSE above.
  ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, u"Software\\Test", TRUE));
  EXPECT_EQ(std::u16string(key.m_pszPath.get()), u"Software\\Test");
  EXPECT_TRUE(key.SetDWORD(u"n", 0x12345678));
  EXPECT_TRUE(key.SetString(u"s", u"hello"));
  const BYTE blob[3] = {1, 2, 3};
  EXPECT_TRUE(key.SetBinary(u"b", blob, 3));

  DWORD size = 0;
  EXPECT_TRUE(key.QueryValueSize(u"s", &size));
  // "hello" is five characters plus a terminator: 6 × 2 = 12 bytes.
  EXPECT_EQ(size, 12u) << "a string's size counts its terminator";
  DWORD n = 0;
  EXPECT_TRUE(key.QueryDWORD(u"n", &n));
  EXPECT_EQ(n, 0x12345678u);
  WCHAR text[8] = {};
  // The length is passed in bytes: 8 WCHARs is 16 bytes, enough for the 12 needed.
  EXPECT_TRUE(key.QueryString(u"s", text, sizeof text));
  EXPECT_EQ(std::u16string(text), u"hello");
  WCHAR small[3] = {};
  // small holds 6 bytes, fewer than the 12 the string needs.
  EXPECT_FALSE(key.QueryString(u"s", small, sizeof small)) << "buffer too small";
  EXPECT_FALSE(key.QueryDWORD(u"s", &n)) << "wrong type";
  EXPECT_FALSE(key.QueryString(u"n", text, sizeof text)) << "wrong type";
  BYTE back[3] = {};
  EXPECT_TRUE(key.QueryBinary(u"b", back, 3));
  EXPECT_EQ(back[2], 3);
  EXPECT_TRUE(key.DeleteValue(u"b"));
  EXPECT_FALSE(key.QueryBinary(u"b", back, 3));

  // Opening again closes the key held before.
  ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, u"Software", FALSE));
  WCHAR name[16];
  // The fixture's fresh file holds only Test under Software here, so it comes at index 0.
  ASSERT_TRUE(key.EnumKey(0, name, 16));
  EXPECT_EQ(std::u16string(name), u"Test");
  EXPECT_TRUE(key.Close());
  EXPECT_EQ(key.m_hKey, nullptr);
}

TEST_F(SettingsTest, MatchCaseIsTrueUntilStored) {
  // With nothing stored the flag reads TRUE, and each saved value then reads back unchanged.
  EXPECT_EQ(LoadMatchCase(), TRUE);
  SaveMatchCase(FALSE);
  EXPECT_EQ(LoadMatchCase(), FALSE);
  SaveMatchCase(TRUE);
  EXPECT_EQ(LoadMatchCase(), TRUE);
}

TEST(ColorTable, IndicesOutsideTheTablesFallBack) {
  struct Case {
    int index, fallback, expected;
  };
  // Indices 0 through 15 return themselves, while 16, negatives and 1<<30 return the given
  // fallback.
  const Case colors[] = {{0, 4, 0}, {15, 4, 15}, {16, 4, 4}, {-1, 7, 7}, {1 << 30, 7, 7}};
  for (const Case& c : colors) EXPECT_EQ(ColorIndexOr(c.index, c.fallback), c.expected) << c.index;
  // Index 0 maps to 146 and index 4 to 150; index 5 and negatives fall back to the id for index 0.
  const std::pair<int, UINT> images[] = {{0, 146}, {4, 150}, {5, 146}, {-3, 146}};
  for (auto [index, id] : images) EXPECT_EQ(BackgroundImageId(index), id) << index;
  EXPECT_EQ(ColorTable[3].color, RGB(255, 0, 0));
  EXPECT_EQ(ColorTable[4].color, RGB(0, 128, 0));
  EXPECT_EQ(ColorTable[9].color, RGB(0, 0, 255));
}
