// Opens arbitrary bytes as a verse database through CBibleDB::Open, from a
// real file, and reads and splits every verse of what it accepts.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "db/bible_db.h"
#include "db/verse_text.h"

namespace {

// One in-memory file for the whole run, rewritten for each input.
int MemoryFile() {
  static const int fd = memfd_create("fuzz.gbd", 0);
  if (fd < 0) abort();
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const int fd = MemoryFile();
  if (ftruncate(fd, 0) != 0) abort();
  if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) abort();
  const CString path = CString::FromUtf8("/proc/self/fd/" + std::to_string(fd));

  CBibleDB db;
  if (!db.Open(path)) {
    if (db.m_pHeader || db.m_pVerses || db.m_pText) abort();  // refused means empty
    return 0;
  }
  const DWORD count = db.m_pHeader->dwVerseCount;
  if (count == 0) abort();
  CString text, location, words;
  for (DWORD i = 0; i < count && i < 100000; ++i) {
    if (!db.GetVerse(text, static_cast<int>(i))) abort();
    SplitVerseText(text, location, words);
  }
  return 0;
}
