/*
 * CRegistry holds one open registry key. Open closes any key already held, then opens or creates
 * the path and keeps the handle in m_hKey along with a copy of the path. Close releases both, and
 * the destructor calls it. Every Set, Query, Delete and Enum method hands m_hKey to one registry
 * call and turns its status into TRUE or FALSE, so each one needs a successful Open first.
 */
#include "settings/registry_key.h"

#include <algorithm>

#include "platform/base/cstring.h"

namespace {

BOOL Succeeded(LONG result) { return result == ERROR_SUCCESS ? TRUE : FALSE; }

}  // namespace

CRegistry::~CRegistry() { Close(); }

BOOL CRegistry::Open(HKEY hRoot, LPCWSTR pszPath, BOOL bCreate) {
  Close();
  HKEY key = nullptr;
  LONG result;
  // Only the low byte of bCreate is tested, so a value such as 0x100 opens the key without
  // creating it.
  if ((bCreate & 0xFF) != 0) {
    DWORD disposition = 0;
    result = RegCreateKeyEx(hRoot, pszPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &key, &disposition);
  } else {
    result = RegOpenKeyEx(hRoot, pszPath, 0, KEY_ALL_ACCESS, &key);
  }
  // On failure the object holds no key, as the earlier Close left it.
  if (result != ERROR_SUCCESS) return FALSE;
  m_hKey = key;
  // A null path is stored as an empty string holding just the terminator.
  const size_t length = pszPath != nullptr ? wcslen16(pszPath) : 0;
  m_pszPath = std::make_unique<WCHAR[]>(length + 1);
  if (length > 0) std::copy_n(pszPath, length, m_pszPath.get());
  return TRUE;
}

BOOL CRegistry::Close() {
  // Closing an object that holds no key, or closing it twice, succeeds without a call.
  if (m_hKey == nullptr) return TRUE;
  m_pszPath.reset();
  const LONG result = RegCloseKey(m_hKey);
  // The handle is cleared even when closing fails, so the destructor never closes it a second
  // time.
  m_hKey = nullptr;
  return Succeeded(result);
}

BOOL CRegistry::QueryValueSize(LPCWSTR pszName, DWORD* pdwSize) {
  return Succeeded(RegQueryValueEx(m_hKey, pszName, nullptr, nullptr, nullptr, pdwSize));
}

BOOL CRegistry::SetBinary(LPCWSTR pszName, const void* pData, DWORD dwSize) {
  return Succeeded(
      RegSetValueEx(m_hKey, pszName, 0, REG_BINARY, static_cast<const BYTE*>(pData), dwSize));
}

BOOL CRegistry::SetString(LPCWSTR pszName, LPCWSTR pszValue) {
  // The size counts the terminator: "abc" takes (3 + 1) * 2 = 8 bytes.
  const DWORD bytes = static_cast<DWORD>((wcslen16(pszValue) + 1) * sizeof(WCHAR));
  return Succeeded(RegSetValueEx(m_hKey, pszName, 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(pszValue), bytes));
}

BOOL CRegistry::SetDWORD(LPCWSTR pszName, DWORD dwValue) {
  return Succeeded(RegSetValueEx(m_hKey, pszName, 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&dwValue), sizeof dwValue));
}

BOOL CRegistry::QueryTyped(LPCWSTR pszName, DWORD dwType, void* pBuffer, DWORD dwSize) {
  DWORD type = REG_NONE;
  DWORD size = dwSize;
  const LONG result =
      RegQueryValueEx(m_hKey, pszName, nullptr, &type, static_cast<BYTE*>(pBuffer), &size);
  // A value of another type reads as a failure, even when its bytes were already copied into
  // pBuffer.
  return result == ERROR_SUCCESS && type == dwType ? TRUE : FALSE;
}

BOOL CRegistry::QueryBinary(LPCWSTR pszName, void* pBuffer, DWORD dwSize) {
  return QueryTyped(pszName, REG_BINARY, pBuffer, dwSize);
}

BOOL CRegistry::QueryString(LPCWSTR pszName, LPWSTR pszBuffer, DWORD dwSize) {
  return QueryTyped(pszName, REG_SZ, pszBuffer, dwSize);
}

BOOL CRegistry::QueryDWORD(LPCWSTR pszName, DWORD* pdwValue) {
  return QueryTyped(pszName, REG_DWORD, pdwValue, sizeof(DWORD));
}

BOOL CRegistry::DeleteKey(LPCWSTR pszSubKey) {
  return Succeeded(RegDeleteKey(m_hKey, pszSubKey != nullptr ? pszSubKey : u""));
}

BOOL CRegistry::DeleteValue(LPCWSTR pszName) { return Succeeded(RegDeleteValue(m_hKey, pszName)); }

BOOL CRegistry::EnumKey(DWORD dwIndex, LPWSTR pszName, DWORD dwSize) {
  // The length is written to a local copy, so the caller is not told how long the name is.
  DWORD size = dwSize;
  return Succeeded(
      RegEnumKeyEx(m_hKey, dwIndex, pszName, &size, nullptr, nullptr, nullptr, nullptr));
}

BOOL CRegistry::EnumValue(DWORD dwIndex, LPWSTR pszName, DWORD dwSize, DWORD* pdwType) {
  DWORD size = dwSize;
  return Succeeded(RegEnumValue(m_hKey, dwIndex, pszName, &size, nullptr, pdwType, nullptr, nullptr));
}
