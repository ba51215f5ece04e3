/*
 * Tests the verse source reader on its own, without the tool: ReadVerseSource turns a whole text
 * into a ParsedSource whose texts, source line numbers, errors and warnings are checked, and
 * ParseVerseSource is the yes-or-no form that fills texts and one error string. Remarks joins
 * remarks as "line N: what" lines so a failed expectation shows them all.
 */
#include "tools/quillmere-db/verse_source.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

std::string Remarks(const std::vector<SourceRemark>& remarks) {
  std::string all;
  for (const SourceRemark& r : remarks) all += "line " + std::to_string(r.line) + ": " + r.what + "\n";
  return all;
}

TEST(VerseSource, StoresLocationInParenthesesInTheCodePage) {
  ParsedSource source = ReadVerseSource(
      "\xEF\xBB\xBFGen 1:1\tIn the beginning\r\n\nG\xC3\xA9n 1:2\tcre\xC3\xB3 \xE2\x80\x99x\xE2\x80\x99\n"
      "Ps 1:1\twith\ta tab\n\tno location\nPs 1:3\t  \n");
  // The stored texts are Windows-1252 bytes: é is stored as \xE9, ó as \xF3, and the typographic
  // apostrophe as \x92.
  ASSERT_TRUE(source.ok()) << Remarks(source.errors);
  // A tab inside the words would be drawn as nothing: it is stored as a
  // space. An empty location or empty words are stored, with a warning.
  EXPECT_EQ(source.texts, (Texts{"(Gen 1:1) In the beginning", "(G\xE9n 1:2) cre\xF3 \x92x\x92",
                                 "(Ps 1:1) with a tab", "() no location", "(Ps 1:3)   "}));
  EXPECT_EQ(source.lines, (std::vector<size_t>{1, 3, 4, 5, 6}));
  EXPECT_EQ(Remarks(source.warnings),
            "line 4: a tab inside the words is stored as a space\n"
            "line 5: the location is empty\n"
            "line 6: the words are empty\n");
  // Three lines carry one warning each, so the count is 3.
  EXPECT_EQ(source.warningLines, 3u);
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
      // Control characters would drive a terminal that prints the verse.
      {"A 1\tred \x1B[31mtext\n", "line 1: the control character U+001B (escape) cannot be stored"},
      {"A\x07 1\tbell\n", "line 1: the control character U+0007 (bell) cannot"},
      {"A 1\tover\rwrite\n", "line 1: the control character U+000D (carriage return) cannot"},
      {"A 1\tend\r\r\n", "line 1: the control character U+000D (carriage return) cannot"},
      {"A 1\tdel\x7F\n", "line 1: the control character U+007F (delete) cannot"},
      {"A 1\tc1 \xC2\x9B\n", "line 1: the control character U+009B cannot"},
      {"A 1\t\x1B\x1B\x07\n", "line 1: 3 control characters cannot be stored: U+001B (escape), "
                              "U+0007 (bell)"},
  };
  // Only the start of each error is checked, through rfind at 0, so a message may go on past the
  // expected words.
  for (const auto& c : cases) {
    Texts texts;
    std::string error;
    EXPECT_FALSE(ParseVerseSource(c.source, texts, error)) << c.error;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
  }
  Texts texts;
  std::string error;
  // The stored text is "(A 1) " (6 bytes) plus 4089 x's, 4095 bytes; the 4090 of the case above
  // make 4096, which is refused.
  EXPECT_TRUE(ParseVerseSource("A 1\t" + std::string(4089, 'x'), texts, error));  // 4095 bytes stored
}

TEST(VerseSource, NamesEveryLineToMendAndCountsEveryCharacterOutsideTheCodePage) {
  std::string text = "A 0\tfine\n";
  for (int line = 2; line <= 30; ++line) text += "A\tcaf\xC3\xA9 \xD0\x96\xD0\x96 \xE4\xB8\xAD\n";
  text += "B\t\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE4\xBD\x93\xE7\xB9\x81\xE7\xAE\x80\n";
  const ParsedSource source = ReadVerseSource(text);
  EXPECT_FALSE(source.ok());
  EXPECT_EQ(source.errorLines, 30u);
  EXPECT_EQ(source.errors.size(), ParsedSource::kMaxSourceRemarks);
  EXPECT_EQ(source.errors[0].line, 2u);
  EXPECT_EQ(source.errors[0].what,
            "3 characters have no place in the code page (Windows-1252): U+0416 \"\xD0\x96\", "
            "U+4E2D \"\xE4\xB8\xAD\"");
  EXPECT_EQ(source.unfitCharacters, 29u * 3 + 6);
  // The one verse that fits is still read, for a count of what is fine.
  EXPECT_EQ(source.texts, Texts{"(A 0) fine"});
}

}  // namespace
