// The registry calls: key handles over the tree that reg_store keeps on disk.
#include "platform/registry/registry.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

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

// A change made through a handle, kept with it until it is closed or flushed.
struct Change {
  enum Kind { kSetValue, kDeleteValue, kDeleteSubkey, kDeleteKey } kind;
  std::u16string name;  // the value's name
  KeyPath subkey;       // kDeleteSubkey: the path below the handle's key
  DWORD type = 0;
  std::vector<BYTE> data;
};

// What a handle names (a root and the path below it) and the changes made
// through it. Handles are numbers that are never reused, so a handle closed
// twice is recognised, not dereferenced.
struct OpenKey {
  Root root = Root::CurrentUser;
  KeyPath path{};
  // The key came into being through this handle: its first flush makes it
  // in the file, with the keys above it.
  bool create = false;
  std::vector<Change> changes{};
  // Once there are changes: the key as this handle sees it (the file's key
  // at the first change, with the changes made since).
  std::optional<Key> view{};
  bool deleted = false;  // deleted through this handle
  // The file as this handle reads it: as it was when the handle was opened
  // or this program last wrote it (`version`), so that the values read
  // through one handle belong together while another program saves. Null
  // for a predefined root, which reads the file as it is.
  std::shared_ptr<const Hive> snapshot{};
  unsigned version = 0;
};

// Guards the handles and their changes; each registry call holds it.
std::mutex g_mutex;
// Goes up with every write of this program, so that its handles read anew.
unsigned g_written = 0;
std::unordered_map<std::uintptr_t, OpenKey> g_handles;
std::uintptr_t g_nextHandle = kFirstKeyHandle;

bool IsRootHandle(HKEY hKey) {
  const auto value = reinterpret_cast<std::uintptr_t>(hKey);
  return value >= kFirstRootHandle && value < kFirstRootHandle + qm::reg::kRootCount;
}

// The key a handle names: an entry of the table, or `root` filled in for a
// predefined root. Null for a handle that is not open.
OpenKey* Resolve(HKEY hKey, OpenKey& root) {
  const auto value = reinterpret_cast<std::uintptr_t>(hKey);
  if (IsRootHandle(hKey)) {
    root = OpenKey{.root = static_cast<Root>(value - kFirstRootHandle)};
    return &root;
  }
  auto it = g_handles.find(value);
  return it == g_handles.end() ? nullptr : &it->second;
}

HKEY NewHandle(OpenKey key) {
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
    if (!qm::reg::IsValidKeyName(name) || path.size() == qm::reg::kMaxKeyDepth) return false;
    path.emplace_back(name);
    if (cut == std::u16string_view::npos) return true;
    rest.remove_prefix(cut + 1);
  }
}

LONG ReadCurrent(std::shared_ptr<const Hive>& hive) {
  return qm::reg::ReadHive(qm::RegistryFilePath(), hive);
}

// A change to the file, counted when it succeeds.
LONG Write(const qm::reg::HiveChange& change) {
  const LONG rc = qm::reg::ModifyHive(qm::RegistryFilePath(), change);
  if (rc == ERROR_SUCCESS) ++g_written;
  return rc;
}

// The handle's key in a version of the file; a key that the handle is to
// create reads as empty until it is there.
const Key* KeyIn(const OpenKey& open, const Hive& file) {
  static const Key kEmpty;
  const Key* key = qm::reg::FindKey(file.root(open.root), open.path);
  return key == nullptr && open.create ? &kEmpty : key;
}

