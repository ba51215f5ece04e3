#include "db/path_file.h"

#include <string>

#include "db/catalogue.h"
#include "db/gbd_format.h"
#include "platform/files/native_path.h"
#include "platform/files/replace_file.h"
#include "platform/files/system_dir.h"

namespace {

// Other software reads the file; only its owner writes it.
constexpr mode_t kPathFileMode = 0644;

}  // namespace

CString GetPathFilePath() { return GetSystemDir() + u'/' + CString(kPathFileName); }

BOOL WritePathFileFor(const CString& installDir) {
  if (!CreateSystemDir()) return FALSE;
  const DWORD byteCount = static_cast<DWORD>(installDir.GetLength()) * sizeof(WCHAR);
  std::string bytes(4 + byteCount, '\0');
  WriteLittleEndian32(reinterpret_cast<BYTE*>(bytes.data()), byteCount);
  for (int i = 0; i < installDir.GetLength(); ++i) {
    bytes[4 + 2 * i] = static_cast<char>(installDir[i] & 0xFF);
    bytes[4 + 2 * i + 1] = static_cast<char>(installDir[i] >> 8);
  }
  // Written at every start, it mostly holds these bytes already: then it is
  // left alone, sparing a rewrite and two syncs to the disk.
  const std::string path = qm::ResolveNativePath(qm::ToNativePath(GetPathFilePath()));
  if (qm::FileHoldsExactly(path, bytes, kPathFileMode)) return TRUE;
  // Written whole beside the old file and renamed over it: a full disk or a
  // crash leaves the old file, and a link planted in its place is replaced,
  // never written through.
  return qm::ReplaceFile(path, bytes, kPathFileMode) == 0 ? TRUE : FALSE;
}

BOOL WritePathFile() { return WritePathFileFor(GetInstallDir()); }
