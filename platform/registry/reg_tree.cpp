/*
 * Keeps an in-memory tree of keys and values, and names the three roots. Names compare letter by
 * letter after ToUpperWide, so letter case never affects a match. Each key's values are searched
 * one by one and keep their creation order. Subkeys stay sorted by CompareNames, which lets find,
 * add and remove binary-search them through LowerBound. FindKey walks a path one FindSubkey step
 * at a time.
 */
#include "platform/registry/reg_tree.h"

#include <algorithm>

#include "platform/base/cstring.h"

namespace qm::reg {

std::string_view RootName(Root root) {
  switch (root) {
    case Root::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case Root::CurrentUser: return "HKEY_CURRENT_USER";
    case Root::LocalMachine: return "HKEY_LOCAL_MACHINE";
  }
  return {};
}

// Upper-cases each unit and compares, so a shorter name that matches the start of a longer one
// sorts first: "ab" against "ABC" gives -1. This is the order the subkey vectors rely on.
int CompareNames(std::u16string_view a, std::u16string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const WCHAR ca = ToUpperWide(a[i]);
    const WCHAR cb = ToUpperWide(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool NamesEqual(std::u16string_view a, std::u16string_view b) {
  // The size test only short-cuts the comparison; names of unequal length never compare as 0.
  return a.size() == b.size() && CompareNames(a, b) == 0;
}

static bool HasControlCharacter(std::u16string_view name) {
  // Rejects C0 controls and DEL, which would break the file's lines.
  return std::any_of(name.begin(), name.end(), [](WCHAR ch) { return ch < 0x20 || ch == 0x7F; });
}

bool IsValidKeyName(std::u16string_view name) {
  return !name.empty() && name.size() <= kMaxKeyNameLength &&
         name.find(u'\\') == std::u16string_view::npos && !HasControlCharacter(name);
}

bool IsValidValueName(std::u16string_view name) {
  return name.size() <= kMaxValueNameLength && !HasControlCharacter(name);
}

Value* Key::FindValue(std::u16string_view valueName) {
  for (Value& v : values) {
    if (NamesEqual(v.name, valueName)) return &v;
  }
  return nullptr;
}

const Value* Key::FindValue(std::u16string_view valueName) const {
  // Reuses the non-const search and only reads through the result.
  return const_cast<Key*>(this)->FindValue(valueName);
}

void Key::SetValue(std::u16string_view valueName, DWORD type, std::vector<BYTE> data) {
  if (Value* existing = FindValue(valueName)) {
    existing->type = type;
    existing->data = std::move(data);
    return;
  }
  values.push_back(Value{std::u16string(valueName), type, std::move(data)});
}

bool Key::RemoveValue(std::u16string_view valueName) {
  auto it = std::find_if(values.begin(), values.end(),
                         [&](const Value& v) { return NamesEqual(v.name, valueName); });
  if (it == values.end()) return false;
  values.erase(it);
  return true;
}

static auto LowerBound(std::vector<Key>& keys, std::u16string_view keyName) {
  // std::lower_bound needs subkeys already ascending under CompareNames; AddSubkey's sorted insert
  // is what keeps that true.
  return std::lower_bound(keys.begin(), keys.end(), keyName, [](const Key& k, std::u16string_view n) {
    return CompareNames(k.name, n) < 0;
  });
}

Key* Key::FindSubkey(std::u16string_view keyName) {
  auto it = LowerBound(subkeys, keyName);
  if (it != subkeys.end() && NamesEqual(it->name, keyName)) return &*it;
  return nullptr;
}

const Key* Key::FindSubkey(std::u16string_view keyName) const {
  return const_cast<Key*>(this)->FindSubkey(keyName);
}

Key& Key::AddSubkey(std::u16string_view keyName) {
  auto it = LowerBound(subkeys, keyName);
  // A name that already matches without regard to case returns the existing key, which keeps its
  // stored spelling.
  if (it != subkeys.end() && NamesEqual(it->name, keyName)) return *it;
  Key fresh;
  fresh.name = std::u16string(keyName);
  // Inserting at the lower bound keeps the order. Like any vector insert, it can invalidate
  // earlier pointers into subkeys.
  return *subkeys.insert(it, std::move(fresh));
}

bool Key::RemoveSubkey(std::u16string_view keyName) {
  auto it = LowerBound(subkeys, keyName);
  if (it == subkeys.end() || !NamesEqual(it->name, keyName)) return false;
  subkeys.erase(it);
  return true;
}

Key* FindKey(Key& from, const KeyPath& path) {
  // An empty path yields from itself.
  Key* key = &from;
  for (const std::u16string& part : path) {
    key = key->FindSubkey(part);
    if (key == nullptr) return nullptr;
  }
  return key;
}

const Key* FindKey(const Key& from, const KeyPath& path) {
  return FindKey(const_cast<Key&>(from), path);
}

}  // namespace qm::reg
