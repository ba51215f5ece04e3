#include "db/shared_bodies.h"

#include <mutex>
#include <vector>

namespace {

struct Entry {
  FileIdentity identity;
  GbdHeader header;
  std::weak_ptr<const VerseEntry[]> verses;
};

// A handful of entries at most (one per database open at once), so a list.
struct Table {
  std::mutex mutex;
  std::vector<Entry> entries;

  void DropReleased() {
    std::erase_if(entries, [](const Entry& entry) { return entry.verses.expired(); });
  }
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

SharedBody FindSharedBody(const FileIdentity& identity) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  table.DropReleased();
  for (const Entry& entry : table.entries) {
    if (entry.identity != identity) continue;
    if (auto verses = entry.verses.lock()) return SharedBody{entry.header, std::move(verses)};
  }
  return {};
}

void ShareBody(const FileIdentity& identity, const SharedBody& body) {
  if (!identity.settled || !body.verses) return;
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  table.DropReleased();
  table.entries.push_back(Entry{identity, body.header, body.verses});
}
