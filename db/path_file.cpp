#include "db/path_file.h"

#include <vector>

#include "db/catalogue.h"
#include "db/gbd_format.h"
#include "platform/files/file.h"
#include "platform/files/system_dir.h"

CString GetPathFilePath() { return GetSystemDir() + u'/' + CString(kPathFileName); }

BOOL WritePathFileFor(const CString& installDir) {
  if (!CreateSystemDir()) return FALSE;
  const DWORD byteCount = static_cast<DWORD>(installDir.GetLength()) * sizeof(WCHAR);
  std::vector<BYTE> bytes(4 + byteCount);
  WriteLittleEndian32(bytes.data(), byteCount);
  for (int i = 0; i < installDir.GetLength(); ++i) {
    bytes[4 + 2 * i] = static_cast<BYTE>(installDir[i] & 0xFF);
    bytes[4 + 2 * i + 1] = static_cast<BYTE>(installDir[i] >> 8);
  }
  CFile file;
  if (!file.Open(GetPathFilePath(), CFile::modeCreate | CFile::modeWrite)) return FALSE;
  return file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

BOOL WritePathFile() { return WritePathFileFor(GetInstallDir()); }
