// The program's resources: dialogs, menus, menu bars, strings, icons and
// pictures, built into the executable.
//
// Entries come from two places: files that qm_embed_resources (CMake) turns
// into data at build time, and C++ data that registers itself through
// qm::RegisterResource or a qm::ResourceRegistrar. The program finds them with
// the device's calls: FindResource, SizeofResource, LoadResource, LockResource.
// There is one module, the program's own; a missing resource gives null or 0.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

// An integer id in the place of a resource name or type.
#define MAKEINTRESOURCE(i) \
  (reinterpret_cast<LPWSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<std::uintptr_t>(p) >> 16) == 0)

// Resource types known by number. Named types (such as "JPEG") are wide strings.
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
// A menu-bar description is raw data on the device, with the id of its menu.
#define RT_MENUBAR RT_RCDATA

// The program's own module: never null.
HMODULE GetModuleHandle(LPCWSTR lpModuleName);

// hModule null stands for the program's own module. Names and named types
// match without regard to letter case. A resource of a named type may come
// in versions drawn for a device scale k (2 to 6), stored under the type's
// name followed by "_<k>X" ("JPEG_4X"): on a screen drawn at a scale above
// 1 the version of the nearest scale not below it is found, else the
// largest below it, else the resource itself. At scale 1 only the resource
// itself is found.
HRSRC FindResource(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
// The data stays valid for the life of the program.
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
// Resources are never unloaded; kept for the program's calls. Returns FALSE
// as the device does.
BOOL FreeResource(HGLOBAL hResData);

// Copies string-table entry uID into lpBuffer (at most cchBufferMax - 1
// characters, then a terminator) and returns the characters copied; 0 when
// the entry is missing (the buffer then holds an empty string). With
// cchBufferMax 0, stores a read-only pointer to the entry's text (here always
// terminated) in *(LPCWSTR*)lpBuffer and returns its length.
int LoadString(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);

// The icon group lpIconName (RT_GROUP_ICON) as an icon handle. The icon is
// shared: loading it again gives the same handle, and it lives until the
// program ends. Null when the group is missing or holds no image it can read.
HICON LoadIcon(HINSTANCE hInstance, LPCWSTR lpIconName);
// DestroyIcon is the drawing library's; it leaves the shared icons of
// LoadIcon alone.

namespace qm {

// Adds a resource to the program's table. The data must live as long as the
// program (static data). Returns false, and keeps the first, when the type
// and name are already taken.
bool RegisterResource(LPCWSTR type, LPCWSTR name, const void* data, std::size_t size);
bool RegisterResource(LPCWSTR type, UINT id, const void* data, std::size_t size);

// Registers a C++ object as a resource: its bytes are the object itself, so
// LockResource gives back a pointer to it.
template <typename T>
bool RegisterResourceObject(LPCWSTR type, UINT id, const T& object) {
  return RegisterResource(type, id, &object, sizeof(T));
}

// Registration at static-initialisation time:
//   static const qm::ResourceRegistrar kMainDialog(RT_DIALOG, 102, &kDialog102, sizeof kDialog102);
// The object file holding it must be part of the executable (not only of a
// static library, where the linker may drop it).
struct ResourceRegistrar {
  ResourceRegistrar(LPCWSTR type, UINT id, const void* data, std::size_t size) {
    RegisterResource(type, id, data, size);
  }
  ResourceRegistrar(LPCWSTR type, LPCWSTR name, const void* data, std::size_t size) {
    RegisterResource(type, name, data, size);
  }
};

// String table. The text must live as long as the program (a literal).
struct StringTableEntry {
  UINT id;
  LPCWSTR text;
};
// Returns false, and keeps the first, when the id is already taken.
bool RegisterString(UINT id, LPCWSTR text);
struct StringTableRegistrar {
  StringTableRegistrar(std::initializer_list<StringTableEntry> entries) {
    for (const StringTableEntry& entry : entries) RegisterString(entry.id, entry.text);
  }
};
// The text of string-table entry id; empty when missing.
CString LoadStringResource(UINT id);

}  // namespace qm
