#include "platform/base/cstring.h"

#include <gtest/gtest.h>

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

// Lower- and upper-casing is right for every character of Windows-1252, as
// the C library's Unicode tables have it: Á and á, Ñ and ñ, Š and š, Ž and
// ž, Œ and œ, Ÿ and ÿ... Characters without a partner inside the code page
// (ß, µ) stay as they are.
TEST(CString, CaseOfEveryCharacterOfTheCodePage) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::u16string chars = qm::AnsiToWide(all);
  ASSERT_EQ(chars.size(), 255u);
  int pairs = 0;
  for (char16_t ch : chars) {
    const auto lower = static_cast<char16_t>(std::towlower(static_cast<wint_t>(ch)));
    EXPECT_EQ(ToLowerWide(ch), lower) << "U+" << std::hex << static_cast<int>(ch);
    auto upper = static_cast<char16_t>(std::towupper(static_cast<wint_t>(ch)));
    if (chars.find(upper) == std::u16string::npos) upper = ch;  // no capital in the code page
    EXPECT_EQ(ToUpperWide(ch), upper) << "U+" << std::hex << static_cast<int>(ch);
    if (lower != ch) ++pairs;
  }
  EXPECT_EQ(pairs, 26 + 30 + 4);  // A-Z, À-Þ but ×, and Š Œ Ž Ÿ
  std::setlocale(LC_CTYPE, "C");
}
