// Reading registry files written by hand or by the registry editor.
#include <gtest/gtest.h>

#include "platform/base/cstring.h"
#include "platform/registry/reg_text.h"
#include "platform/registry/reg_tree.h"

namespace {

using qm::reg::FindKey;
using qm::reg::ParseRegFile;
using qm::reg::Root;

// One reading case: the text to parse, and the bytes and type the single value "v" under
// HKEY_CURRENT_USER\A must end with; `what` names the case in failure traces.
struct ReadCase {
  const char* what;
  std::string text;
  std::vector<BYTE> expected;  // data of HKEY_CURRENT_USER\A "v"
  DWORD type;
};

TEST(RegFileFormat, ReadsTheEditorsForms) {
  const std::string head = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n";
  // The traces run as follows. dword:1f widens to four little-endian bytes, 1f,0,0,0. "v" and then
  // "V" are one value, so the later 3 wins. "=-" removes the 1 before the 2 is set. A continuation
  // with nothing after it ends the list at 01. A lone return works as a line end.
  const ReadCase cases[] = {
      {"string", head + "\"v\"=\"a\\\\b\\\"\"\n", {'a', 0, '\\', 0, 'b', 0, '"', 0, 0, 0}, 1},
      {"short dword", head + "\"v\"=dword:1f\n", {0x1f, 0, 0, 0}, 4},
      {"hex over three lines", head + "\"v\"=hex:01,02,\\\n  03,\\\n  04\n", {1, 2, 3, 4}, 3},
      {"typed hex, upper case", head + "\"v\"=hex(B):0A,0b\n", {10, 11}, 11},
      {"empty hex", head + "\"v\"=hex(0):\n", {}, 0},
      {"CRLF and a byte-order mark",
       "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=dword:2\r\n",
       {2, 0, 0, 0}, 4},
      {"comments and a repeated value", head + "; note\n\"v\"=dword:1\n\"V\"=dword:3\n", {3, 0, 0, 0}, 4},
      {"blanks around \"=\" and a comment after the data",
       head + "  \"v\" = dword:0000000a ; ten\n", {10, 0, 0, 0}, 4},
      {"line breaks and returns escaped in a string", head + "\"v\"=\"a\\nb\\r\"\n",
       {'a', 0, '\n', 0, 'b', 0, '\r', 0, 0, 0}, 1},
      {"expandable string as hex(2)", head + "\"v\"=hex(2):25,00,41,00,25,00,00,00\n",
       {'%', 0, 'A', 0, '%', 0, 0, 0}, 2},
      {"string list as hex(7)", head + "\"v\"=hex(7):61,00,00,00,62,00,00,00,00,00\n",
       {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}, 7},
      {"quad word as hex(b)", head + "\"v\"=hex(b):01,02,03,04,05,06,07,08\n", {1, 2, 3, 4, 5, 6, 7, 8}, 11},
      {"hex going on past a blank line and a comment",
       head + "\"v\"=hex:01,\\\n\n  ; between\n  02,\\ ; after\n  03 ; last\n", {1, 2, 3}, 3},
      {"hex that starts on the next line", head + "\"v\"=hex:\\\n  05\n", {5}, 3},
      {"hex ending with the file", head + "\"v\"=hex:01,\\\n", {1}, 3},
      {"a value deleted and set again", head + "\"v\"=dword:1\n\"v\"=-\n\"v\"=dword:2\n", {2, 0, 0, 0}, 4},
      {"lines ending in a lone return", "Windows Registry Editor Version 5.00\r\r[HKEY_CURRENT_USER\\A]\r\"v\"=dword:5\r",
       {5, 0, 0, 0}, 4},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const auto hive = ParseRegFile(c.text, &error);
    ASSERT_TRUE(hive.has_value()) << error;
    // The text names the key "A" and the lookup uses "a", so FindKey has to match names without
    // regard to case.
    const qm::reg::Key* key = FindKey(hive->root(Root::CurrentUser), {u"a"});
    ASSERT_NE(key, nullptr);
    // Exactly one value: a repeated or re-set "v" must replace the earlier one rather than sit
    // beside it.
    ASSERT_EQ(key->values.size(), 1u);
    EXPECT_EQ(key->values[0].data, c.expected);
    EXPECT_EQ(key->values[0].type, c.type);
  }
}

// What the registry editor writes: UTF-16LE with a byte-order mark and CRLF.
std::string AsUtf16WithBom(std::u16string_view text) {
  // FF FE is the UTF-16LE byte-order mark; each unit follows low byte first, so u"A" gives FF FE
  // 41 00. No terminator is added.
  std::string bytes = "\xFF\xFE";
  for (char16_t ch : text) {
    bytes += static_cast<char>(ch & 0xFF);
    bytes += static_cast<char>(ch >> 8);
  }
  return bytes;
}

TEST(RegFileFormat, ReadsUtf16AsTheRegistryEditorWritesIt) {
  // The key name holds U+1D538, a surrogate pair, and "@" names the default value; both must
  // survive the UTF-16 reading.
  const std::string bytes = AsUtf16WithBom(
      u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\\u00DCbung \U0001D538]\r\n"
      u"@=\"d\u00E9faut\"\r\n\"Gr\u00FC\u00DFe\"=dword:00000001\r\n");
  std::string error;
  const auto hive = ParseRegFile(bytes, &error);
  ASSERT_TRUE(hive.has_value()) << error;
  const qm::reg::Key* key = FindKey(hive->root(Root::CurrentUser), {u"\u00DCbung \U0001D538"});
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(key->values.size(), 2u);
  // "@" is read as the empty name.
  EXPECT_EQ(key->values[0].name, u"");
  // é is stored as E9 00, and the data ends with a two-byte terminator.
  EXPECT_EQ(key->values[0].data, (std::vector<BYTE>{'d', 0, 0xE9, 0, 'f', 0, 'a', 0, 'u', 0, 't', 0, 0, 0}));
  EXPECT_EQ(key->values[1].name, u"Gr\u00FC\u00DFe");

