// The registry calls' results and sizes, as the program depends on them.
#include <cstring>
#include <functional>

#include "tests/registry/registry_fixture.h"

namespace {

// Encodes UTF-16 as little-endian bytes, low byte first. For example, u"ab" with a terminator
// becomes {0x61, 0, 0x62, 0, 0, 0}.
std::vector<BYTE> Bytes(std::u16string_view text, bool terminator) {
  std::vector<BYTE> out;
  for (char16_t ch : text) {
    out.push_back(static_cast<BYTE>(ch));
    out.push_back(static_cast<BYTE>(ch >> 8));
  }
  // The terminator is one WCHAR, which is two zero bytes.
  if (terminator) out.insert(out.end(), {0, 0});
  return out;
}

// One row of the value table: what is stored, how many bytes the read offers, and the result that
// read must give.
struct ValueCase {
  const char* what;
  DWORD type;
  std::vector<BYTE> data;
  DWORD bufferSize;     // bytes offered to RegQueryValueEx
  LONG expected;        // its result
};

// Lets gtest name a failing case by its description instead of dumping its bytes.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.what; }

class RegistryValueTest : public RegistryTest, public ::testing::WithParamInterface<ValueCase> {};

// A value written and read back: the stored bytes exactly, the size with the
// terminator, ERROR_MORE_DATA with the size needed and the buffer untouched.
// Each case is read twice: from the running registry, and from a copy of the
// file opened afresh, so that the file keeps every byte too.
TEST_P(RegistryValueTest, StoresAndReadsBack) {
  const ValueCase& c = GetParam();
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Tarnwick\\Quillmere\\Init");
  ASSERT_EQ(RegSetValueEx(key, u"Value", 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
            ERROR_SUCCESS);
  // Closing writes the key, so the second pass has a file to copy.
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "running registry" : "file read afresh");
    if (pass == 1) {
      // copy_file fails if the target exists, which is fine here because this only runs on the
      // second pass.
      std::filesystem::copy_file(path_, dir_ / "copy.reg");
      UseFile(dir_ / "copy.reg");
    }
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Tarnwick\\Quillmere\\Init", 0,
                           KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    // The holder closes the key at the end of each pass, and also when an ASSERT returns early.
    qm::RegKey holder(key);

    DWORD size = 0;
    // 99 is a type no case stores, so a query that left type unset would fail the check below.
    DWORD type = 99;
    // A null data pointer asks for the size alone.
    EXPECT_EQ(RegQueryValueEx(key, u"Value", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, c.data.size());
    EXPECT_EQ(type, c.type);

    // One extra byte past the offered size is filled with 0xAB so that any write beyond the data
    // shows. For example, "Courier New" is 12 WCHARs or 24 bytes, and buffer[24] must still read
    // 0xAB.
    std::vector<BYTE> buffer(c.bufferSize + 1, 0xAB);
    size = c.bufferSize;
    EXPECT_EQ(RegQueryValueEx(key, u"Value", nullptr, &type, buffer.data(), &size), c.expected);
    // On ERROR_MORE_DATA, size comes back as the bytes needed, just as it does on success.
    EXPECT_EQ(size, c.data.size());
    if (c.expected == ERROR_SUCCESS) {
      EXPECT_TRUE(std::equal(c.data.begin(), c.data.end(), buffer.begin()));
      EXPECT_EQ(buffer[c.data.size()], 0xAB) << "wrote past the data";
    } else {
      // Every byte, including the extra one, must still be 0xAB.
      EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAB), static_cast<long>(buffer.size()))
          << "a buffer too small must stay as it was";
    }
  }
}

