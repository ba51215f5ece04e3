// Opens arbitrary bytes as a verse database through CBibleDB::Open, from a
// real file, and reads and splits every verse of what it accepts; and reads
// a few verses alone, without the whole file, and all of them as the dump
// does, which must give the same. A seed of over 256 KB (fuzz/bibledb/options
// lets inputs that long through) opens the way a whole Bible does: shown on
// its table while a thread expands the rest.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "db/bible_db.h"
#include "db/gbd_expansion.h"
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
  const bool opened = db.Open(path) != FALSE;
  if (!opened && (db.m_pHeader || db.m_pVerses || db.m_pText)) abort();  // refused means empty
  // A large file opens on its header and table and grows after; damage in
  // its rest is said once it is found.
  const bool sound = opened && db.WaitUntilWhole();
  if (opened && !sound && db.GetExpansion() != CBibleDB::Expansion::kDamaged) abort();

  GbdExpansion alone;
  if (alone.Open(data, size) == GbdError::kNone) {
    const DWORD count = alone.verseCount();
    for (DWORD i : {count - 1, count / 2, DWORD{0}}) {
      std::string_view bytes;
      const GbdError error = alone.Verse(i, bytes);
      if (sound && (error != GbdError::kNone || bytes != db.GetVerseBytes(static_cast<int>(i)))) abort();
    }
    if ((alone.Finish() == GbdError::kNone) != sound) abort();
  } else if (sound) {
    abort();
  }
  // One after another, letting the text behind go, as the dump reads them.
  GbdExpansion inOrder;
  if (inOrder.Open(data, size) == GbdError::kNone) {
    inOrder.LetTextGo();
    GbdError error = GbdError::kNone;
    for (DWORD i = 0; error == GbdError::kNone && i < inOrder.verseCount() && i < 100000; ++i) {
      std::string_view bytes;
      error = inOrder.Verse(i, bytes);
      if (sound && (error != GbdError::kNone || bytes != db.GetVerseBytes(static_cast<int>(i)))) abort();
    }
    if (error == GbdError::kNone && (inOrder.Finish() == GbdError::kNone) != sound) abort();
  }
  if (!sound) return 0;
  const DWORD count = db.m_pHeader->dwVerseCount;
  if (count == 0) abort();
  CString text, location, words;
  for (DWORD i = 0; i < count && i < 100000; ++i) {
    if (!db.GetVerse(text, static_cast<int>(i))) abort();
    SplitVerseText(text, location, words);
  }
  return 0;
}
