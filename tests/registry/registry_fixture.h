// Each test gets its own registry file in a fresh folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/registry/registry.h"

// Base fixture for registry tests: SetUp makes a fresh temporary folder and points
// QUILLMERE_REGISTRY at a file inside it, and TearDown removes the folder and unsets the variable
// again.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable array rather
    // than a string literal.
    char pattern[] = "/tmp/qm-registry-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // Nothing is created here; path_ only names the file the registry will write on its first
    // close or flush.
    UseFile(dir_ / "registry.reg");
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    // The variable is unset so that tests outside this fixture, such as RegistryLocation, do not
    // inherit a folder that no longer exists.
    unsetenv("QUILLMERE_REGISTRY");
  }

  // setenv's third argument of 1 replaces any earlier value, so a test can call this part way
  // through to switch the registry to another file.
  void UseFile(const std::filesystem::path& path) {
    path_ = path;
    setenv("QUILLMERE_REGISTRY", path.c_str(), 1);
  }

  // A file that does not exist yet reads as an empty string, because the stream then has no bytes
  // to give.
  std::string FileText() const { return ReadAll(path_); }
  static std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void WriteAll(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  // Files in the folder whose names start with prefix.
  std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      // rfind with a start position of 0 only matches at the front of the name, so this is a
      // prefix test.
      if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    return found;
  }

  static HKEY Create(HKEY root, LPCWSTR path) {
    HKEY key = nullptr;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // on failure the test carries on with a null key.
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
  }
  static LONG SetDword(HKEY key, LPCWSTR name, DWORD value) {
    return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
  }
  static LONG SetString(HKEY key, LPCWSTR name, LPCWSTR text) {
    // The size counts the terminator. For example, "two" is three characters plus one, times 2
    // bytes, which gives 8 bytes.
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                         static_cast<DWORD>((wcslen16(text) + 1) * sizeof(WCHAR)));
  }
  static bool QueryDword(HKEY key, LPCWSTR name, DWORD& value) {
    // size starts at 4, so a longer value fails instead of overflowing value. The result is true
    // only for a REG_DWORD of exactly 4 bytes, so a stored 3-byte dword reads as false.
    DWORD type = 0, size = 4;
    return RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
               ERROR_SUCCESS &&
           type == REG_DWORD && size == 4;
  }

  std::filesystem::path dir_;
  std::filesystem::path path_;
};