// Sizes traced through the cases: 29 x's plus a terminator are 30 WCHARs, exactly 60 bytes, which
// fits; 30 x's need 62 bytes, which is more than 60. The multi string is 5 characters plus a
// terminator, 12 bytes into 16. The expand string is 9 WCHARs, 18 bytes into 40.
INSTANTIATE_TEST_SUITE_P(
    Values, RegistryValueTest,
    ::testing::Values(
        ValueCase{"face name fits", REG_SZ, Bytes(u"Courier New", true), 60, ERROR_SUCCESS},
        ValueCase{"29 characters fit 60 bytes", REG_SZ, Bytes(std::u16string(29, u'x'), true), 60,
                  ERROR_SUCCESS},
        ValueCase{"30 characters do not", REG_SZ, Bytes(std::u16string(30, u'x'), true), 60,
                  ERROR_MORE_DATA},
        ValueCase{"empty string is its terminator", REG_SZ, Bytes(u"", true), 2, ERROR_SUCCESS},
        ValueCase{"string with quote, backslash, accents", REG_SZ, Bytes(u"C:\\\"Reina\" é ✝", true),
                  60, ERROR_SUCCESS},
        ValueCase{"string without terminator kept as is", REG_SZ, Bytes(u"abc", false), 60,
                  ERROR_SUCCESS},
        ValueCase{"string with a line break", REG_SZ, Bytes(u"a\nb", true), 60, ERROR_SUCCESS},
        ValueCase{"negative size as dword", REG_DWORD, {0xF0, 0xFF, 0xFF, 0xFF}, 4, ERROR_SUCCESS},
        ValueCase{"dword into 2 bytes", REG_DWORD, {1, 0, 0, 0}, 2, ERROR_MORE_DATA},
        ValueCase{"dword of 3 bytes kept as is", REG_DWORD, {1, 2, 3}, 4, ERROR_SUCCESS},
        ValueCase{"binary", REG_BINARY, {0, 1, 2, 0xFE, 0xFF}, 5, ERROR_SUCCESS},
        ValueCase{"binary into nothing", REG_BINARY, {9, 9}, 0, ERROR_MORE_DATA},
        ValueCase{"empty binary", REG_BINARY, {}, 0, ERROR_SUCCESS},
        ValueCase{"long binary wraps in the file", REG_BINARY, std::vector<BYTE>(100, 0x5A), 100,
                  ERROR_SUCCESS},
        ValueCase{"multi string", REG_MULTI_SZ, Bytes(std::u16string(u"a\0bc\0", 5), true), 16,
                  ERROR_SUCCESS},
        ValueCase{"expand string", REG_EXPAND_SZ, Bytes(u"%HOME%\\x", true), 40, ERROR_SUCCESS},
        ValueCase{"none", REG_NONE, {7}, 1, ERROR_SUCCESS},
        ValueCase{"unknown type number", 11, {1, 2, 3, 4, 5, 6, 7, 8}, 8, ERROR_SUCCESS}),
    [](const ::testing::TestParamInfo<ValueCase>& info) {
      // gtest accepts only letters, digits and underscores in parameter names, so every other
      // character becomes '_'. For example, "dword into 2 bytes" becomes dword_into_2_bytes.
      std::string name;
      for (const char* p = info.param.what; *p != '\0'; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      }
      return name;
    });

