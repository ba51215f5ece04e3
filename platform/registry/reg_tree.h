// The registry's contents in memory: three roots, each a tree of keys with
// named, typed values. Names keep their letter case and match without it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/wintypes.h"

namespace qm::reg {

// The roots in the order the file lists them.
enum class Root { ClassesRoot, CurrentUser, LocalMachine };
inline constexpr int kRootCount = 3;
// "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE".
std::string_view RootName(Root root);

struct Value {
  std::u16string name;  // empty: the key's default value
  DWORD type = 0;
  std::vector<BYTE> data;
  bool operator==(const Value&) const = default;
};

struct Key {
  std::u16string name;
  std::vector<Value> values;  // in the order they were created
  std::vector<Key> subkeys;   // ascending by name, letter case ignored

  Value* FindValue(std::u16string_view valueName);
  const Value* FindValue(std::u16string_view valueName) const;
  // Replaces the data of an existing value (keeping its place and name) or
  // appends a new one.
  void SetValue(std::u16string_view valueName, DWORD type, std::vector<BYTE> data);
  bool RemoveValue(std::u16string_view valueName);

  Key* FindSubkey(std::u16string_view keyName);
  const Key* FindSubkey(std::u16string_view keyName) const;
  // The subkey of that name, added in its sorted place when missing.
  Key& AddSubkey(std::u16string_view keyName);
  bool RemoveSubkey(std::u16string_view keyName);

  bool operator==(const Key&) const = default;
};

struct Hive {
  std::array<Key, kRootCount> roots;
  Key& root(Root r) { return roots[static_cast<int>(r)]; }
  const Key& root(Root r) const { return roots[static_cast<int>(r)]; }
  bool operator==(const Hive&) const = default;
};

using KeyPath = std::vector<std::u16string>;

// Names the device accepts: a key name of 1 to 255 characters without "\",
// a value name of up to 16383; neither holds a control character, which
// would break the file's lines.
inline constexpr size_t kMaxKeyNameLength = 255;
inline constexpr size_t kMaxValueNameLength = 16383;
// Keys nest at most this deep below a root, as on the device. The limit also
// bounds every walk over the tree.
inline constexpr size_t kMaxKeyDepth = 512;
bool IsValidKeyName(std::u16string_view name);
bool IsValidValueName(std::u16string_view name);

// The key at path below from, or null.
Key* FindKey(Key& from, const KeyPath& path);
const Key* FindKey(const Key& from, const KeyPath& path);

// Name order of the registry: letter case ignored.
int CompareNames(std::u16string_view a, std::u16string_view b);
bool NamesEqual(std::u16string_view a, std::u16string_view b);

}  // namespace qm::reg
