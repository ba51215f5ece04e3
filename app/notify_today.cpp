/*
 * Shows the stored database's day's verse as a notification and waits for it to end.
 * TodayOfStoredDatabase gives the verse text and any messages. The first line becomes the title
 * and the rest the body. A notification that was acted on or closed returns -1 with `notice` set;
 * with no service, the verse is printed and the status is 3.
 */
#include "app/notify_today.h"

#include <cstdio>
#include <string>

#include "app/stored_today.h"
#include "platform/shell/notification.h"

namespace {

// What the user reads: kept together for translation.
constexpr const char* kAppName = "Quillmere";
constexpr const char* kReadLabel = "Read";
constexpr const char* kNoServiceMessage =
    "quillmere: the day's verse cannot be shown as a notification (%s); here it is instead.\n";

constexpr const char* kReadAction = "read";
// The theme's icon and the desktop entry (res/com.tarnwick.quillmere.desktop).
constexpr const char* kIconName = "quillmere";
constexpr const char* kDesktopEntry = "com.tarnwick.quillmere";

}  // namespace

int NotifyTodaysVerse(TodayNotice& notice) {
  std::string verse, messages;
  const int status = TodayOfStoredDatabase(verse, messages);
  // The messages are printed even on success, before the status is checked.
  std::fputs(messages.c_str(), stderr);
  if (status != 0) return status;

  // The title on the first line, the words on the next.
  const std::size_t newline = verse.find('\n');
  // Without a newline, substr(0, npos) makes the whole verse the title and leaves the words empty.
  const std::string title = verse.substr(0, newline);
  std::string words = newline == std::string::npos ? std::string() : verse.substr(newline + 1);
  while (!words.empty() && words.back() == '\n') words.pop_back();

  const qm::NotificationRequest request{kAppName,      title.c_str(), words.c_str(), kIconName,
                                        kDesktopEntry, kReadAction,   kReadLabel};
  const qm::NotificationOutcome outcome = qm::ShowNotificationAndWait(request);
  switch (outcome.end) {
    case qm::NotificationEnd::kActed:
      notice = TodayNotice::kRead;
      return -1;
    case qm::NotificationEnd::kClosed:
      notice = TodayNotice::kClosed;
      return -1;
    case qm::NotificationEnd::kNoService:
      break;
  }
  std::fprintf(stderr, kNoServiceMessage, outcome.reason.c_str());
  // A failed write or flush of the verse returns 1 rather than 3.
  if (std::fwrite(verse.data(), 1, verse.size(), stdout) != verse.size() || std::fflush(stdout) != 0) return 1;
  return kExitNoNotificationService;
}
