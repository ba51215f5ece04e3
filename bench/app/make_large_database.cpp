// Writes a database holding the verses of another one `times` times over,
// for measuring the reader on a database far larger than a Bible.
// Usage: make_large_database IN.gbd TIMES OUT.gbd
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "db/bible_db.h"
#include "db/gbd_writer.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_large_database IN.gbd TIMES OUT.gbd\n");
    return 2;
  }
  CBibleDB db;
  if (!db.Open(CString::FromUtf8(argv[1]))) {
    std::fprintf(stderr, "make_large_database: %s does not open\n", argv[1]);
    return 1;
  }
  const int times = std::atoi(argv[2]);
  std::vector<std::string> texts;
  for (int t = 0; t < times; ++t)
    for (int i = 0; i < static_cast<int>(db.GetVerseCount()); ++i) texts.emplace_back(db.GetVerseBytes(i));
  std::vector<BYTE> file;
  if (BuildGbdFile(texts, file) != GbdBuildError::kNone) {
    std::fprintf(stderr, "make_large_database: the verses make no database\n");
    return 1;
  }
  std::FILE* out = std::fopen(argv[3], "wb");
  if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "make_large_database: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
