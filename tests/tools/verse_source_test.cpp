#include "tools/quillmere-db/verse_source.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

TEST(VerseSource, StoresLocationInParenthesesInTheCodePage) {
  Texts texts;
  std::string error;
  ASSERT_TRUE(ParseVerseSource(
      "\xEF\xBB\xBFGen 1:1\tIn the beginning\r\n\nG\xC3\xA9n 1:2\tcre\xC3\xB3 \xE2\x80\x99x\xE2\x80\x99\n"
      "Ps 1:1\twith\ta tab\n\tno location",
      texts, error))
      << error;
  EXPECT_EQ(texts, (Texts{"(Gen 1:1) In the beginning", "(G\xE9n 1:2) cre\xF3 \x92x\x92",
                          "(Ps 1:1) with\ta tab", "() no location"}));
}

TEST(VerseSource, RefusesWhatCannotBeStoredNamingTheLine) {
  struct Case {
    std::string source;
    std::string error;
  } cases[] = {
      {"A 1\tok\nno tab here\n", "line 2: no tab"},
      {"A 1\tok\n\nA 3\t\xD0\x96uk\n", "line 3: the character U+0416 \"\xD0\x96\" has no place"},
      {"A 1\t\xF0\x9F\x98\x80\n", "line 1: the character U+1F600"},
      {"A 1\tbad \xFF byte\n", "line 1: not valid UTF-8"},
      {"A 1)\tclosing\n", "line 1: the location holds \")\""},
      {std::string("A 1\tzero\0byte\n", 14), "line 1: a zero byte"},
      {"A 1\t" + std::string(4090, 'x') + "\n", "line 1: the verse is 4096 bytes long"},
      {"\n\r\n", "the source holds no verse"},
  };
  for (const auto& c : cases) {
    Texts texts;
    std::string error;
    EXPECT_FALSE(ParseVerseSource(c.source, texts, error)) << c.error;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
  }
  Texts texts;
  std::string error;
  EXPECT_TRUE(ParseVerseSource("A 1\t" + std::string(4089, 'x'), texts, error));  // 4095 bytes stored
}

}  // namespace
