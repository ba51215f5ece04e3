// The verse search against its rule on databases made from the input: the
// first byte chooses letter case (bit 0) and whether the texts lie in the
// text block in reverse order (bit 1); the second gives the phrase's length
// in bytes, which follow (8-bit, as typed in the code page); the rest are
// the verses' texts, one a line. Any difference in the hits or the words
// aborts.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "db/bible_db.h"
#include "db/gbd_writer.h"
#include "db/lzw.h"
#include "db/phrase_matcher.h"
#include "db/verse_search.h"
#include "db/verse_text.h"

namespace {

int MemoryFile() {
  static const int fd = memfd_create("fuzz.gbd", 0);
  if (fd < 0) abort();
  return fd;
}

// The texts laid out in the text block in reverse order of the table.
bool ReversedGbd(const std::vector<std::string>& texts, std::vector<BYTE>& file) {
  std::string block;
  std::vector<std::pair<DWORD, DWORD>> entries(texts.size());
  for (size_t i = texts.size(); i-- > 0;) {
    entries[i] = {static_cast<DWORD>(block.size()), static_cast<DWORD>(texts[i].size())};
    block += texts[i];
  }
  std::string body;
  for (const auto& [offset, length] : entries) {
    BYTE record[8];
    WriteLittleEndian32(record, offset);
    WriteLittleEndian32(record + 4, length);
    body.append(reinterpret_cast<const char*>(record), 8);
  }
  body += block;
  std::vector<BYTE> stream(static_cast<size_t>(LzwEncodeBound(static_cast<int>(body.size()))));
  int written = 0;
  if (!LzwEncode(reinterpret_cast<const BYTE*>(body.data()), static_cast<int>(body.size()), stream.data(),
                 static_cast<int>(stream.size()), &written)) {
    return false;
  }
  file.assign(8, 0);
  WriteLittleEndian32(file.data(), static_cast<DWORD>(texts.size()));
  file.insert(file.end(), stream.begin(), stream.begin() + written);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const BOOL matchCase = (data[0] & 1) ? TRUE : FALSE;
  const bool reversed = (data[0] & 2) != 0;
  const size_t phraseLength = data[1];
  if (size < 2 + phraseLength) return 0;
  const std::string phraseBytes(reinterpret_cast<const char*>(data + 2), phraseLength);
  if (phraseBytes.find('\0') != std::string::npos) return 0;
  const CString phrase(phraseBytes.c_str());

  std::vector<std::string> texts;
  std::string_view rest(reinterpret_cast<const char*>(data + 2 + phraseLength), size - 2 - phraseLength);
  while (!rest.empty() && texts.size() < 2000) {
    const size_t end = rest.find('\n');
    texts.emplace_back(rest.substr(0, std::min<size_t>(end, 4095)));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  if (texts.empty()) return 0;
  std::vector<BYTE> file;
  std::string error;
  if (!(reversed ? ReversedGbd(texts, file) : BuildGbd(texts, file, error))) return 0;

  const int fd = MemoryFile();
  if (ftruncate(fd, 0) != 0) abort();
  if (pwrite(fd, file.data(), file.size(), 0) != static_cast<ssize_t>(file.size())) abort();
  CBibleDB db;
  if (!db.Open(CString::FromUtf8("/proc/self/fd/" + std::to_string(fd)))) return 0;

  const VerseSearch search(db);
  const std::vector<int> hits = search.Find(phrase, matchCase);
  const PhraseMatcher rule(phrase, matchCase);
  std::vector<int> expected;
  CString text;
  for (int i = 0; i < static_cast<int>(db.GetVerseCount()); ++i) {
    db.GetVerse(text, i);
    const CString words = VerseWords(text);
    if (rule.Matches(words)) expected.push_back(i);
    if (search.Words(i) != words) abort();
  }
  if (hits != expected) abort();
  return 0;
}
