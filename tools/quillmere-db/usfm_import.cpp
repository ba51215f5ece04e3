#include "tools/quillmere-db/usfm_import.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "tools/quillmere-db/book_table.h"
#include "tools/quillmere-db/usfm_reader.h"

namespace {

namespace fs = std::filesystem;

bool ReadFile(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream content;
  content << in.rdbuf();
  text = content.str();
  return !in.bad();
}

std::string Location(const std::string& book, const UsfmVerse& verse) {
  std::string location = book + " " + std::to_string(verse.chapter) + ":" + std::to_string(verse.firstVerse);
  if (verse.lastVerse != verse.firstVerse) location += "-" + std::to_string(verse.lastVerse);
  return location;
}

}  // namespace

bool IsUsfmFile(const fs::path& path) {
  std::string extension = path.extension().string();
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
  return extension == ".usfm" || extension == ".sfm";
}

bool ImportUsfmFolder(const std::string& folder, const ImportProgress& progress, ImportedBible& bible,
                      std::string& error) {
  bible = {};
  std::error_code failure;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure)) {
    if (IsUsfmFile(it->path()) && it->is_regular_file(failure)) files.push_back(it->path());
  }
  if (failure) {
    error = folder + ": cannot be read (" + failure.message() + ")";
    return false;
  }
  std::ranges::sort(files);

  std::map<int, std::pair<UsfmBook, std::string>> books;  // by place in the canon: book, file
  for (size_t n = 0; n < files.size(); ++n) {
    const fs::path& path = files[n];
    const std::string file = path.filename().string();
    if (progress) progress(static_cast<double>(n) / static_cast<double>(files.size()), file);
    std::string text;
    if (!ReadFile(path, text)) {
      error = path.string() + ": cannot be read";
      return false;
    }
    UsfmBook book;
    if (!ReadUsfm(text, book, error)) {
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
    books.emplace(*place, std::make_pair(std::move(book), file));
  }
  for (auto& [place, entry] : books) {
    const UsfmBook& book = entry.first;
    for (const UsfmVerse& verse : book.verses) {
      bible.verses.push_back(
          {place, verse.chapter, verse.firstVerse, verse.lastVerse, Location(book.name, verse), verse.words});
    }
  }
  if (bible.verses.empty()) {
    error = folder + ": no verse found in a .usfm or .sfm file";
    return false;
  }
  return true;
}
