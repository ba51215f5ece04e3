#include "platform/base/codepage.h"

#include <gtest/gtest.h>

TEST(CodePage, Windows1252SpecialRangeMapsToItsLetters) {
  struct Case {
    const char* ansi;
    std::u16string wide;
  } cases[] = {
      {"\x80", u"\u20AC"}, {"\x92", u"\u2019"}, {"\x93\x94", u"\u201C\u201D"},
      {"\xE9", u"é"},      {"\xF1", u"ñ"},      {"\xBF\xA1", u"¿¡"},
      {"plain", u"plain"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qm::AnsiToWide(c.ansi), c.wide) << c.ansi;
    std::string back;
    EXPECT_TRUE(qm::WideToAnsi(c.wide, back));
    EXPECT_EQ(back, c.ansi);
  }
}

TEST(CodePage, UndefinedBytesAndUnmappableCharactersAreReplaced) {
  EXPECT_EQ(qm::AnsiToWide("a\x81z"), u"a\uFFFDz");
  std::string out;
  EXPECT_FALSE(qm::WideToAnsi(u"a\u0416z", out));  // Cyrillic Zhe has no place
  EXPECT_EQ(out, "a?z");
}

TEST(CodePage, Win32StyleCallsReportSizes) {
  const char* text = "caf\xE9";
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 4, nullptr, 0), 4);
  WCHAR buf[8] = {};
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 4, buf, 8), 4);
  EXPECT_EQ(std::u16string(buf, 4), u"café");
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 4, buf, 2), 0);  // too small
  BOOL usedDefault = TRUE;
  char out[8] = {};
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"café", 4, out, 8, nullptr, &usedDefault), 4);
  EXPECT_FALSE(usedDefault);
  EXPECT_EQ(std::string(out, 4), text);
}

TEST(CodePage, Utf8AndUtf16ConvertEveryPlaneAndReplaceBrokenSequences) {
  struct Case {
    std::string utf8;
    std::u16string wide;
  } cases[] = {
      {"a", u"a"},
      {"\xC3\xA9", u"é"},
      {"\xE2\x80\x99", u"\u2019"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // outside the first plane: a surrogate pair
      {"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qm::Utf8ToWide(c.utf8), c.wide);
    EXPECT_EQ(qm::WideToUtf8(c.wide), c.utf8);
  }
  // Broken input: a stray continuation byte, a cut sequence, an overlong form,
  // an encoded surrogate; a lone surrogate on the wide side.
  EXPECT_EQ(qm::Utf8ToWide("a\x80z"), u"a\uFFFDz");
  EXPECT_EQ(qm::Utf8ToWide("a\xE2\x80"), u"a\uFFFD\uFFFD");
  EXPECT_EQ(qm::Utf8ToWide("\xC0\xAF"), u"\uFFFD\uFFFD");
  EXPECT_EQ(qm::Utf8ToWide("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(qm::WideToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
  std::string ansi;
  EXPECT_FALSE(qm::WideToAnsi(std::u16string(1, char16_t(0xDC00)), ansi));
  EXPECT_EQ(ansi, "?");
}

TEST(CodePage, FileNamesKeepTheirBytesThroughWideText) {
  struct Case {
    std::string native;
    std::u16string wide;
  } cases[] = {
      {"/opt/Vers\xC3\xA9s", u"/opt/Vers\u00E9s"},                // UTF-8 as text
      {"/opt/Vers\xE9s", u"/opt/Vers\xDCE9s"},                    // a Latin-1 byte
      {"\xFF\xFE/\xF0\x9F\x98\x80", u"\xDCFF\xDCFE/\U0001F600"},  // bytes beside a pair
      {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},                   // an encoded surrogate
      {"\xE2\x80", u"\xDCE2\xDC80"},                             // a cut sequence
      {"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qm::NativeToWide(c.native), c.wide) << c.native;
    EXPECT_EQ(qm::WideToNative(c.wide), c.native) << c.native;
  }
  // Shown to a person, such a byte is U+FFFD.
  EXPECT_EQ(qm::WideToUtf8(qm::NativeToWide("a\xFFz")), "a\xEF\xBF\xBDz");
}