// Failures come back as the device's results and never touch what is stored.
TEST_F(RegistryTest, FailuresGiveTheDevicesResults) {
  HKEY init = Create(HKEY_CURRENT_USER, u"Software\\Tarnwick\\Quillmere\\Init");
  ASSERT_EQ(SetDword(init, u"Size", 16), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(init), ERROR_SUCCESS);
  // The doomed handle is opened and flushed, and its parent is then deleted through the root while
  // the handle stays open, so the handle refers to a deleted key.
  HKEY doomed = Create(HKEY_CURRENT_USER, u"Software\\Doomed\\Child");
  ASSERT_EQ(RegFlushKey(doomed), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"Software\\Doomed"), ERROR_SUCCESS);
  // This handle is closed at once, so it is stale for the cases that follow.
  HKEY closed = Create(HKEY_CURRENT_USER, u"Software\\Closed");
  ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  // Snapshot taken before the failing calls, compared against the file at the end.
  const std::string before = FileText();

  DWORD value = 0, size = 4;
  // out starts as a non-null value, so the check after the loop proves that a failed open or
  // create writes null into it.
  HKEY out = reinterpret_cast<HKEY>(1);
  struct Case {
    const char* what;
    std::function<LONG()> call;
    LONG expected;
  } cases[] = {
      {"open a missing key", [&] { return RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Nope", 0, KEY_READ, &out); },
       ERROR_FILE_NOT_FOUND},
      {"query a missing value",
       [&] { return RegQueryValueEx(init, u"Nope", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size); },
       ERROR_FILE_NOT_FOUND},
      {"data without a size", [&] { return RegQueryValueEx(init, u"Size", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), nullptr); },
       ERROR_INVALID_PARAMETER},
      {"delete a missing value", [&] { return RegDeleteValue(init, u"Nope"); }, ERROR_FILE_NOT_FOUND},
      {"delete a missing key", [&] { return RegDeleteKey(init, u"Nope"); }, ERROR_FILE_NOT_FOUND},
      {"delete a root", [&] { return RegDeleteKey(HKEY_CURRENT_USER, u""); }, ERROR_ACCESS_DENIED},
      {"empty name in a path", [&] { return RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\\\Tarnwick", 0, KEY_READ, &out); },
       ERROR_INVALID_PARAMETER},
      {"line break in a key name",
       [&] { return RegCreateKeyEx(init, u"a\nb", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"set with no data but a size", [&] { return RegSetValueEx(init, u"X", 0, REG_BINARY, nullptr, 4); },
       ERROR_INVALID_PARAMETER},
      {"write under a deleted key", [&] { return SetDword(doomed, u"X", 1); }, ERROR_KEY_DELETED},
      {"read under a deleted key",
       [&] { return RegQueryValueEx(doomed, u"X", nullptr, nullptr, nullptr, &size); }, ERROR_KEY_DELETED},
      {"use a closed key", [&] { return SetDword(closed, u"X", 1); }, ERROR_INVALID_HANDLE},
      {"close a key twice", [&] { return RegCloseKey(closed); }, ERROR_INVALID_HANDLE},
      {"flush a closed key", [&] { return RegFlushKey(closed); }, ERROR_INVALID_HANDLE},
      {"create below a deleted key",
       [&] { return RegCreateKeyEx(doomed, u"Below", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr); },
       ERROR_KEY_DELETED},
      {"close a root", [&] { return RegCloseKey(HKEY_CURRENT_USER); }, ERROR_SUCCESS},
  };
  // The cases run in table order and share value, size and out.
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), c.expected) << c.what;
  }
  EXPECT_EQ(out, nullptr) << "a failed open hands back no key";
  // Every write through doomed failed, so its close has nothing to write and succeeds.
  EXPECT_EQ(RegCloseKey(doomed), ERROR_SUCCESS) << "nothing pending to write";
  EXPECT_EQ(RegCloseKey(init), ERROR_SUCCESS);
  EXPECT_EQ(FileText(), before) << "a failed call changed the file";
}

TEST_F(RegistryTest, CreateReportsDispositionAndNamesIgnoreCase) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Tarnwick\\Quillmere\\Search", 0, nullptr,
                           REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  qm::RegKey first(key);
  // The key did not exist before, so the create reports a new key.
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  ASSERT_EQ(SetDword(key, u"MatchCase", 1), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);

  // The same path in other letter cases opens the existing key, and the value name below is
  // matched without regard to case as well.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"SOFTWARE\\tarnwick\\quillmere\\search", 0, nullptr,
                           REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  qm::RegKey second(key);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  DWORD value = 0;
  EXPECT_TRUE(QueryDword(key, u"matchcase", value));
  EXPECT_EQ(value, 1u);
  // The file keeps the spelling from the first create, so an upper-case SOFTWARE header never
  // appears.
  EXPECT_EQ(FileText().find("[HKEY_CURRENT_USER\\SOFTWARE"), std::string::npos)
      << "the first spelling of a name is the one kept";
}

