/*
 * Gathers every .usfm and .sfm file of a folder, reads each with the USFM reader, and joins them
 * into one ImportedBible. Files are read in sorted path order under one shared byte budget. Each
 * is placed by its \id in the canon, and only the first file met for a book is kept. The kept
 * books then give their verses in canonical order, each with a readable location and its file and
 * line. Skipped files and reader warnings go to bible.notices rather than failing the import.
 */
#include "tools/quillmere-db/usfm_import.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "bible/book_table.h"
#include "tools/quillmere-db/source_file.h"
#include "tools/quillmere-db/usfm_reader.h"

namespace fs = std::filesystem;

namespace {

// A range \v such as 4-5 in Mark chapter 3 gives "Mark 3:4-5"; a single verse gives "Mark 3:4".
std::string Location(const std::string& book, const UsfmVerse& verse) {
  std::string location = book + " " + std::to_string(verse.chapter) + ":" + std::to_string(verse.firstVerse);
  if (verse.lastVerse != verse.firstVerse) location += "-" + std::to_string(verse.lastVerse);
  return location;
}

}  // namespace

bool IsUsfmFile(const fs::path& path) {
  std::string extension = path.extension().string();
  // Lowercasing lets ".USFM" and ".Sfm" match; the unsigned char parameter keeps tolower defined
  // for bytes above 127.
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
  return extension == ".usfm" || extension == ".sfm";
}

bool ImportUsfmFolder(const std::string& folder, const ImportProgress& progress, ImportedBible& bible,
                      std::string& error) {
  bible = {};
  std::error_code failure;
  std::vector<fs::path> files;
  // Any error from the iterator or from is_regular_file ends the loop and is reported just below.
  for (fs::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure)) {
    if (IsUsfmFile(it->path()) && it->is_regular_file(failure)) files.push_back(it->path());
  }
  if (failure) {
    error = folder + ": cannot be read (" + failure.message() + ")";
    return false;
  }
  // The sort fixes the reading order, so of two files of one book the one whose path sorts first
  // is kept.
  std::ranges::sort(files);

  std::map<int, std::pair<UsfmBook, std::string>> books;  // by place in the canon: book, file
  // The files together become one verse source: the builder's limit holds
  // for them in all, and no file is read past what is left of it.
  size_t left = kMaxSourceBytes;
  for (size_t n = 0; n < files.size(); ++n) {
    const fs::path& path = files[n];
    const std::string file = path.filename().string();
    if (progress) progress(static_cast<double>(n) / static_cast<double>(files.size()), file);
    SourceFile source;
    if (!ReadSourceFile(path.string(), source, error, left)) {
      // When an earlier file has used part of the budget, the shared limit is to blame, not this
      // file alone; >> 20 turns bytes into whole MiB.
      if (source.tooLarge && left < kMaxSourceBytes) {
        error = folder + ": the .usfm and .sfm files hold more than " + std::to_string(kMaxSourceBytes >> 20) +
                " MiB in all, the most a source may be (reading " + file + ")";
      } else {
        error = path.string() + ": " + error;
      }
      return false;
    }
    left -= source.bytes.size();
    UsfmBook book;
    if (!ReadUsfm(source.bytes, book, error)) {
      error = path.string() + ": " + error;
      return false;
    }
    for (const auto& warning : book.warnings) bible.notices.push_back(file + ": " + warning);
    const std::optional<int> place = BookByUsfm(book.id);
    if (!place) {
      bible.notices.push_back(file + ": \\id " + book.id + " is not a book of the Bible; the file was skipped");
      continue;
    }
    if (books.contains(*place)) {
      bible.notices.push_back(file + ": a second file of " + book.id + " (the first is " +
                              books[*place].second + "); the file was skipped");
      continue;
    }
    if (book.name.empty()) {
      book.name = std::string(Book(*place).english);
      bible.notices.push_back(file + ": neither \\h nor \\toc2 names the book; \"" + book.name + "\" is used");
    }
    // The map is keyed by canonical place, so the loop below gives books in canonical order
    // whatever the file names.
    books.emplace(*place, std::make_pair(std::move(book), file));
  }
  for (auto& [place, entry] : books) {
    const auto& [book, file] = entry;
    for (const UsfmVerse& verse : book.verses) {
      bible.verses.push_back({place, verse.chapter, verse.firstVerse, verse.lastVerse, Location(book.name, verse),
                              verse.words, file + " line " + std::to_string(verse.line)});
    }
  }
  // A folder whose files were all skipped or held no verse ends here.
  if (bible.verses.empty()) {
    error = folder + ": no verse found in a .usfm or .sfm file";
    return false;
  }
  return true;
}
