// The registry calls: key handles over the tree that reg_store keeps on disk.
#include "platform/registry/registry.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/base/cstring.h"
#include "platform/registry/reg_store.h"

namespace {

using qm::reg::Hive;
using qm::reg::Key;
using qm::reg::KeyPath;
using qm::reg::Root;

constexpr std::uintptr_t kFirstRootHandle = 0x80000000u;
constexpr std::uintptr_t kFirstKeyHandle = 0x10000;
constexpr std::uintptr_t kHandleStep = 0x10;

// What a handle names: a root and the path below it. Handles are numbers that
// are never reused, so a handle closed twice is recognised, not dereferenced.
struct OpenKey {
  Root root;
  KeyPath path;
};

std::mutex g_handleMutex;
std::unordered_map<std::uintptr_t, OpenKey> g_handles;
std::uintptr_t g_nextHandle = kFirstKeyHandle;

bool ResolveHandle(HKEY hKey, OpenKey& key) {
  const auto value = reinterpret_cast<std::uintptr_t>(hKey);
  if (value >= kFirstRootHandle && value < kFirstRootHandle + qm::reg::kRootCount) {
    key = OpenKey{static_cast<Root>(value - kFirstRootHandle), {}};
    return true;
  }
  std::lock_guard guard(g_handleMutex);
  auto it = g_handles.find(value);
  if (it == g_handles.end()) return false;
  key = it->second;
  return true;
}

HKEY NewHandle(OpenKey key) {
  std::lock_guard guard(g_handleMutex);
  const std::uintptr_t value = g_nextHandle;
  g_nextHandle += kHandleStep;
  if (g_nextHandle >= kFirstRootHandle && g_nextHandle < kFirstRootHandle + kHandleStep) {
    g_nextHandle = kFirstRootHandle + kHandleStep;
  }
  g_handles.emplace(value, std::move(key));
  return reinterpret_cast<HKEY>(value);
}

std::u16string_view NameOf(LPCWSTR name) {
  return name == nullptr ? std::u16string_view() : std::u16string_view(name, wcslen16(name));
}

// Splits "a\b\c" into its names; false when a name is not a valid key name.
bool SplitSubkey(LPCWSTR subkey, KeyPath& path) {
  path.clear();
  std::u16string_view rest = NameOf(subkey);
  if (rest.empty()) return true;
  while (true) {
    const size_t cut = rest.find(u'\\');
    const std::u16string_view name = rest.substr(0, cut);
    if (!qm::reg::IsValidKeyName(name)) return false;
    path.emplace_back(name);
    if (cut == std::u16string_view::npos) return true;
    rest.remove_prefix(cut + 1);
  }
}

// The key a handle names, or null when it has been deleted since.
Key* KeyOf(Hive& hive, const OpenKey& open) {
  return qm::reg::FindKey(hive.root(open.root), open.path);
}
const Key* KeyOf(const Hive& hive, const OpenKey& open) {
  return qm::reg::FindKey(hive.root(open.root), open.path);
}

LONG ReadCurrent(std::shared_ptr<const Hive>& hive) {
  return qm::reg::ReadHive(qm::RegistryFilePath(), hive);
}

// The current state of the key behind an open handle, for the calls that
// only read: the handle checked, the file read, the key still there.
LONG ReadOpenKey(HKEY hKey, std::shared_ptr<const Hive>& hive, const Key*& key) {
  OpenKey open;
  if (!ResolveHandle(hKey, open)) return ERROR_INVALID_HANDLE;
  if (const LONG rc = ReadCurrent(hive); rc != ERROR_SUCCESS) return rc;
  key = KeyOf(*hive, open);
  return key == nullptr ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

// Copies a value's data out as the device does: size only, or all of it, or
// ERROR_MORE_DATA with the size needed and nothing copied.
LONG CopyData(const qm::reg::Value& value, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (lpData != nullptr && lpcbData == nullptr) return ERROR_INVALID_PARAMETER;
  if (lpType != nullptr) *lpType = value.type;
  const auto size = static_cast<DWORD>(value.data.size());
  if (lpData != nullptr) {
    if (*lpcbData < size) {
      *lpcbData = size;
      return ERROR_MORE_DATA;
    }
    if (size > 0) std::memcpy(lpData, value.data.data(), size);
  }
  if (lpcbData != nullptr) *lpcbData = size;
  return ERROR_SUCCESS;
}

// Copies a name into a buffer of *lpcch characters: its length on success,
// the size needed (with terminator) and ERROR_MORE_DATA when it does not fit.
LONG CopyName(const std::u16string& name, LPWSTR buffer, LPDWORD lpcch) {
  if (buffer == nullptr || lpcch == nullptr) return ERROR_INVALID_PARAMETER;
  const auto needed = static_cast<DWORD>(name.size() + 1);
  if (*lpcch < needed) {
    *lpcch = needed;
    return ERROR_MORE_DATA;
  }
  std::memcpy(buffer, name.c_str(), needed * sizeof(WCHAR));
  *lpcch = needed - 1;
  return ERROR_SUCCESS;
}

}  // namespace

namespace qm {

std::string RegistryFilePath() {
  if (const char* path = std::getenv("QUILLMERE_REGISTRY"); path != nullptr && *path != '\0') {
    return path;
  }
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
    config = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
      const passwd* entry = getpwuid(getuid());
      home = entry != nullptr ? entry->pw_dir : "/tmp";
    }
    config = std::string(home) + "/.config";
  }
  return config + "/quillmere/registry.reg";
}

}  // namespace qm

