// CFile: the framework's binary file, over a Linux file descriptor.
//
// Open follows the device: the last path component matches an existing file
// without regard to letter case. The share flags are kept with advisory locks
// (flock), so two openers that both ask for the file alone, or one alone and
// one sharing, refuse each other, within one program or across programs. An
// opener that denies nothing (shareDenyNone) takes no lock and is refused by
// none: any user who can read a file can lock it, so a reader of files that
// are only ever replaced whole (by rename) opens them so. Nothing throws:
// failures come back as results.
#pragma once

#include <cstdint>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "platform/files/file_identity.h"

using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,  // as shareExclusive
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,  // descriptors are never inherited anyway
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,  // no line-end translation on this platform
    typeBinary = 0x8000,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile() = default;
  ~CFile() { Close(); }
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  CFile(CFile&& other) noexcept;
  CFile& operator=(CFile&& other) noexcept;

  // Opens a regular file (never a folder). Closes what was open first.
  // modeCreate makes the file when missing and empties it unless
  // modeNoTruncate is given; the emptying happens only once the file's lock
  // is held, so a refused open changes nothing.
  BOOL Open(LPCTSTR path, UINT flags);
  // Reads up to `count` bytes; fewer only at the end of the file or on an
  // error. Returns the number read.
  UINT Read(void* buffer, UINT count);
  // Writes all `count` bytes; FALSE when they could not all be written.
  BOOL Write(const void* buffer, UINT count);
  // The new position, or -1 when the seek failed.
  LONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return static_cast<ULONGLONG>(Seek(0, end)); }
  ULONGLONG GetPosition() const;
  ULONGLONG GetLength() const;
  // The open file's identity, settled or not as the clock stands now (see
  // file_identity.h). FALSE when nothing is open or the state cannot be read.
  BOOL GetIdentity(FileIdentity& identity) const;
  BOOL SetLength(ULONGLONG length);
  // Writes the file's data through to the disk.
  BOOL Flush();
  void Close();

  BOOL IsOpen() const { return fd_ >= 0 ? TRUE : FALSE; }
  // The path as given to Open.
  CString GetFilePath() const { return path_; }

 private:
  int fd_ = -1;
  CString path_;
};
