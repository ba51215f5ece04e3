// Files made by a real registry editor, Wine's regedit: the fixtures and the
// script that made them are in fixtures/ (make-wine-fixtures.sh).
#include <gtest/gtest.h>

#include "tests/registry/registry_compare.h"

namespace {

// The fixture folder comes from the QM_REGISTRY_FIXTURES macro, and each test joins a fixture's
// file name to it.
const std::filesystem::path kFixtures = QM_REGISTRY_FIXTURES;
// Both tests compare from HKEY_CURRENT_USER\Software\Tarnwick down, so keys outside it in either
// file are not compared.
const qm::reg::KeyPath kTarnwick = {u"Software", u"Tarnwick"};

// Builds a string value's bytes as stored, with each UTF-16 unit low byte first and then a
// two-byte terminator; u"ab" gives 'a',0,'b',0,0,0. A character above U+FFFF is two surrogate
// units, so it takes four bytes.
std::vector<BYTE> Utf16WithTerminator(std::u16string_view text) {
  std::vector<BYTE> bytes;
  for (char16_t ch : text) {
    bytes.push_back(static_cast<BYTE>(ch & 0xFF));
    bytes.push_back(static_cast<BYTE>(ch >> 8));
  }
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

// What regedit imported and what it exported again are one registry to us.
TEST(RegeditFiles, WhatTheEditorImportsIsWhatItExports) {
  // "values" is compared with values-export.reg and "edits" with edits-result.reg; the conditional
  // picks the suffix.
  for (const char* pair : {"values", "edits"}) {
    SCOPED_TRACE(pair);
    const std::string imported = qmtest::ReadFile(kFixtures / (std::string(pair) + ".reg"));
    const std::string exported = qmtest::ReadFile(
        kFixtures / (std::string(pair) + (pair == std::string("values") ? "-export.reg" : "-result.reg")));
    // ReadFile keeps the bytes as they are, so the export's FF FE mark shows that the comparison
    // reads the editor's UTF-16 text.
    ASSERT_EQ(exported.substr(0, 2), "\xFF\xFE") << "the editor's export is UTF-16 with its mark";
    const qm::reg::Key mine = qmtest::CurrentUserKey(imported, kTarnwick);
    const qm::reg::Key theirs = qmtest::CurrentUserKey(exported, kTarnwick);
    // Differences walks only a's values and reports what b lacks or holds otherwise, so it runs
    // both ways; the second call catches a value that only the export has.
    EXPECT_EQ(qmtest::Differences(mine, theirs, "Tarnwick"), "");
    EXPECT_EQ(qmtest::Differences(theirs, mine, "Tarnwick"), "");
  }
}

// The exported values, one of each form, read as the editor meant them.
TEST(RegeditFiles, ReadsEveryFormOfTheEditorsExport) {
  // Only the Types key is read, and each expected entry names one value in it, with its type
  // number and bytes.
  const qm::reg::Key types = qmtest::CurrentUserKey(
      qmtest::ReadFile(kFixtures / "values-export.reg"), {u"Software", u"Tarnwick", u"Quillmere", u"Types"});
  // The type numbers are the registry's: 0 none, 1 string, 2 expandable string, 3 binary, 7 string
  // list, 11 quad word. "Multi" is "ab" and "c", each ending in 0,0, and then a final 0,0.
  const struct {
    std::u16string name;
    DWORD type;
    std::vector<BYTE> data;
  } expected[] = {
      {u"Quote and backslash", 1, Utf16WithTerminator(u"C:\\Program Files\\\"Quillmere\"")},
      {u"Line break", 1, Utf16WithTerminator(u"one\ntwo")},
      {u"Gr\u00FC\u00DFe \u271D", 1, Utf16WithTerminator(u"\u00DCn\u00EFc\u00F6d\u00E9 \U0001D538")},
      {u"Expand", 2, Utf16WithTerminator(u"%HOME%\\x")},
      {u"Multi", 7, {'a', 0, 'b', 0, 0, 0, 'c', 0, 0, 0, 0, 0}},
      {u"Quad", 11, {1, 2, 3, 4, 5, 6, 7, 8}},
      {u"None", 0, {7}},
      {u"Empty", 1, {0, 0}},
      {u"Empty binary", 3, {}},
  };
  // Each value is found by name, so the order of the export's lines does not matter.
  for (const auto& e : expected) {
    const qm::reg::Value* value = types.FindValue(e.name);
    // The name is given as UTF-8 in the message, so a failure says which entry it was.
    ASSERT_NE(value, nullptr) << CString(e.name.c_str()).ToUtf8();
    EXPECT_EQ(value->type, e.type) << CString(e.name.c_str()).ToUtf8();
    EXPECT_EQ(value->data, e.data) << CString(e.name.c_str()).ToUtf8();
  }
  // "Binary" is checked on its own because its bytes follow a rule: byte i holds i, from 0 through
  // 47.
  const qm::reg::Value* binary = types.FindValue(u"Binary");
  ASSERT_NE(binary, nullptr);
  ASSERT_EQ(binary->data.size(), 48u) << "a list wrapped over three lines";
  for (size_t i = 0; i < binary->data.size(); ++i) EXPECT_EQ(binary->data[i], i);
}

}  // namespace
