// A desktop notification through the freedesktop.org Notifications service
// on the session bus, shown and then waited on until the user closes it,
// acts on it or it expires.
//
// GIO's GDBus does the talking. It lives in a module of its own,
// modules/quillmere-notify.so, loaded only when a notification is shown:
// no other start of the program loads GLib.
#pragma once

#include <cstddef>
#include <string>

namespace qm {

// In modules/ of the program's folder (platform/files/program_module.h).
inline constexpr const char* kNotificationModuleFile = "quillmere-notify.so";
inline constexpr const char* kShowNotificationSymbol = "QmShowNotification";

// What is shown: plain UTF-8 text throughout (the module escapes the body
// for the service's markup). An empty action key shows no action.
struct NotificationRequest {
  const char* appName;
  const char* summary;
  const char* body;
  const char* icon;          // an icon name of the theme, or a file:// URI
  const char* desktopEntry;  // the desktop entry's name without ".desktop"
  const char* actionKey;
  const char* actionLabel;
};

enum class NotificationEnd : int {
  kClosed = 0,  // closed by the user or the service, or expired
  kActed = 1,   // the action was chosen
  kNoService = 2,  // no session bus, or no notification service on it
};

// The module's entry point, plain C across the boundary: the program and
// the module need not share a C++ library. Waits until the notification
// ends; with kNoService, the reason is written to `reason` (truncated to
// `reasonSize`, always terminated).
extern "C" {
using ShowNotificationFunction = int (*)(const NotificationRequest* request, char* reason,
                                         std::size_t reasonSize);
}

struct NotificationOutcome {
  NotificationEnd end = NotificationEnd::kNoService;
  std::string reason;  // why it was not shown
};

// Loads the module, shows the notification and waits for its end.
NotificationOutcome ShowNotificationAndWait(const NotificationRequest& request);

}  // namespace qm
