/*
 * Checks that C0 control codes map to U+2400 plus the code, DEL to U+2421, C1 codes to U+FFFD, and
 * all other characters stay as they are.
 */
#include "db/printable_text.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintableText, ControlCharactersBecomeVisibleSignsAndTheRestStays) {
  struct Case {
    char32_t in, out;
  } cases[] = {
      {0x00, 0x2400}, {0x07, 0x2407}, {0x09, 0x2409}, {0x0A, 0x240A}, {0x0D, 0x240D},
      {0x1B, 0x241B}, {0x1F, 0x241F}, {0x7F, 0x2421}, {0x80, 0xFFFD}, {0x9B, 0xFFFD},
      {0x9F, 0xFFFD}, {0x20, 0x20},   {0x7E, 0x7E},   {0xA0, 0xA0},   {0x2019, 0x2019},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrintableCharacter(c.in), c.out) << std::hex << static_cast<unsigned>(c.in);
  }
  // PrintableUtf8 maps each character this way, then encodes UTF-8, so ESC becomes E2 90 9B while
  // é stays C3 A9.
  EXPECT_EQ(PrintableUtf8(CString(u"a\x1B[31mb\u00E9")), "a\xE2\x90\x9B[31mb\xC3\xA9");
}

}  // namespace
