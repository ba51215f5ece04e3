// "quillmere --notify" beside notify-send showing the same text, from the
// start of the process to the notification service's reply to its Notify
// call, seen on the bus by a monitor (the reply is what both wait for
// before anything is shown). The two take turns, in an order that turns
// round; each run's time and minor page faults are kept, and the medians
// are printed with the ratio to notify-send.
//
// Run on a session bus with a notification service (bench/desktop/run).
// Usage: notify_reply_bench RUNS QUILLMERE TITLE WORDS
#include <fcntl.h>
#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// What the monitor has seen: Notify calls by sender and serial, and the
// moment of the reply to the last one.
struct Seen {
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::string, guint32> calls;  // sender -> serial of its Notify
  int replies = 0;
  Clock::time_point lastReply;
};

GDBusMessage* Watch(GDBusConnection* connection, GDBusMessage* message, gboolean incoming, gpointer data) {
  // The monitor's own traffic (the reply that makes it one) goes on as usual.
  if (!incoming || g_strcmp0(g_dbus_message_get_destination(message), g_dbus_connection_get_unique_name(connection)) == 0) {
    return message;
  }
  auto& seen = *static_cast<Seen*>(data);
  const auto now = Clock::now();
  const GDBusMessageType type = g_dbus_message_get_message_type(message);
  std::lock_guard lock(seen.mutex);
  if (type == G_DBUS_MESSAGE_TYPE_METHOD_CALL && g_strcmp0(g_dbus_message_get_member(message), "Notify") == 0) {
    seen.calls[g_dbus_message_get_sender(message)] = g_dbus_message_get_serial(message);
  } else if (type == G_DBUS_MESSAGE_TYPE_METHOD_RETURN) {
    const char* to = g_dbus_message_get_destination(message);
    const auto call = seen.calls.find(to != nullptr ? to : "");
    if (call != seen.calls.end() && call->second == g_dbus_message_get_reply_serial(message)) {
      seen.calls.erase(call);
      ++seen.replies;
      seen.lastReply = now;
      seen.changed.notify_all();
    }
  }
  g_object_unref(message);
  return nullptr;  // a monitor only watches
}

struct Run {
  double ms;
  long minorFaults;
};

// Starts `argv`, waits for the service's reply to its Notify, ends it
// (quillmere waits on its notification; notify-send has ended) and reaps it.
Run Measure(Seen& seen, std::vector<std::string> argv, bool endIt) {
  std::vector<char*> words;
  for (std::string& word : argv) words.push_back(word.data());
  words.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  int before;
  {
    std::lock_guard lock(seen.mutex);
    before = seen.replies;
  }
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, words[0], &actions, nullptr, words.data(), environ) != 0) {
    std::perror(words[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  Clock::time_point replied;
  {
    std::unique_lock lock(seen.mutex);
    if (!seen.changed.wait_for(lock, std::chrono::seconds(30), [&] { return seen.replies > before; })) {
      std::fprintf(stderr, "%s: no reply from the notification service\n", words[0]);
      std::exit(1);
    }
    replied = seen.lastReply;
  }
  if (endIt) kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return {std::chrono::duration<double, std::milli>(replied - start).count(), usage.ru_minflt};
}

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: notify_reply_bench RUNS QUILLMERE TITLE WORDS\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  GError* error = nullptr;
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  GDBusConnection* monitor =
      address == nullptr ? nullptr
                         : g_dbus_connection_new_for_address_sync(
                               address,
                               static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                               nullptr, nullptr, &error);
  g_free(address);
  if (monitor == nullptr) {
    std::fprintf(stderr, "no session bus: %s\n", error->message);
    return 1;
  }
  Seen seen;
  g_dbus_connection_add_filter(monitor, Watch, &seen, nullptr);
  const char* rules[] = {"type='method_call',interface='org.freedesktop.Notifications',member='Notify'",
                         "type='method_return'", nullptr};
  GVariant* reply = g_dbus_connection_call_sync(monitor, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus.Monitoring", "BecomeMonitor",
                                                g_variant_new("(^asu)", rules, 0u), nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  if (reply == nullptr) {
    std::fprintf(stderr, "cannot watch the bus: %s\n", error->message);
    return 1;
  }
  g_variant_unref(reply);

  const std::string quillmere = argv[2], title = argv[3], words = argv[4];
  const std::vector<std::string> notify = {quillmere, "--notify"};
  const std::vector<std::string> peer = {"/usr/bin/notify-send", "--app-name=Quillmere", "--icon=quillmere",
                                         title, words};
  std::vector<Run> ours, theirs;
  for (int round = 0; round < runs; ++round) {
    if (round % 2 == 0) {
      ours.push_back(Measure(seen, notify, true));
      theirs.push_back(Measure(seen, peer, false));
    } else {
      theirs.push_back(Measure(seen, peer, false));
      ours.push_back(Measure(seen, notify, true));
    }
    std::system("dunstctl close-all");
  }
  auto times = [](const std::vector<Run>& r) {
    std::vector<double> v;
    for (const Run& run : r) v.push_back(run.ms);
    return v;
  };
  auto faults = [](const std::vector<Run>& r) {
    std::vector<long> v;
    for (const Run& run : r) v.push_back(run.minorFaults);
    return v;
  };
  const double ourMs = Median(times(ours)), theirMs = Median(times(theirs));
  std::printf("start to the service's reply, %d runs each, taken in turns:\n", runs);
  std::printf("  notify-send          median %8.2f ms  minor page faults median %ld\n", theirMs, Median(faults(theirs)));
  std::printf("  quillmere --notify   median %8.2f ms  minor page faults median %ld  (%.2fx notify-send)\n", ourMs,
              Median(faults(ours)), ourMs / theirMs);
  g_object_unref(monitor);
  return 0;
}
