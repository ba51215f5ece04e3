#include "platform/base/cstring.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <wctype.h>

#include <clocale>
#include <cwctype>

#include "platform/base/codepage.h"

TEST(CString, HoldsUtf16AndCrossesToUtf8) {
  CString s = CString::FromUtf8("Señor ☃");
  EXPECT_EQ(s.GetLength(), 7);
  EXPECT_EQ(s.GetAt(2), u'ñ');
  EXPECT_EQ(s.ToUtf8(), "Señor ☃");
}

TEST(CString, AnsiConstructionUsesWindows1252UpToFirstZero) {
  const char bytes[] = {'(', 'J', 'n', ')', ' ', '\xE9', '\xF1', '\x92', 's', '\0', 'x', '\0'};
  CString s(bytes);
  EXPECT_EQ(s.str(), u"(Jn) éñ\u2019s");
}

TEST(CString, FindMidLeftRight) {
  CString s(u"(Gen 1:1) In the beginning");
  EXPECT_EQ(s.Find(u')'), 8);
  EXPECT_EQ(s.Mid(1, 7), CString(u"Gen 1:1"));
  EXPECT_EQ(s.Mid(9), CString(u" In the beginning"));
  EXPECT_EQ(s.Left(4), CString(u"(Gen"));
  EXPECT_EQ(s.Right(9), CString(u"beginning"));
  EXPECT_EQ(s.Find(u"the"), 13);
  EXPECT_EQ(s.Find(u'z'), -1);
  EXPECT_EQ(s.Mid(100), CString());
  EXPECT_EQ(s.ReverseFind(u'n'), 24);
}

TEST(CString, CaseMappingCoversLatin1) {
  CString s(u"niv éñ ÿ œ");
  s.MakeUpper();
  EXPECT_EQ(s.str(), u"NIV ÉÑ Ÿ Œ");
  s.MakeLower();
  EXPECT_EQ(s.str(), u"niv éñ ÿ œ");
  EXPECT_EQ(CString(u"KJV").CompareNoCase(u"kjv"), 0);
  EXPECT_LT(CString(u"abc").CompareNoCase(u"ABD"), 0);
  EXPECT_NE(CString(u"kjv").Compare(u"KJV"), 0);
}

TEST(CString, FormatHandlesCommonConversions) {
  CString s;
  s.Format(u"%d|%5d|%-3d|%03d|%x|%s|%c|%%", -7, 42, 1, 5, 255, u"wide", u'Z');
  EXPECT_EQ(s.str(), u"-7|   42|1  |005|ff|wide|Z|%");
}

TEST(CString, BufferRoundTrip) {
  CString s;
  LPWSTR p = s.GetBuffer(10);
  p[0] = u'a';
  p[1] = u'b';
  p[2] = 0;
  s.ReleaseBuffer();
  EXPECT_EQ(s, u"ab");
  EXPECT_EQ(s.GetLength(), 2);
}

TEST(CString, ReplaceAndTrim) {
  CString s(u"  a  b  ");
  s.Trim();
  EXPECT_EQ(s, u"a  b");
  EXPECT_EQ(s.Replace(u"  ", u" "), 1);
  EXPECT_EQ(s, u"a b");
}

// Lower- and upper-casing is the C library's Unicode mapping for every
// 16-bit unit, whatever locale the program runs in (here the plain "C",
// whose own tables know ASCII only): Á and á, Š and š, Ÿ and ÿ of the code
// page as well as λ and Λ, ж and Ж, ա and Ա. Units whose partner lies
// outside 16 bits, and the halves of surrogate pairs, stay as they are.
TEST(CString, CaseOfEveryCharacterFollowsUnicode) {
  ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
  const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  ASSERT_NE(unicode, static_cast<locale_t>(nullptr));
  auto expected = [](wint_t mapped, char16_t ch) {
    const bool surrogate = ch >= 0xD800 && ch <= 0xDFFF;
    return surrogate || mapped > 0xFFFF || (mapped >= 0xD800 && mapped <= 0xDFFF) ? ch : static_cast<char16_t>(mapped);
  };
  int mismatches = 0;
  for (char32_t c = 1; c <= 0xFFFF; ++c) {
    const auto ch = static_cast<char16_t>(c);
    if (ToLowerWide(ch) != expected(::towlower_l(c, unicode), ch)) ++mismatches;
    if (ToUpperWide(ch) != expected(::towupper_l(c, unicode), ch)) ++mismatches;
  }
  ::freelocale(unicode);
  EXPECT_EQ(mismatches, 0);

  const struct {
    const char* small;
    const char* capital;
  } scripts[] = {
      {"niv", "NIV"},
      {"señor ñandú", "SEÑOR ÑANDÚ"},
      {"œuvre ÿ š ž", "ŒUVRE Ÿ Š Ž"},
      {"ελληνικά.gbd", "ΕΛΛΗΝΙΚΆ.GBD"},
      {"библия", "БИБЛИЯ"},
      {"աստվածաշունչ", "ԱՍՏՎԱԾԱՇՈՒՆՉ"},
  };
  for (const auto& s : scripts) {
    CString upper = CString::FromUtf8(s.small);
    upper.MakeUpper();
    EXPECT_EQ(upper.ToUtf8(), s.capital);
    CString lower = CString::FromUtf8(s.capital);
    lower.MakeLower();
    EXPECT_EQ(lower.ToUtf8(), s.small);
    EXPECT_EQ(CString::FromUtf8(s.small).CompareNoCase(CString::FromUtf8(s.capital)), 0) << s.small;
  }
  // ß has no single capital, and a letter differs from another letter.
  EXPECT_EQ(ToUpperWide(u'ß'), u'ß');
  EXPECT_NE(CString(u"ελληνικά").CompareNoCase(u"ΕΛΛΗΝΙΚΟ"), 0);
}
