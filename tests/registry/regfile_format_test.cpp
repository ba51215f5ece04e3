// Reading registry files written by hand or by the registry editor.
#include <gtest/gtest.h>

#include "platform/registry/reg_text.h"

namespace {

using qm::reg::FindKey;
using qm::reg::ParseRegFile;
using qm::reg::Root;

struct ReadCase {
  const char* what;
  std::string text;
  std::vector<BYTE> expected;  // data of HKEY_CURRENT_USER\A "v"
  DWORD type;
};

TEST(RegFileFormat, ReadsTheEditorsForms) {
  const std::string head = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n";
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
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const auto hive = ParseRegFile(c.text, &error);
    ASSERT_TRUE(hive.has_value()) << error;
    const qm::reg::Key* key = FindKey(hive->root(Root::CurrentUser), {u"a"});
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->values.size(), 1u);
    EXPECT_EQ(key->values[0].data, c.expected);
    EXPECT_EQ(key->values[0].type, c.type);
  }
}

TEST(RegFileFormat, WritesWhatItReads) {
  qm::reg::Hive hive;
  qm::reg::Key& key = hive.root(Root::ClassesRoot).AddSubkey(u"K]ey [x]");
  key.SetValue(u"", 1, {'a', 0, 0, 0});
  key.SetValue(u"odd", 1, {'a', 0, 'b'});
  key.SetValue(u"lone surrogate", 1, {0x00, 0xD8, 0, 0});
  key.SetValue(u"big", 3, std::vector<BYTE>(500, 0xC3));
  key.AddSubkey(u"Sub").SetValue(u"\\\"", 4, {1, 2, 3, 4});
  const std::string text = qm::reg::FormatRegFile(hive);
  std::string error;
  const auto again = ParseRegFile(text, &error);
  ASSERT_TRUE(again.has_value()) << error << "\n" << text;
  EXPECT_TRUE(*again == hive) << text;
}

}  // namespace