TEST_F(RegistryTest, EnumeratesKeysByNameAndValuesInCreationOrder) {
  qm::RegKey root(Create(HKEY_CURRENT_USER, u"Software\\Enum"));
  // Each temporary RegKey closes its new key at once, so the key is written before the next one is
  // made.
  for (LPCWSTR name : {u"gamma", u"Alpha", u"beta"}) qm::RegKey(Create(root.Get(), name));
  qm::RegKey(Create(root.Get(), u"Alpha\\Inner"));
  for (LPCWSTR name : {u"z", u"a", u"m"}) ASSERT_EQ(SetDword(root.Get(), name, 1), ERROR_SUCCESS);
  // Setting "a" a second time keeps it in second place, after z and before m.
  ASSERT_EQ(SetDword(root.Get(), u"a", 2), ERROR_SUCCESS);  // a rewrite keeps its place

  auto keys = [&] {
    std::vector<std::u16string> names;
    WCHAR name[64];
    for (DWORD i = 0;; ++i) {
      // The call overwrites length with the name's length, so it has to be reset to the buffer
      // size before each index.
      DWORD length = 64;
      const LONG rc = RegEnumKeyEx(root.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (rc == ERROR_NO_MORE_ITEMS) break;
      EXPECT_EQ(rc, ERROR_SUCCESS);
      // On success the returned length leaves out the terminator.
      EXPECT_EQ(length, wcslen16(name));
      names.emplace_back(name);
    }
    return names;
  };
  // Subkeys come back ordered by name, not in the order they were created (gamma, Alpha, beta).
  EXPECT_EQ(keys(), (std::vector<std::u16string>{u"Alpha", u"beta", u"gamma"}));

  std::vector<std::u16string> values;
  WCHAR name[8];
  DWORD type = 0, length = 8;
  // The loop stops at the first result other than success, which includes ERROR_NO_MORE_ITEMS. The
  // increment resets length to 8 each time.
  for (DWORD i = 0; RegEnumValue(root.Get(), i, name, &length, nullptr, &type, nullptr, nullptr) ==
                    ERROR_SUCCESS;
       ++i, length = 8) {
    EXPECT_EQ(type, REG_DWORD);
    values.emplace_back(name);
  }
  EXPECT_EQ(values, (std::vector<std::u16string>{u"z", u"a", u"m"}));

  // A name buffer too small: the size needed, terminator included.
  length = 5;
  // Index 0 is "Alpha", 5 characters. With 5 characters offered there is no room for the
  // terminator, so the call reports 6.
  EXPECT_EQ(RegEnumKeyEx(root.Get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  EXPECT_EQ(length, 6u);

  // Deleting a key takes what lies below it.
  ASSERT_EQ(RegDeleteKey(root.Get(), u"alpha"), ERROR_SUCCESS);
  EXPECT_EQ(keys(), (std::vector<std::u16string>{u"beta", u"gamma"}));
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyEx(root.Get(), u"Alpha\\Inner", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
  // The name "A" deletes the value stored as "a".
  ASSERT_EQ(RegDeleteValue(root.Get(), u"A"), ERROR_SUCCESS);
  DWORD value = 0;
  EXPECT_FALSE(QueryDword(root.Get(), u"a", value));
}

TEST_F(RegistryTest, KeyHolderClosesItsKey) {
  HKEY raw = Create(HKEY_CURRENT_USER, u"Software\\Held");
  {
    qm::RegKey held(raw);
    // A moved-from holder becomes empty and tests false, so only moved closes raw.
    qm::RegKey moved(std::move(held));
    EXPECT_FALSE(held);
    EXPECT_EQ(moved.Get(), raw);
  }
  // The key was already closed by moved at the end of the block, so closing it again reports an
  // invalid handle.
  EXPECT_EQ(RegCloseKey(raw), ERROR_INVALID_HANDLE) << "the holder did not close the key";
}

}  // namespace

namespace {

// This test does not use the fixture, so it saves HOME and XDG_CONFIG_HOME itself and puts them
// back at the end. An empty QUILLMERE_REGISTRY counts as unset, and a relative XDG_CONFIG_HOME is
// ignored in favour of HOME/.config.
TEST(RegistryLocation, FollowsTheEnvironment) {
  struct Case {
    const char* registry;  // null: unset
    const char* xdgConfig;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/data/my.reg", "/xdg", "/home/a", "/data/my.reg"},
      {"", "/xdg", "/home/a", "/xdg/quillmere/registry.reg"},
      {nullptr, "/xdg", "/home/a", "/xdg/quillmere/registry.reg"},
      {nullptr, "relative", "/home/a", "/home/a/.config/quillmere/registry.reg"},
      {nullptr, nullptr, "/home/a", "/home/a/.config/quillmere/registry.reg"},
  };
  const char* savedHome = std::getenv("HOME");
  // The values are copied into strings, because later setenv calls on the same names may
  // invalidate the pointers getenv returned.
  const std::string home = savedHome != nullptr ? savedHome : "";
  const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
  const std::string xdg = savedXdg != nullptr ? savedXdg : "";
  auto put = [](const char* name, const char* value) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  for (const Case& c : cases) {
    put("QUILLMERE_REGISTRY", c.registry);
    put("XDG_CONFIG_HOME", c.xdgConfig);
    put("HOME", c.home);
    EXPECT_EQ(qm::RegistryFilePath(), c.expected);
  }
  // QUILLMERE_REGISTRY is not restored, only unset.
  unsetenv("QUILLMERE_REGISTRY");
  put("XDG_CONFIG_HOME", savedXdg != nullptr ? xdg.c_str() : nullptr);
  put("HOME", savedHome != nullptr ? home.c_str() : nullptr);
}

}  // namespace