LONG RegOpenKeyEx(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  OpenKey base;
  if (!ResolveHandle(hKey, base)) return ERROR_INVALID_HANDLE;
  KeyPath sub;
  if (!SplitSubkey(lpSubKey, sub)) return ERROR_INVALID_PARAMETER;
  std::shared_ptr<const Hive> hive;
  if (const LONG rc = ReadCurrent(hive); rc != ERROR_SUCCESS) return rc;
  const Key* key = KeyOf(*hive, base);
  if (key == nullptr) return ERROR_KEY_DELETED;
  for (const std::u16string& name : sub) {
    key = key->FindSubkey(name);
    if (key == nullptr) return ERROR_FILE_NOT_FOUND;
    base.path.push_back(key->name);  // the stored spelling
  }
  *phkResult = NewHandle(std::move(base));
  return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM,
                    LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  OpenKey base;
  if (!ResolveHandle(hKey, base)) return ERROR_INVALID_HANDLE;
  KeyPath sub;
  if (!SplitSubkey(lpSubKey, sub)) return ERROR_INVALID_PARAMETER;
  bool created = false;
  OpenKey opened = base;
  const LONG rc = qm::reg::ModifyHive(qm::RegistryFilePath(), [&](Hive& hive, bool& changed) {
    Key* key = KeyOf(hive, base);
    if (key == nullptr) return ERROR_KEY_DELETED;
    for (const std::u16string& name : sub) {
      if (Key* existing = key->FindSubkey(name)) {
        key = existing;
      } else {
        key = &key->AddSubkey(name);
        created = true;
      }
      opened.path.push_back(key->name);
    }
    changed = created;
    return ERROR_SUCCESS;
  });
  if (rc != ERROR_SUCCESS) return rc;
  if (lpdwDisposition != nullptr) {
    *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  }
  *phkResult = NewHandle(std::move(opened));
  return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                     LPDWORD lpcbData) {
  std::shared_ptr<const Hive> hive;
  const Key* key = nullptr;
  if (const LONG rc = ReadOpenKey(hKey, hive, key); rc != ERROR_SUCCESS) return rc;
  const qm::reg::Value* value = key->FindValue(NameOf(lpValueName));
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  return CopyData(*value, lpType, lpData, lpcbData);
}

LONG RegSetValueEx(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                   DWORD cbData) {
  OpenKey open;
  if (!ResolveHandle(hKey, open)) return ERROR_INVALID_HANDLE;
  const std::u16string_view name = NameOf(lpValueName);
  if (!qm::reg::IsValidValueName(name)) return ERROR_INVALID_PARAMETER;
  if (lpData == nullptr && cbData > 0) return ERROR_INVALID_PARAMETER;
  std::vector<BYTE> data;
  if (cbData > 0) data.assign(lpData, lpData + cbData);
  return qm::reg::ModifyHive(qm::RegistryFilePath(), [&](Hive& hive, bool& changed) {
    Key* key = KeyOf(hive, open);
    if (key == nullptr) return ERROR_KEY_DELETED;
    const qm::reg::Value* old = key->FindValue(name);
    changed = old == nullptr || old->type != dwType || old->data != data;
    if (changed) key->SetValue(name, dwType, std::move(data));
    return ERROR_SUCCESS;
  });
}

