// CRegistry: one open registry key, closed when the object goes.
//
// Every registry access of the program opens its key through an object of
// this class kept as a local variable. Results are the platform call's:
// TRUE for ERROR_SUCCESS, FALSE otherwise.
#pragma once

#include <memory>

#include "platform/base/wintypes.h"
#include "platform/registry/registry.h"

class CRegistry {
 public:
  CRegistry() = default;
  virtual ~CRegistry();
  CRegistry(const CRegistry&) = delete;
  CRegistry& operator=(const CRegistry&) = delete;

  // Opens (bCreate: creates when missing) root\path with full access. A key
  // already held is closed first, so the object never leaks one.
  virtual BOOL Open(HKEY hRoot, LPCWSTR pszPath, BOOL bCreate);
  // Closes the key; what was set or deleted through it is written to the
  // registry now, all together. FALSE when that could not be done.
  virtual BOOL Close();
  virtual BOOL QueryValueSize(LPCWSTR pszName, DWORD* pdwSize);
  virtual BOOL SetBinary(LPCWSTR pszName, const void* pData, DWORD dwSize);
  virtual BOOL SetString(LPCWSTR pszName, LPCWSTR pszValue);
  virtual BOOL SetDWORD(LPCWSTR pszName, DWORD dwValue);
  // The Query operations succeed only for a value of the expected type.
  virtual BOOL QueryBinary(LPCWSTR pszName, void* pBuffer, DWORD dwSize);
  virtual BOOL QueryString(LPCWSTR pszName, LPWSTR pszBuffer, DWORD dwSize);
  virtual BOOL QueryDWORD(LPCWSTR pszName, DWORD* pdwValue);
  virtual BOOL DeleteKey(LPCWSTR pszSubKey);
  virtual BOOL DeleteValue(LPCWSTR pszName);
  virtual BOOL EnumKey(DWORD dwIndex, LPWSTR pszName, DWORD dwSize);
  virtual BOOL EnumValue(DWORD dwIndex, LPWSTR pszName, DWORD dwSize, DWORD* pdwType);

  HKEY m_hKey = nullptr;                      // the open key; null while none is
  std::unique_ptr<WCHAR[]> m_pszPath;         // the subkey path given to Open

 private:
  BOOL QueryTyped(LPCWSTR pszName, DWORD dwType, void* pBuffer, DWORD dwSize);
};
