// Feeds arbitrary bytes, as a database file, to quillmere-db's check and
// dump: whatever they print holds no control character but the line ends
// and the tab after each index, so no file can drive the terminal.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tools/quillmere-db/commands.h"

namespace {

// One in-memory file for the whole run, rewritten for each input.
int MemoryFile() {
  static const int fd = memfd_create("fuzz.gbd", 0);
  if (fd < 0) abort();
  return fd;
}

void CheckPrintable(const std::string& text, bool dump) {
  bool atIndex = true;  // a dump line is "index<TAB>text"
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '\n') {
      atIndex = true;
    } else if (ch == '\t' && dump && atIndex) {
      atIndex = false;
    } else if (byte < 0x20 || byte == 0x7F) {
      abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const int fd = MemoryFile();
  if (ftruncate(fd, 0) != 0) abort();
  if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) abort();
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  for (const char* command : {"check", "dump"}) {
    std::ostringstream out, err;
    const int status = RunQuillmereDb({command, path}, out, err);
    if (status != kExitOk && status != kExitFailed) abort();
    CheckPrintable(out.str(), command == std::string("dump"));
    CheckPrintable(err.str(), false);
  }
  return 0;
}