LONG RegCloseKey(HKEY hKey) {
  const auto value = reinterpret_cast<std::uintptr_t>(hKey);
  if (value >= kFirstRootHandle && value < kFirstRootHandle + qm::reg::kRootCount) {
    return ERROR_SUCCESS;
  }
  std::lock_guard guard(g_handleMutex);
  return g_handles.erase(value) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegDeleteKey(HKEY hKey, LPCWSTR lpSubKey) {
  if (lpSubKey == nullptr) return ERROR_INVALID_PARAMETER;
  OpenKey open;
  if (!ResolveHandle(hKey, open)) return ERROR_INVALID_HANDLE;
  KeyPath sub;
  if (!SplitSubkey(lpSubKey, sub)) return ERROR_INVALID_PARAMETER;
  KeyPath target = open.path;
  target.insert(target.end(), sub.begin(), sub.end());
  if (target.empty()) return ERROR_ACCESS_DENIED;  // a root cannot go
  const std::u16string last = target.back();
  target.pop_back();
  return qm::reg::ModifyHive(qm::RegistryFilePath(), [&](Hive& hive, bool& changed) {
    if (KeyOf(hive, open) == nullptr) return ERROR_KEY_DELETED;
    Key* parent = qm::reg::FindKey(hive.root(open.root), target);
    changed = parent != nullptr && parent->RemoveSubkey(last);
    return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LONG RegDeleteValue(HKEY hKey, LPCWSTR lpValueName) {
  OpenKey open;
  if (!ResolveHandle(hKey, open)) return ERROR_INVALID_HANDLE;
  const std::u16string_view name = NameOf(lpValueName);
  return qm::reg::ModifyHive(qm::RegistryFilePath(), [&](Hive& hive, bool& changed) {
    Key* key = KeyOf(hive, open);
    if (key == nullptr) return ERROR_KEY_DELETED;
    changed = key->RemoveValue(name);
    return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD,
                  LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME) {
  std::shared_ptr<const Hive> hive;
  const Key* key = nullptr;
  if (const LONG rc = ReadOpenKey(hKey, hive, key); rc != ERROR_SUCCESS) return rc;
  if (dwIndex >= key->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  const LONG rc = CopyName(key->subkeys[dwIndex].name, lpName, lpcchName);
  if (rc == ERROR_SUCCESS && lpClass != nullptr && lpcchClass != nullptr && *lpcchClass > 0) {
    lpClass[0] = 0;
    *lpcchClass = 0;
  }
  return rc;
}

LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD,
                  LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  std::shared_ptr<const Hive> hive;
  const Key* key = nullptr;
  if (const LONG rc = ReadOpenKey(hKey, hive, key); rc != ERROR_SUCCESS) return rc;
  if (dwIndex >= key->values.size()) return ERROR_NO_MORE_ITEMS;
  const qm::reg::Value& value = key->values[dwIndex];
  if (lpValueName == nullptr || lpcchValueName == nullptr) return ERROR_INVALID_PARAMETER;
  if (lpData != nullptr && lpcbData == nullptr) return ERROR_INVALID_PARAMETER;
  // Both must fit before anything is copied.
  const bool nameFits = *lpcchValueName > value.name.size();
  const bool dataFits = lpData == nullptr || *lpcbData >= value.data.size();
  if (!nameFits || !dataFits) {
    if (!nameFits) *lpcchValueName = static_cast<DWORD>(value.name.size() + 1);
    if (!dataFits) *lpcbData = static_cast<DWORD>(value.data.size());
    return ERROR_MORE_DATA;
  }
  CopyName(value.name, lpValueName, lpcchValueName);
  return CopyData(value, lpType, lpData, lpcbData);
}