// The key as the handle sees it: its own view once it has changes, else its
// snapshot of the file (held by `file`), taken anew after this program wrote.
LONG SeenKey(OpenKey& open, std::shared_ptr<const Hive>& file, const Key*& key) {
  if (open.deleted) return ERROR_KEY_DELETED;
  if (open.view) {
    key = &*open.view;
    return ERROR_SUCCESS;
  }
  if (!open.snapshot || open.version != g_written) {
    if (const LONG rc = ReadCurrent(open.snapshot); rc != ERROR_SUCCESS) return rc;
    open.version = g_written;
  }
  file = open.snapshot;
  key = KeyIn(open, *file);
  return key == nullptr ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

// The base of a key being opened, looked at in the file as it is now (or in
// the base's own view), and that version of the file for the new handle.
LONG BaseNow(const OpenKey& base, std::shared_ptr<const Hive>& now, const Key*& key) {
  if (base.deleted) return ERROR_KEY_DELETED;
  if (const LONG rc = ReadCurrent(now); rc != ERROR_SUCCESS) return rc;
  key = base.view ? &*base.view : KeyIn(base, *now);
  return key == nullptr ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

// Applies a change to a key (kDeleteKey is the caller's); `changed` says
// whether it made a difference.
LONG Apply(Key& key, const Change& change, bool& changed) {
  changed = false;
  switch (change.kind) {
    case Change::kSetValue: {
      const qm::reg::Value* old = key.FindValue(change.name);
      changed = old == nullptr || old->type != change.type || old->data != change.data;
      if (changed) key.SetValue(change.name, change.type, change.data);
      return ERROR_SUCCESS;
    }
    case Change::kDeleteValue: changed = key.RemoveValue(change.name); break;
    case Change::kDeleteSubkey: {
      KeyPath above = change.subkey;
      above.pop_back();
      Key* parent = qm::reg::FindKey(key, above);
      changed = parent != nullptr && parent->RemoveSubkey(change.subkey.back());
      break;
    }
    case Change::kDeleteKey: break;
  }
  return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

// Makes a change through a handle. Through a predefined root it goes to the
// file at once (a root is never closed); otherwise it is kept with the handle
// and seen through it at once.
LONG Edit(OpenKey& open, Change change) {
  bool changed = false;
  if (open.path.empty()) {
    return Write([&](Hive& hive, bool& did) {
      return Apply(hive.root(open.root), change, did);
    });
  }
  if (!open.view) {
    std::shared_ptr<const Hive> file;
    const Key* key = nullptr;
    if (const LONG rc = SeenKey(open, file, key); rc != ERROR_SUCCESS) return rc;
    open.view = *key;
  } else if (open.deleted) {
    return ERROR_KEY_DELETED;
  }
  if (change.kind == Change::kDeleteKey) {
    open.deleted = true;
  } else if (const LONG rc = Apply(*open.view, change, changed); rc != ERROR_SUCCESS) {
    if (open.changes.empty()) open.view.reset();
    return rc;
  }
  open.changes.push_back(std::move(change));
  return ERROR_SUCCESS;
}

// Writes a handle's changes to the file in one rewrite. On success the
// handle reads the file again; on failure its changes stay with it.
LONG Flush(OpenKey& open) {
  if (open.changes.empty() && !open.create) return ERROR_SUCCESS;
  const bool deletesItself =
      !open.changes.empty() && open.changes.back().kind == Change::kDeleteKey;
  const LONG rc = Write([&](Hive& hive, bool& changed) {
    Key& root = hive.root(open.root);
    Key* key = qm::reg::FindKey(root, open.path);
    if (key == nullptr) {
      if (!open.create) {
        qm::reg::NoteFileFailure(qm::RegistryFilePath(), "the key was deleted meanwhile");
        return ERROR_KEY_DELETED;
      }
      if (deletesItself) return ERROR_SUCCESS;  // made and deleted: nothing to write
      key = &root;
      for (const std::u16string& name : open.path) key = &key->AddSubkey(name);
      changed = true;
    }
    for (const Change& change : open.changes) {
      bool did = false;
      if (change.kind == Change::kDeleteKey) {
        const KeyPath above(open.path.begin(), open.path.end() - 1);
        Key* parent = qm::reg::FindKey(root, above);
        did = parent != nullptr && parent->RemoveSubkey(open.path.back());
      } else {
        Apply(*key, change, did);  // what is already so is no error here
      }
      changed = changed || did;
    }
    return ERROR_SUCCESS;
  });
  if (rc != ERROR_SUCCESS) return rc;
  open.changes.clear();
  open.view.reset();
  open.create = false;
  open.snapshot.reset();  // read anew
  return ERROR_SUCCESS;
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

RegistryFailure LastRegistryFailure() {
  const qm::reg::FileFailure failure = qm::reg::LastFileFailure();
  return RegistryFailure{failure.file, failure.reason};
}

std::optional<RegistryNotUnderstood> TakeRegistryNotUnderstood() {
  std::optional<qm::reg::NotUnderstood> found = qm::reg::TakeNotUnderstood();
  if (!found) return std::nullopt;
  return RegistryNotUnderstood{found->file, found->reason, found->keptAs};
}

}  // namespace qm

LONG RegOpenKeyEx(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  std::lock_guard guard(g_mutex);
  OpenKey rootKey;
  const OpenKey* base = Resolve(hKey, rootKey);
  if (base == nullptr) return ERROR_INVALID_HANDLE;
  KeyPath sub;
  if (!SplitSubkey(lpSubKey, sub)) return ERROR_INVALID_PARAMETER;
  std::shared_ptr<const Hive> now;
  const Key* key = nullptr;
  if (const LONG rc = BaseNow(*base, now, key); rc != ERROR_SUCCESS) return rc;
  // The key itself opened again is still to be made when its base is.
  OpenKey opened{.root = base->root,
                 .path = base->path,
                 .create = base->create && sub.empty(),
                 .snapshot = now,
                 .version = g_written};
  for (const std::u16string& name : sub) {
    key = key->FindSubkey(name);
    if (key == nullptr) return ERROR_FILE_NOT_FOUND;
    opened.path.push_back(key->name);  // the stored spelling
  }
  *phkResult = NewHandle(std::move(opened));
  return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM,
                    LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  std::lock_guard guard(g_mutex);
  OpenKey rootKey;
  const OpenKey* base = Resolve(hKey, rootKey);
  if (base == nullptr) return ERROR_INVALID_HANDLE;
  KeyPath sub;
  if (!SplitSubkey(lpSubKey, sub) || base->path.size() + sub.size() > qm::reg::kMaxKeyDepth) {
    return ERROR_INVALID_PARAMETER;
  }
  std::shared_ptr<const Hive> now;
  const Key* key = nullptr;
  if (const LONG rc = BaseNow(*base, now, key); rc != ERROR_SUCCESS) return rc;
  // The key is made when this handle is first flushed or closed, with
  // whatever is set through it: a reader never finds it half made.
  OpenKey opened{.root = base->root,
                 .path = base->path,
                 .create = base->create,
                 .snapshot = now,
                 .version = g_written};
  for (const std::u16string& name : sub) {
    key = key != nullptr ? key->FindSubkey(name) : nullptr;
    if (key == nullptr) opened.create = true;
    opened.path.push_back(key != nullptr ? key->name : name);  // a stored spelling is kept
  }
  if (lpdwDisposition != nullptr) {
    *lpdwDisposition = opened.create ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  }
  *phkResult = NewHandle(std::move(opened));
  return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                     LPDWORD lpcbData) {
  std::lock_guard guard(g_mutex);
  OpenKey rootKey;
  OpenKey* open = Resolve(hKey, rootKey);
  if (open == nullptr) return ERROR_INVALID_HANDLE;
  std::shared_ptr<const Hive> file;
  const Key* key = nullptr;
  if (const LONG rc = SeenKey(*open, file, key); rc != ERROR_SUCCESS) return rc;
  const qm::reg::Value* value = key->FindValue(NameOf(lpValueName));
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  return CopyData(*value, lpType, lpData, lpcbData);
}

LONG RegSetValueEx(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                   DWORD cbData) {
  std::lock_guard guard(g_mutex);
  OpenKey rootKey;
  OpenKey* open = Resolve(hKey, rootKey);
  if (open == nullptr) return ERROR_INVALID_HANDLE;
  const std::u16string_view name = NameOf(lpValueName);
  if (!qm::reg::IsValidValueName(name)) return ERROR_INVALID_PARAMETER;
  if (lpData == nullptr && cbData > 0) return ERROR_INVALID_PARAMETER;
  Change change{Change::kSetValue, std::u16string(name), {}, dwType, {}};
  if (cbData > 0) change.data.assign(lpData, lpData + cbData);
  return Edit(*open, std::move(change));
}

LONG RegCloseKey(HKEY hKey) {
  if (IsRootHandle(hKey)) return ERROR_SUCCESS;
  std::lock_guard guard(g_mutex);
  auto it = g_handles.find(reinterpret_cast<std::uintptr_t>(hKey));
  if (it == g_handles.end()) return ERROR_INVALID_HANDLE;
  OpenKey closing = std::move(it->second);
  g_handles.erase(it);
  return Flush(closing);
}

LONG RegFlushKey(HKEY hKey) {
  std::lock_guard guard(g_mutex);
  OpenKey rootKey;
  OpenKey* open = Resolve(hKey, rootKey);
  if (open == nullptr) return ERROR_INVALID_HANDLE;
  return Flush(*open);
}

LONG RegDeleteKey(HKEY hKey, LPCWSTR lpSubKey) {
  if (lpSubKey == nullptr) return ERROR_INVALID_PARAMETER;
  std::lock_guard guard(g_mutex);
  OpenKey rootKey;
  OpenKey* open = Resolve(hKey, rootKey);
  if (open == nullptr) return ERROR_INVALID_HANDLE;
  KeyPath sub;
  if (!SplitSubkey(lpSubKey, sub)) return ERROR_INVALID_PARAMETER;
  if (sub.empty()) {
    if (open->path.empty()) return ERROR_ACCESS_DENIED;  // a root cannot go
    return Edit(*open, Change{Change::kDeleteKey, {}, {}, 0, {}});
  }
  return Edit(*open, Change{Change::kDeleteSubkey, {}, std::move(sub), 0, {}});
}

LONG RegDeleteValue(HKEY hKey, LPCWSTR lpValueName) {
  std::lock_guard guard(g_mutex);
  OpenKey rootKey;
  OpenKey* open = Resolve(hKey, rootKey);
  if (open == nullptr) return ERROR_INVALID_HANDLE;
  return Edit(*open, Change{Change::kDeleteValue, std::u16string(NameOf(lpValueName)), {}, 0, {}});
}

LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD,
                  LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME) {
  std::lock_guard guard(g_mutex);
  OpenKey rootKey;
  OpenKey* open = Resolve(hKey, rootKey);
  if (open == nullptr) return ERROR_INVALID_HANDLE;
  std::shared_ptr<const Hive> file;
  const Key* key = nullptr;
  if (const LONG rc = SeenKey(*open, file, key); rc != ERROR_SUCCESS) return rc;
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
  std::lock_guard guard(g_mutex);
  OpenKey rootKey;
  OpenKey* open = Resolve(hKey, rootKey);
  if (open == nullptr) return ERROR_INVALID_HANDLE;
  std::shared_ptr<const Hive> file;
  const Key* key = nullptr;
  if (const LONG rc = SeenKey(*open, file, key); rc != ERROR_SUCCESS) return rc;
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
