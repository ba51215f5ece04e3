// The program's resource table and string table.
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"

// One registered resource; HRSRC points at it.
struct HRSRC__ {
  // The registered bytes themselves, not a copy, so they must outlive every lookup.
  const void* data;
  std::size_t size;
};

namespace {

// A resource type or name: a number, or a text compared in capitals.
struct ResourceId {
  WORD number = 0;
  std::u16string text;
  auto operator<=>(const ResourceId&) const = default;
};

// Folding text to capitals makes "Jpeg" and "JPEG" the same key. IS_INTRESOURCE treats any pointer
// value below 0x10000 as a number, so anything else must be a terminated string.
ResourceId IdOf(LPCWSTR nameOrNumber) {
  ResourceId id;
  if (IS_INTRESOURCE(nameOrNumber)) {
    id.number = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(nameOrNumber));
  } else {
    for (LPCWSTR p = nameOrNumber; *p != 0; ++p) id.text += ToUpperWide(*p);
  }
  return id;
}

struct Tables {
  std::mutex mutex;
  std::deque<HRSRC__> entries;  // a deque keeps the handles' addresses
  // Values point into entries; such a pointer is what FindResource hands out as an HRSRC.
  std::map<std::pair<ResourceId, ResourceId>, HRSRC__*> byTypeAndName;
  // The views point into the registered texts; nothing is copied.
  std::map<UINT, std::u16string_view> strings;
};

// Built on first use, so that registrations at static-initialisation time
// in any order find it ready.
Tables& TheTables() {
  static Tables tables;
  return tables;
}

char g_moduleAnchor;  // its address is the program's module handle

// Null counts as the program's own module.
bool IsOwnModule(HMODULE module) {
  return module == nullptr || module == GetModuleHandle(nullptr);
}

}  // namespace

HMODULE GetModuleHandle(LPCWSTR lpModuleName) {
  if (lpModuleName != nullptr) return nullptr;  // the program loads no other module
  return reinterpret_cast<HMODULE>(&g_moduleAnchor);
}

// Only named types are tried under scaled names; numbered types such as RT_ICON are looked up as
// they are, since only text gets the suffix.
HRSRC FindResource(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  if (!IsOwnModule(hModule) || lpName == nullptr || lpType == nullptr) return nullptr;
  Tables& tables = TheTables();
  std::lock_guard guard(tables.mutex);
  const ResourceId type = IdOf(lpType), name = IdOf(lpName);
  const int scale = qm::DeviceScale();
  if (scale > 1 && !type.text.empty()) {
    // The nearest version not below the scale, else the largest below.
    std::vector<int> order;
    for (int k = scale; k <= qm::kMaxDeviceScale; ++k) order.push_back(k);
    for (int k = scale - 1; k >= 2; --k) order.push_back(k);
    for (int k : order) {
      ResourceId scaled = type;
      // The type text is already in capitals, so the capital X matches a type registered as
      // "jpeg_3x", which IdOf stored as "JPEG_3X".
      for (char c : "_" + std::to_string(k) + "X") scaled.text += static_cast<char16_t>(c);
      auto it = tables.byTypeAndName.find({scaled, name});
      if (it != tables.byTypeAndName.end()) return it->second;
    }
  }
  auto it = tables.byTypeAndName.find({type, name});
  return it == tables.byTypeAndName.end() ? nullptr : it->second;
}

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  if (!IsOwnModule(hModule) || hResInfo == nullptr) return 0;
  return static_cast<DWORD>(hResInfo->size);
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
  if (!IsOwnModule(hModule) || hResInfo == nullptr) return nullptr;
  // The cast is needed only because HGLOBAL is a plain pointer; the bytes are the registered
  // static data.
  return const_cast<void*>(hResInfo->data);
}

// LoadResource already returns the data pointer, so locking gives it back unchanged.
LPVOID LockResource(HGLOBAL hResData) { return hResData; }

BOOL FreeResource(HGLOBAL) { return FALSE; }

// A null buffer or negative size gives 0 without writing anything. Another module's strings are
// never found, which behaves as a missing entry.
int LoadString(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  if (lpBuffer == nullptr || cchBufferMax < 0) return 0;
  std::u16string_view text;
  if (IsOwnModule(hInstance)) {
    Tables& tables = TheTables();
    std::lock_guard guard(tables.mutex);
    if (auto it = tables.strings.find(uID); it != tables.strings.end()) text = it->second;
  }
  if (cchBufferMax == 0) {
    // The caller asks for a pointer to the text itself.
    *reinterpret_cast<LPCWSTR*>(lpBuffer) = text.empty() ? nullptr : text.data();
    return static_cast<int>(text.size());
  }
  // At most cchBufferMax - 1 characters so the terminator fits: a buffer of 5 and a 12-character
  // text copy 4 and set lpBuffer[4] to 0; a buffer of 1 gets only the terminator.
  const size_t count = std::min(text.size(), static_cast<size_t>(cchBufferMax - 1));
  if (count > 0) std::memcpy(lpBuffer, text.data(), count * sizeof(WCHAR));
  lpBuffer[count] = 0;
  return static_cast<int>(count);
}

namespace qm {

// Null data is accepted only with size 0. Duplicates are found after case folding, so "Main" after
// "MAIN" is refused.
bool RegisterResource(LPCWSTR type, LPCWSTR name, const void* data, std::size_t size) {
  if (type == nullptr || name == nullptr || (data == nullptr && size > 0)) return false;
  Tables& tables = TheTables();
  std::lock_guard guard(tables.mutex);
  auto key = std::make_pair(IdOf(type), IdOf(name));
  if (tables.byTypeAndName.count(key) != 0) return false;
  tables.entries.push_back(HRSRC__{data, size});
  // The back element's address stays valid because push_back on a deque never moves existing
  // elements.
  tables.byTypeAndName.emplace(std::move(key), &tables.entries.back());
  return true;
}

// MAKEINTRESOURCE keeps only the low 16 bits, so ids 1 and 65537 name the same resource.
bool RegisterResource(LPCWSTR type, UINT id, const void* data, std::size_t size) {
  return RegisterResource(type, MAKEINTRESOURCE(id), data, size);
}

bool RegisterString(UINT id, LPCWSTR text) {
  if (text == nullptr) return false;
  Tables& tables = TheTables();
  std::lock_guard guard(tables.mutex);
  // emplace keeps an existing entry and gives false for a duplicate id.
  return tables.strings.emplace(id, std::u16string_view(text, wcslen16(text))).second;
}

// Uses the pointer form of LoadString, so the text is copied once into the CString at its exact
// length with no buffer limit.
CString LoadStringResource(UINT id) {
  LPCWSTR text = nullptr;
  const int length = LoadString(nullptr, id, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 ? CString(text, length) : CString();
}

}  // namespace qm
