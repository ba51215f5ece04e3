/*
 * Carries out the device's file search: FindFirstFile lists the folder once in a case-folded
 * name-then-extension order, keeps the names that match the wildcard, and stores their find
 * records in a heap object whose address is the handle. FindNextFile hands these records out in
 * order and FindClose frees them; a set of live searches, guarded by a mutex, lets both refuse a
 * handle that is unknown or already closed.
 */
#include "platform/files/find_file.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "platform/base/codepage.h"
#include "platform/base/cstring.h"
#include "platform/files/native_path.h"

namespace qm {
namespace {

std::u16string Folded(std::u16string_view text) {
  std::u16string out(text);
  for (auto& ch : out) ch = ToLowerWide(ch);
  return out;
}

// The name before its last dot, then the extension, both case folded: so
// "kjv.gbd" comes before "kjv-bible.gbd", as a person reading a list expects.
std::pair<std::u16string, std::u16string> SortKey(const std::string& name) {
  std::u16string folded = Folded(NativeToWide(name));
  size_t dot = folded.rfind(u'.');
  // A leading dot is part of the name, not an extension: ".profile" sorts by its whole text with
  // an empty extension.
  if (dot == std::u16string::npos || dot == 0) return {folded, {}};
  return {folded.substr(0, dot), folded.substr(dot + 1)};
}

struct SortEntry {
  std::pair<std::u16string, std::u16string> key;
  std::string name;
  bool operator<(const SortEntry& other) const {
    // Names that fold to the same key, such as "A.txt" and "a.txt", are ordered by their bytes, so
    // the order is total and repeatable.
    if (key != other.key) return key < other.key;
    return name < other.name;
  }
};

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

bool MatchWildcard(std::u16string_view pattern, std::u16string_view name) {
  // "*.*" means every name, with or without a dot, as on the device.
  if (pattern == u"*.*") pattern = u"*";
  // Iterative match with one back-tracking point: the last '*' seen.
  size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == u'?' || ToLowerWide(pattern[p]) == ToLowerWide(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::u16string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  // Trailing stars match nothing, so "abc*" accepts "abc"; any other part of the pattern left over
  // means the name ran out first.
  return p == pattern.size();
}

std::vector<std::string> ListFolderSorted(const std::string& folder) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return names;
  // Each key is made once: converting names is far dearer than comparing.
  std::vector<SortEntry> entries;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    entries.push_back(SortEntry{SortKey(entry->d_name), entry->d_name});
  }
  std::sort(entries.begin(), entries.end());
  names.reserve(entries.size());
  for (SortEntry& e : entries) names.push_back(std::move(e.name));
  return names;
}

}  // namespace qm

namespace {

// A search is the sorted list of matches taken when it starts.
struct FindSearch {
  std::vector<WIN32_FIND_DATA> matches;
  size_t next = 0;
};

std::mutex g_searchesLock;
std::set<FindSearch*> g_searches;  // open searches, so a stale handle is refused

bool FillFindData(const std::string& folder, const std::string& name, WIN32_FIND_DATA& data) {
  std::u16string wide = qm::NativeToWide(name);
  // Names of MAX_PATH units or more are left out of the search, not cut.
  if (wide.size() >= static_cast<size_t>(MAX_PATH)) return false;
  struct stat st;
  std::string full = folder == "/" ? "/" + name : folder + "/" + name;
  // stat follows links, so a link to a folder is reported as a folder, and an entry that vanished
  // after the listing is skipped as well.
  if (::stat(full.c_str(), &st) != 0) return false;  // a dangling link
  data = WIN32_FIND_DATA{};
  if (S_ISDIR(st.st_mode)) {
    data.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
  } else {
    data.dwFileAttributes = FILE_ATTRIBUTE_ARCHIVE;
    auto size = static_cast<std::uint64_t>(st.st_size);
    // A 5 GiB file of 0x140000000 bytes gives nFileSizeHigh 1 and nFileSizeLow 0x40000000.
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  }
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    data.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
  }
  std::copy(wide.begin(), wide.end(), data.cFileName);
  data.cFileName[wide.size()] = 0;
  return true;
}

}  // namespace

HANDLE FindFirstFile(LPCTSTR pattern, LPWIN32_FIND_DATA data) {
  if (pattern == nullptr || data == nullptr) return INVALID_HANDLE_VALUE;
  std::string folder, namePattern;
  qm::SplitNativePath(qm::ToNativePath(pattern), folder, namePattern);
  std::u16string widePattern = qm::NativeToWide(namePattern);
  // An empty name pattern is refused before the folder is read.
  if (widePattern.empty()) return INVALID_HANDLE_VALUE;

  auto search = std::make_unique<FindSearch>();
  for (const std::string& name : qm::ListFolderSorted(folder)) {
    if (!qm::MatchWildcard(widePattern, qm::NativeToWide(name))) continue;
    WIN32_FIND_DATA found;
    if (FillFindData(folder, name, found)) search->matches.push_back(found);
  }
  // With no match, *data is left untouched and nothing is registered, so there is nothing to
  // close.
  if (search->matches.empty()) return INVALID_HANDLE_VALUE;
  *data = search->matches[0];
  search->next = 1;
  std::lock_guard<std::mutex> lock(g_searchesLock);
  // Released only once the matches are known, so a failed search leaks nothing; from here on, only
  // FindClose deletes it.
  FindSearch* raw = search.release();  // owned by the handle until FindClose
  g_searches.insert(raw);
  return reinterpret_cast<HANDLE>(raw);
}

BOOL FindNextFile(HANDLE handle, LPWIN32_FIND_DATA data) {
  std::lock_guard<std::mutex> lock(g_searchesLock);
  auto* search = reinterpret_cast<FindSearch*>(handle);
  // The handle is looked up before it is used, so an unknown or closed handle returns FALSE
  // instead of being dereferenced; the lock stays held while the record is copied.
  if (data == nullptr || g_searches.count(search) == 0) return FALSE;
  if (search->next >= search->matches.size()) return FALSE;
  *data = search->matches[search->next++];
  return TRUE;
}

BOOL FindClose(HANDLE handle) {
  std::lock_guard<std::mutex> lock(g_searchesLock);
  auto* search = reinterpret_cast<FindSearch*>(handle);
  // Erasing first makes a second FindClose on the same handle return FALSE instead of deleting
  // twice.
  if (g_searches.erase(search) == 0) return FALSE;
  delete search;
  return TRUE;
}