  // Half a character, or half a surrogate pair, is not UTF-16.
  for (const std::string& broken : {bytes + "x", AsUtf16WithBom(u"Windows Registry Editor Version 5.00\n") +
                                                   std::string("\x00\xD8\x41\x00", 4)}) {
    // bytes + "x" leaves an odd byte count, and the second text ends with D800 followed by 0041, a
    // high surrogate without its low half. Each must fail with an error that names UTF-16.
    EXPECT_FALSE(ParseRegFile(broken, &error).has_value());
    EXPECT_NE(error.find("UTF-16"), std::string::npos) << error;
  }
}

TEST(RegFileFormat, DeletesKeysAndValuesAsItReads) {
  // Traced, "B"=- removes "b" whatever the case, and @=- removes a default that was never set
  // without error. [-...keep\gone] takes Gone and Deep below it. Deleting Never\There is no error,
  // and the root stays. Then "b" comes back at the end.
  const std::string text =
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_CURRENT_USER\\Keep]\n\"a\"=dword:1\n\"b\"=dword:2\n\"c\"=dword:3\n"
      "[HKEY_CURRENT_USER\\Keep\\Gone\\Deep]\n\"x\"=dword:1\n"
      "[HKEY_CURRENT_USER\\Keep\\Stays]\n"
      "[HKEY_CURRENT_USER\\Keep]\n\"B\"=-\n@=-\n"
      "[-HKEY_CURRENT_USER\\keep\\gone]\n"
      "[-HKEY_CURRENT_USER\\Never\\There]\n"
      "[-HKEY_CURRENT_USER]\n"  // a root stays, as the registry editor leaves it
      "[HKEY_CURRENT_USER\\Keep]\n\"b\"=dword:4\n";
  std::string error;
  const auto hive = ParseRegFile(text, &error);
  ASSERT_TRUE(hive.has_value()) << error;
  const qm::reg::Key* keep = FindKey(hive->root(Root::CurrentUser), {u"Keep"});
  ASSERT_NE(keep, nullptr);
  std::vector<std::u16string> names;
  for (const auto& value : keep->values) names.push_back(value.name);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"a", u"c", u"b"})) << "a value set again after its deletion comes last";
  // Gone went with its child Deep, so Stays is the only subkey left.
  ASSERT_EQ(keep->subkeys.size(), 1u);
  EXPECT_EQ(keep->subkeys[0].name, u"Stays");
}

