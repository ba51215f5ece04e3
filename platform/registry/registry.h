// The registry: keys under predefined roots, each holding named, typed values.
//
// The calls, results and sizes are the device's: a REG_SZ's size counts its
// terminator in bytes of UTF-16, a buffer too small gives ERROR_MORE_DATA with
// the size needed and no data, a missing key or value gives
// ERROR_FILE_NOT_FOUND. The keys live in a text file in the registry editor's
// export layout (see RegistryFilePath).
//
// Changes are written lazily, as a real registry flushes its hives: what is
// set or deleted through an open key handle is kept with that handle, seen
// through it at once, and written to the file in one atomic rewrite when the
// handle is closed (RegCloseKey) or flushed (RegFlushKey). A key made by
// RegCreateKeyEx is made in the file then too, with what was set in it. So a
// program that sets several values and closes the key stores all of them or
// none, whatever is killed when, and two running copies never mix their
// values. Changes through a predefined root (HKEY_CURRENT_USER and the
// others, which are never closed) are written at once.
//
// A handle reads the registry as it was when the handle was opened, or when
// this program last wrote to it, with the handle's own changes: the values
// read through one handle belong together even while another program saves.
// So this program's handles see its changes once they are written, and
// another program's changes show in keys opened after them.
#pragma once

#include <optional>
#include <string>

#include "platform/base/wintypes.h"

using REGSAM = DWORD;
using PHKEY = HKEY*;
struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
struct FILETIME;
using PFILETIME = FILETIME*;

// Predefined roots. They are always open; closing one does nothing.
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))

// Value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_DWORD_LITTLE_ENDIAN = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

// Access rights. Accepted and not enforced: the device does not enforce them.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Options and dispositions of RegCreateKeyEx.
inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_OPTION_VOLATILE = 1;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens an existing subkey (a path of names separated by "\"; null or empty
// opens the key itself again). *phkResult is null on failure.
LONG RegOpenKeyEx(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                  PHKEY phkResult);
// Opens a subkey, creating it and any missing keys on its path.
// *lpdwDisposition (when given) says REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY.
LONG RegCreateKeyEx(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass,
                    DWORD dwOptions, REGSAM samDesired,
                    LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                    LPDWORD lpdwDisposition);
// Reads a value (null or empty name: the key's default value). With lpData
// null and lpcbData given, reports the size in bytes. A buffer too small gives
// ERROR_MORE_DATA, the size needed in *lpcbData, and leaves the buffer as it was.
LONG RegQueryValueEx(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                     LPBYTE lpData, LPDWORD lpcbData);
// Stores cbData bytes as given: a REG_SZ should include its terminator.
LONG RegSetValueEx(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType,
                   const BYTE* lpData, DWORD cbData);
// Writes the handle's changes to the file and closes it. The handle is closed
// whatever the result; the result is the write's: ERROR_SUCCESS, or
// ERROR_ACCESS_DENIED, ERROR_DISK_FULL, ERROR_CANTWRITE (nothing of the
// handle's changes is stored then), ERROR_CANTREAD (the file cannot be read),
// ERROR_KEY_DELETED (the key was deleted meanwhile). A handle already closed
// gives ERROR_INVALID_HANDLE.
LONG RegCloseKey(HKEY hKey);
// Writes the handle's changes to the file now, with the results of
// RegCloseKey; on failure the changes stay with the handle for a later try.
LONG RegFlushKey(HKEY hKey);
// Deletes a subkey with everything below it, as the device does. An empty name
// deletes the key hKey itself. Handles open on deleted keys then report
// ERROR_KEY_DELETED (the deleting handle at once, others once it is written).
LONG RegDeleteKey(HKEY hKey, LPCWSTR lpSubKey);
LONG RegDeleteValue(HKEY hKey, LPCWSTR lpValueName);
// Names the subkey at dwIndex; subkeys come in ascending order of their names,
// letter case ignored. *lpcchName: buffer size in characters on entry, the
// name's length without terminator on success, the size needed (terminator
// included) with ERROR_MORE_DATA. Past the end: ERROR_NO_MORE_ITEMS.
// lpClass and lpftLastWriteTime are not filled (the class is set to empty).
LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName,
                  LPDWORD lpReserved, LPWSTR lpClass, LPDWORD lpcchClass,
                  PFILETIME lpftLastWriteTime);
// Names the value at dwIndex, in the order the values were created; type and
// data as RegQueryValueEx gives them.
LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                  LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);

namespace qm {

// Where the registry file lives: $QUILLMERE_REGISTRY when set, else
// $XDG_CONFIG_HOME/quillmere/registry.reg, else ~/.config/quillmere/registry.reg.
// Asked anew at every registry call. A symbolic link there is followed: its
// target is read and replaced, and the link stays.
std::string RegistryFilePath();

// Why the last registry call of this thread that failed on the file failed:
// the file (the link's target when the path is a link) and the system's
// reason, such as "No space left on device". For a program to say why its
// settings were not stored.
struct RegistryFailure {
  std::string file;
  std::string reason;
};
RegistryFailure LastRegistryFailure();

// A registry file that could not be understood, so that the registry read
// as empty: the file, what was wrong, and the name the file will be kept
// under when the registry is next written. Given once, to the first caller
// after the file was found; empty otherwise. For a program to say, once,
// that its defaults are used.
struct RegistryNotUnderstood {
  std::string file;
  std::string reason;
  std::string keptAs;
};
std::optional<RegistryNotUnderstood> TakeRegistryNotUnderstood();

// Owns one open key handle and closes it when it goes.
class RegKey {
 public:
  RegKey() = default;
  explicit RegKey(HKEY key) : key_(key) {}
  ~RegKey() { Reset(); }
  RegKey(RegKey&& other) noexcept : key_(other.Release()) {}
  RegKey& operator=(RegKey&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;

  HKEY Get() const { return key_; }
  // Closes the held key and gives the slot for a call to fill.
  HKEY* Put() {
    Reset();
    return &key_;
  }
  HKEY Release() {
    HKEY key = key_;
    key_ = nullptr;
    return key;
  }
  void Reset(HKEY key = nullptr) {
    if (key_ != nullptr) RegCloseKey(key_);
    key_ = key;
  }
  explicit operator bool() const { return key_ != nullptr; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace qm
