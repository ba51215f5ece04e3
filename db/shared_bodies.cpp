/*
 * One mutex guards a process-wide list that pairs file identities with weak references to bodies.
 * ShareBody appends an entry, and FindSharedBody returns the first live, undamaged body whose
 * identity matches.
 */
#include "db/shared_bodies.h"

#include <mutex>
#include <vector>

#include "db/growing_body.h"

namespace {

struct Entry {
  FileIdentity identity;
  std::weak_ptr<const GrowingBody> body;
};

// A handful of entries at most (one per database open at once), so a list.
struct Table {
  std::mutex mutex;
  std::vector<Entry> entries;

  void DropReleased() {
    std::erase_if(entries, [](const Entry& entry) { return entry.body.expired(); });
  }
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

std::shared_ptr<const GrowingBody> FindSharedBody(const FileIdentity& identity) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  // Entries whose bodies every holder has released are pruned on each call, so the list stays
  // short.
  table.DropReleased();
  for (const Entry& entry : table.entries) {
    if (entry.identity != identity) continue;
    auto body = entry.body.lock();
    GbdError error;
    // A body is skipped only when it has ended with an error; one still growing is given.
    if (body && !(body->Ended(error) && error != GbdError::kNone)) return body;
  }
  return {};
}

void ShareBody(const FileIdentity& identity, const std::shared_ptr<const GrowingBody>& body) {
  if (!identity.settled || !body) return;
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  table.DropReleased();
  table.entries.push_back(Entry{identity, body});
}
