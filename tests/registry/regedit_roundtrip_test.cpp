// The registry file through a real registry editor, Wine's regedit, where it
// is installed: regedit imports the file the registry wrote and exports the
// keys again, and the registry reads that export back to the same values.
//
// The registry writes UTF-8 without a byte-order mark, which regedit reads in
// the ANSI code page; so the names and strings here are ASCII, and the
// types written as hex lists are those whose bytes regedit keeps as they are
// (hex(2), hex(7) and strings stored as hex(1) it would convert from ANSI,
// and a REG_DWORD of other than four bytes it would make four).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/registry/registry.h"
#include "tests/registry/registry_compare.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

std::string WineProgram() {
  for (const char* candidate : {"/usr/bin/wine", "/usr/lib/wine/wine64", "/usr/lib/wine/wine"}) {
    if (access(candidate, X_OK) == 0) return candidate;
  }
  return {};
}

LONG SetValue(HKEY key, LPCWSTR name, DWORD type, std::vector<BYTE> data) {
  return RegSetValueEx(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
}

std::vector<BYTE> Ascii(std::string_view text) {
  std::vector<BYTE> bytes;
  for (char c : text) bytes.insert(bytes.end(), {static_cast<BYTE>(c), 0});
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

class RegeditRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    wine_ = WineProgram();
    if (wine_.empty()) GTEST_SKIP() << "Wine's regedit is not installed (Debian: wine64)";
    ::setenv("QUILLMERE_REGISTRY", (scratch_ / "registry.reg").c_str(), 1);
    ::setenv("WINEPREFIX", (scratch_ / "prefix").c_str(), 1);
    ::setenv("WINEDEBUG", "-all", 1);
  }
  void TearDown() override {
    if (!wine_.empty()) {
      // This prefix's server only; it would linger a few seconds.
      const std::string server = wine_.substr(0, wine_.rfind('/')) + "/wineserver";
      qmtest::RunCommand(scratch_, access(server.c_str(), X_OK) == 0 ? server : "wineserver", "-k");
    }
    ::unsetenv("QUILLMERE_REGISTRY");
    ::unsetenv("WINEPREFIX");
  }
  qmtest::CommandResult Regedit(const std::string& arguments) {
    return qmtest::RunCommand(scratch_, wine_, "regedit " + arguments);
  }

  std::string wine_;
  qmtest::TempDir scratch_;
};

TEST_F(RegeditRoundTrip, TheEditorReadsWhatTheRegistryWroteAndBack) {
  {
    HKEY init = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Tarnwick\\Quillmere\\Init", 0, nullptr,
                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &init, nullptr),
              ERROR_SUCCESS);
    qm::RegKey holder(init);
    ASSERT_EQ(SetValue(init, u"Size", REG_DWORD, {0xF0, 0xFF, 0xFF, 0xFF}), ERROR_SUCCESS);
    ASSERT_EQ(SetValue(init, u"FontName", REG_SZ, Ascii("Courier New")), ERROR_SUCCESS);
    ASSERT_EQ(SetValue(init, u"Path \"q\"", REG_SZ, Ascii("C:\\Program Files\\\"x\"")), ERROR_SUCCESS);
    ASSERT_EQ(SetValue(init, nullptr, REG_SZ, Ascii("default")), ERROR_SUCCESS);
    ASSERT_EQ(SetValue(init, u"Empty", REG_SZ, Ascii("")), ERROR_SUCCESS);
    std::vector<BYTE> blob(100);
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<BYTE>(i * 7);
    ASSERT_EQ(SetValue(init, u"Blob", REG_BINARY, blob), ERROR_SUCCESS);
    ASSERT_EQ(SetValue(init, u"Quad", 11, {1, 2, 3, 4, 5, 6, 7, 8}), ERROR_SUCCESS);
    ASSERT_EQ(SetValue(init, u"None", REG_NONE, {9}), ERROR_SUCCESS);
  }
  const std::string written = qmtest::ReadFile(scratch_ / "registry.reg");

  const qmtest::CommandResult imported = Regedit("/S " + qmtest::ShellQuote(scratch_ / "registry.reg"));
  ASSERT_EQ(imported.status, 0) << imported.err;
  const std::string exportFile = scratch_ / "export.reg";
  const qmtest::CommandResult exported =
      Regedit("/E " + qmtest::ShellQuote(exportFile) + " 'HKEY_CURRENT_USER\\Software\\Tarnwick'");
  ASSERT_EQ(exported.status, 0) << exported.err;

  const std::string text = qmtest::ReadFile(exportFile);
  ASSERT_EQ(text.substr(0, 2), "\xFF\xFE") << "not the editor's UTF-16";
  const qm::reg::KeyPath tarnwick = {u"Software", u"Tarnwick"};
  const qm::reg::Key ours = qmtest::CurrentUserKey(written, tarnwick);
  const qm::reg::Key theirs = qmtest::CurrentUserKey(text, tarnwick);
  EXPECT_EQ(qmtest::Differences(ours, theirs, "Tarnwick"), "");
  EXPECT_EQ(qmtest::Differences(theirs, ours, "Tarnwick"), "");

  // The editor's file as the registry file: read as it is, and written on.
  ::setenv("QUILLMERE_REGISTRY", exportFile.c_str(), 1);
  HKEY init = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Tarnwick\\Quillmere\\Init", 0, KEY_ALL_ACCESS, &init),
            ERROR_SUCCESS);
  const DWORD bold = 700;
  ASSERT_EQ(RegSetValueEx(init, u"Bold", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&bold), 4), ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(init), ERROR_SUCCESS);
  qm::reg::Key expected = theirs;
  qm::reg::FindKey(expected, {u"Quillmere", u"Init"})->SetValue(u"Bold", REG_DWORD, {0xBC, 0x02, 0, 0});
  const qm::reg::Key again = qmtest::CurrentUserKey(qmtest::ReadFile(exportFile), tarnwick);
  EXPECT_EQ(qmtest::Differences(expected, again, "Tarnwick"), "");
  EXPECT_EQ(qmtest::Differences(again, expected, "Tarnwick"), "");
}

}  // namespace
