/*
 * Builds the verse databases the reader's tests open and writes them into the install folder.
 * Verse texts come from a seeded generator, so every process produces identical bytes. Each
 * database is encoded by BuildGbd. WriteFile leaves alone a file that already holds those bytes;
 * otherwise it writes a temporary file named with the process id and renames it over the target.
 * WriteFixtureDatabases holds an exclusive flock on a lock file in the folder while writing them
 * all. Concurrent test processes therefore write in turn, and later ones find every file in place
 * and change nothing.
 */
#include "tests/app/fixture_databases.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <fcntl.h>
#include <iterator>
#include <sys/file.h>
#include <unistd.h>

#include "db/catalogue.h"
#include "db/gbd_writer.h"
#include "tests/db/gbd_fixtures.h"

namespace fixtures {

namespace {

// Words of pseudo-random letters, so the texts compress as little as prose.
std::string Words(unsigned seed, int count) {
  std::string text;
  // Multiplying the seed by a large odd constant spreads neighbouring verse indexes apart before
  // the linear congruential steps. Each word takes 2 to 8 letters, drawn from bits 16 and up of
  // the state, which vary more than its low bits.
  unsigned state = seed * 2654435761u + 12345u;
  for (int w = 0; w < count; ++w) {
    state = state * 1103515245u + 12345u;
    const int length = 2 + static_cast<int>((state >> 16) % 7);
    text += ' ';
    for (int c = 0; c < length; ++c) {
      state = state * 1103515245u + 12345u;
      text += static_cast<char>('a' + (state >> 16) % 26);
    }
  }
  return text;
}

bool Holds(const std::string& path, const std::vector<BYTE>& file) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::vector<BYTE> held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return held == file;
}

void WriteFile(const std::string& folder, const std::string& name, const std::vector<BYTE>& file) {
  const std::string path = folder + "/" + name + ".gbd";
  if (Holds(path, file)) return;  // a rename beside another test's listing could hide a name
  // The pid in the temporary name keeps two processes from writing the same temporary file. rename
  // then replaces the target in one step, so a listing or read sees either the old file or the
  // whole new one.
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  {
    // The stream is closed at the end of this scope, before rename, so every byte is flushed
    // first.
    std::ofstream out(temp, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  std::rename(temp.c_str(), path.c_str());
}

// Held while the fixtures are written, so the processes starting together
// write them once.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder)
      : fd_(::open((folder + "/.fixtures.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FolderLock() {
    // Closing the descriptor also releases the flock taken in the constructor.
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

void WriteTexts(const std::string& folder, const std::string& name, const std::vector<std::string>& texts) {
  std::vector<BYTE> file;
  std::string error;
  // A text BuildGbd refuses aborts fixture setup with an exception naming the fixture and
  // BuildGbd's error.
  if (!BuildGbd(texts, file, error)) throw std::runtime_error("fixture " + name + ": " + error);
  WriteFile(folder, name, file);
}

void WriteDatabase(const std::string& folder, const std::string& name, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(VerseText(name, i));
  WriteTexts(folder, name, texts);
}

}  // namespace

std::string VerseText(const std::string& db, int index) {
  // Only niv's verse 5 gets 160 words, making it the long verse; every other verse has 6. The seed
  // is the index plus one, so a given index has the same words in every database and differs only
  // in its "(db index)" prefix.
  const int words = db == "niv" && index == kLongVerse ? 160 : 6;
  const std::string text = Words(static_cast<unsigned>(index + 1), words);
  // In "short", verse 97 drops the location entirely and verse 98 starts with ")".
  if (db == "short" && index == kNoLocationVerse) return "no location:" + text;
  if (db == "short" && index == kParenthesisFirstVerse) return ")" + text;
  return "(" + db + " " + std::to_string(index) + ")" + text;
}

void WriteDamagedDatabase(const std::string& name) {
  const std::string damaged = "not a verse database";
  WriteFile(GetInstallDir().ToUtf8(), name, std::vector<BYTE>(damaged.begin(), damaged.end()));
}

void WriteDatabaseNamed(const std::string& name, int count) {
  WriteDatabase(GetInstallDir().ToUtf8(), name, count);
}

void WriteDatabaseOf(const std::string& name, const std::vector<std::string>& texts) {
  WriteTexts(GetInstallDir().ToUtf8(), name, texts);
}

std::vector<std::string> ReferencesTexts() {
  return {
      "(Genesis 1:1)In the beginning God created the heavens and the earth.",
      "(2 Corinthians 5:17)Therefore if anyone is in Christ, he is a new creation.",
      "(Jude 1:25)to God our Saviour, who alone is wise, be glory and majesty.",
      "(Psalm 119:105)Your word is a lamp to my feet, and a light for my path.",
  };
}

std::vector<std::string> ReadingsTexts() {
  std::vector<std::string> texts;
  for (const char* book : kReadingsBooks) {
    for (int chapter = 1; chapter <= kReadingsChapters; ++chapter) {
      for (int verse = 1; verse <= kReadingsVerses; ++verse) {
        // Each verse's seed is its position in the list plus one. Genesis 1:1 is seeded 1, and
        // Exodus 1:1, after Genesis's 3 × 20 = 60 verses, is seeded 61.
        texts.push_back("(" + std::string(book) + " " + std::to_string(chapter) + ":" + std::to_string(verse) + ")" +
                        Words(static_cast<unsigned>(texts.size() + 1), 6));
      }
    }
  }
  return texts;
}

void WriteFixtureDatabases() {
  const std::string folder = GetInstallDir().ToUtf8();
  FolderLock lock(folder);
  WriteDamagedDatabase(kDamagedName);
  WriteDatabase(folder, "alpha", kAlphaCount);
  WriteDatabase(folder, "niv", kNivCount);
  WriteDatabase(folder, "short", kShortCount);
  WriteTexts(folder, "references", ReferencesTexts());
  WriteTexts(folder, "zzreadings", ReadingsTexts());
  std::vector<std::string> seek;
  for (const SeekVerse& v : kSeek) seek.emplace_back(v.stored);
  WriteTexts(folder, "seek", seek);
  WriteTexts(folder, "seekελληνικά", {"(Jn 11:35) Jesus wept.", "(Jn 11:36) water", "(Jn 11:37) more"});
  WriteTexts(folder, "zMixed", {"(Z 1) zebra water"});
  // zEmpty is written from an empty byte vector, as a zero-length file.
  WriteFile(folder, "zEmpty", {});
  // zzlate is laid out by the GBD test helpers from 6000 texts, with its last verse, index 5999,
  // given its own placement entry.
  const std::string late = qmtest::LaidOutGbd(qmtest::LargeTexts(6000), {{5999, {700000, 10}}});
  WriteFile(folder, "zzlate", std::vector<BYTE>(late.begin(), late.end()));
}

}  // namespace fixtures