// Many values in one key, set, deleted and set again under other letter
// cases: each is found by its name however many there are.
TEST(RegFileFormat, KeepsTrackOfManyValuesByName) {
  constexpr int kCount = 30000;
  std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Many]\n";
  for (int i = 0; i < kCount; ++i) text += "\"Name" + std::to_string(i) + "\"=dword:" + std::to_string(i % 10) + "\n";
  // "NAME0" deletes "Name0" in spite of the case; this is i = 0, 3, 6 and so on, 10000 values.
  for (int i = 0; i < kCount; i += 3) text += "\"NAME" + std::to_string(i) + "\"=-\n";      // every third goes
  for (int i = 0; i < kCount; i += 6) text += "\"name" + std::to_string(i) + "\"=dword:a\n";  // half come back, last
  // i = 1, 4, 7 and so on were never deleted, so "nAmE1" replaces Name1's data where it stands and
  // keeps the spelling "Name1".
  for (int i = 1; i < kCount; i += 3) text += "\"nAmE" + std::to_string(i) + "\"=dword:b\n";  // set again in place
  std::string error;
  const auto hive = ParseRegFile(text, &error);
  ASSERT_TRUE(hive.has_value()) << error;
  const qm::reg::Key* key = FindKey(hive->root(Root::CurrentUser), {u"Many"});
  ASSERT_NE(key, nullptr);
  // 30000 values, minus 10000 deleted, plus the 5000 with i a multiple of 6 set again, gives
  // 25000.
  ASSERT_EQ(key->values.size(), static_cast<size_t>(kCount - kCount / 3 + kCount / 6));
  // In place: the ones never deleted, in their order, those set again with
  // their new data and first spelling.
  size_t at = 0;
  for (int i = 0; i < kCount; ++i) {
    if (i % 3 == 0) continue;
    const qm::reg::Value& value = key->values[at++];
    ASSERT_EQ(value.name, u"Name" + CString::FromUtf8(std::to_string(i)).str());
    // For i = 1 the data is 0xb, and for i = 2 it is 2 (i % 10). data[0] is the dword's low byte.
    ASSERT_EQ(value.data[0], i % 3 == 1 ? 0xb : i % 10);
  }
  // At the end: the deleted ones set again, under their new spelling.
  for (int i = 0; i < kCount; i += 6) {
    // The walk goes on with "name0", then "name6" and so on, each holding 0xa.
    const qm::reg::Value& value = key->values[at++];
    ASSERT_EQ(value.name, u"name" + CString::FromUtf8(std::to_string(i)).str());
    ASSERT_EQ(value.data[0], 0xa);
  }
}

TEST(RegFileFormat, RefusesWhatTheSyntaxDoesNotHold) {
  const std::string head = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n";
  const std::string deep = [] {
    std::string path = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER";
    for (size_t i = 0; i <= qm::reg::kMaxKeyDepth; ++i) path += "\\k";
    return path + "]\n";
  }();
  const struct {
    const char* what;
    std::string text;
    const char* why;
  } cases[] = {
      {"hex without its comma before the continuation", head + "\"v\"=hex:01\\\n  02\n", "line 4: bad hex list"},
      {"three hex digits", head + "\"v\"=hex:001\n", "line 4: bad hex list"},
      {"nine dword digits", head + "\"v\"=dword:000000001\n", "line 4: bad dword"},
      {"continued into something else", head + "\"v\"=hex:01,\\\n[HKEY_CURRENT_USER\\B]\n", "line 5: bad hex list"},
      {"an unknown escape", head + "\"v\"=\"a\\tb\"\n", "line 4: bad string"},
      {"a deletion with more after it", head + "\"v\"=- x\n", "line 4: bad deletion"},
      {"a value after a deleted key", head + "[-HKEY_CURRENT_USER\\A]\n\"v\"=dword:1\n", "line 5: value outside a key"},
      {"text after a key", head + "[HKEY_CURRENT_USER\\B] x\n", "line 4: key without \"]\""},
      {"an empty name in a path", head + "[HKEY_CURRENT_USER\\B\\\\C]\n", "line 4: bad key name"},
      {"keys nested too deep", deep, "line 3: keys nested too deep"},
      {"a short root name, which the registry editor does not take",
       "Windows Registry Editor Version 5.00\n\n[HKCU\\A]\n", "line 3: unknown root key"},
  };
  // Each case must fail and give exactly the listed message.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseRegFile(c.text, &error).has_value()) << c.what;
    EXPECT_EQ(error, c.why) << c.what;
  }
}

TEST(RegFileFormat, WritesWhatItReads) {
  qm::reg::Hive hive;
  // The brackets in the key name would otherwise start or end a key line.
  qm::reg::Key& key = hive.root(Root::ClassesRoot).AddSubkey(u"K]ey [x]");
  key.SetValue(u"", 1, {'a', 0, 0, 0});
  // Three bytes are not a whole UTF-16 string, and "lone surrogate" holds half a pair; neither can
  // be written as quoted text, yet both must come back byte for byte.
  key.SetValue(u"odd", 1, {'a', 0, 'b'});
  key.SetValue(u"lone surrogate", 1, {0x00, 0xD8, 0, 0});
  // 500 bytes of hex take several continued lines.
  key.SetValue(u"big", 3, std::vector<BYTE>(500, 0xC3));
  // The value name is a backslash and a quote, which the writer must escape.
  key.AddSubkey(u"Sub").SetValue(u"\\\"", 4, {1, 2, 3, 4});
  const std::string text = qm::reg::FormatRegFile(hive);
  std::string error;
  const auto again = ParseRegFile(text, &error);
  ASSERT_TRUE(again.has_value()) << error << "\n" << text;
  // The whole hive must compare equal, subkeys and values of every root included.
  EXPECT_TRUE(*again == hive) << text;
}

}  // namespace
