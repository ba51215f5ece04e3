// modules/quillmere-notify.so: a notification shown through GDBus and
// waited on, on a main loop of its own.
#include <gio/gio.h>
#include <glib-unix.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <string>

#include "platform/shell/notification.h"
#include "platform/shell/notification_markup.h"

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// The service's own choice of how long the notification stays.
constexpr gint32 kServiceTimeout = -1;
constexpr guchar kNormalUrgency = 1;

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
struct VariantUnref {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};
struct LoopUnref {
  void operator()(GMainLoop* loop) const { g_main_loop_unref(loop); }
};
using Connection = std::unique_ptr<GDBusConnection, ObjectUnref>;
using Error = std::unique_ptr<GError, ErrorFree>;
using Variant = std::unique_ptr<GVariant, VariantUnref>;

// A signal subscription, a name watch and a source, each ended with the scope.
class Subscription {
 public:
  Subscription(GDBusConnection* connection, guint id) : connection_(connection), id_(id) {}
  ~Subscription() { g_dbus_connection_signal_unsubscribe(connection_, id_); }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

 private:
  GDBusConnection* connection_;
  guint id_;
};
class NameWatch {
 public:
  explicit NameWatch(guint id) : id_(id) {}
  ~NameWatch() { g_bus_unwatch_name(id_); }
  NameWatch(const NameWatch&) = delete;
  NameWatch& operator=(const NameWatch&) = delete;

 private:
  guint id_;
};
class Source {
 public:
  explicit Source(guint id) : id_(id) {}
  ~Source() { g_source_remove(id_); }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

 private:
  guint id_;
};

// What the loop waits for.
struct Waiting {
  GMainLoop* loop = nullptr;
  GDBusConnection* connection = nullptr;
  guint32 id = 0;  // the notification's, once the service has answered
  std::string actionKey;
  qm::NotificationEnd end = qm::NotificationEnd::kClosed;
  bool ended = false;
};

void End(Waiting& waiting, qm::NotificationEnd end) {
  if (waiting.ended) return;
  waiting.ended = true;
  waiting.end = end;
  g_main_loop_quit(waiting.loop);
}

void CloseNotification(const Waiting& waiting) {
  // A service that keeps an acted-on notification is asked to take it
  // down; one that has already done so answers with an error, unread.
  g_dbus_connection_call(waiting.connection, kService, kPath, kInterface, "CloseNotification",
                         g_variant_new("(u)", waiting.id), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                         nullptr, nullptr, nullptr);
  g_dbus_connection_flush_sync(waiting.connection, nullptr, nullptr);
}

void OnSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
              GVariant* parameters, gpointer data) {
  auto& waiting = *static_cast<Waiting*>(data);
  if (std::strcmp(signal, "ActionInvoked") == 0 && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
    guint32 id = 0;
    const gchar* key = nullptr;
    g_variant_get(parameters, "(u&s)", &id, &key);
    if (id == waiting.id && waiting.actionKey == key) {
      CloseNotification(waiting);
      End(waiting, qm::NotificationEnd::kActed);
    }
  } else if (std::strcmp(signal, "NotificationClosed") == 0 &&
             g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
    guint32 id = 0, reason = 0;
    g_variant_get(parameters, "(uu)", &id, &reason);
    if (id == waiting.id) End(waiting, qm::NotificationEnd::kClosed);
  }
}

// The service left the bus (it ended or was restarted): nothing will come.
void OnServiceVanished(GDBusConnection*, const gchar*, gpointer data) {
  End(*static_cast<Waiting*>(data), qm::NotificationEnd::kClosed);
}

void OnConnectionClosed(GDBusConnection*, gboolean, GError*, gpointer data) {
  End(*static_cast<Waiting*>(data), qm::NotificationEnd::kClosed);
}

// Interrupted or told to end: the notification goes with the process.
gboolean OnEndSignal(gpointer data) {
  auto& waiting = *static_cast<Waiting*>(data);
  CloseNotification(waiting);
  End(waiting, qm::NotificationEnd::kClosed);
  return G_SOURCE_CONTINUE;  // removed by its Source
}

GVariant* NotifyParameters(const qm::NotificationRequest& request, const std::string& body) {
  GVariantBuilder actions;
  g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
  if (request.actionKey != nullptr && *request.actionKey != '\0') {
    g_variant_builder_add(&actions, "s", request.actionKey);
    g_variant_builder_add(&actions, "s", request.actionLabel);
  }
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(request.desktopEntry));
  g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(kNormalUrgency));
  return g_variant_new("(susssasa{sv}i)", request.appName, guint32{0}, request.icon, request.summary,
                       body.c_str(), &actions, &hints, kServiceTimeout);
}

int NoService(const char* what, const GError* error, char* reason, std::size_t size) {
  if (reason != nullptr && size > 0) {
    g_snprintf(reason, size, "%s: %s", what, error != nullptr ? error->message : "no answer");
  }
  return static_cast<int>(qm::NotificationEnd::kNoService);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int QmShowNotification(const qm::NotificationRequest* request,
                                                                        char* reason, std::size_t reasonSize) {
  GError* raw = nullptr;
  const Connection connection(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
  Error error(raw);
  if (!connection) return NoService("no session bus", error.get(), reason, reasonSize);
  // The process ends after the loop, not when the bus goes away.
  g_dbus_connection_set_exit_on_close(connection.get(), FALSE);

  // Escaped always: a service may read markup without saying so in its
  // capabilities (dunst does, unless told otherwise), and the services that
  // read none are asked to show the entities' characters.
  const std::string body = qm::EscapeNotificationMarkup(request->body);

  const std::unique_ptr<GMainLoop, LoopUnref> loop(g_main_loop_new(nullptr, FALSE));
  Waiting waiting;
  waiting.loop = loop.get();
  waiting.connection = connection.get();
  waiting.actionKey = request->actionKey != nullptr ? request->actionKey : "";
  // Listening before asking, so that an answer as quick as the reply is heard.
  const Subscription signals(connection.get(),
                             g_dbus_connection_signal_subscribe(connection.get(), nullptr, kInterface, nullptr, kPath,
                                                                nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnSignal,
                                                                &waiting, nullptr));
  const Variant reply(g_dbus_connection_call_sync(connection.get(), kService, kPath, kInterface, "Notify",
                                                  NotifyParameters(*request, body), G_VARIANT_TYPE("(u)"),
                                                  G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &raw));
  error.reset(raw);
  if (!reply) return NoService("no notification service", error.get(), reason, reasonSize);
  g_variant_get(reply.get(), "(u)", &waiting.id);

  const NameWatch service(g_bus_watch_name_on_connection(connection.get(), kService, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                                         nullptr, OnServiceVanished, &waiting, nullptr));
  const gulong closed = g_signal_connect(connection.get(), "closed", G_CALLBACK(OnConnectionClosed), &waiting);
  const Source interrupt(g_unix_signal_add(SIGINT, OnEndSignal, &waiting));
  const Source terminate(g_unix_signal_add(SIGTERM, OnEndSignal, &waiting));
  const Source hangUp(g_unix_signal_add(SIGHUP, OnEndSignal, &waiting));
  g_main_loop_run(loop.get());
  g_signal_handler_disconnect(connection.get(), closed);
  return static_cast<int>(waiting.end);
}
