// "quillmere --notify": the day's verse (as --today finds it) shown as a
// desktop notification with one action, "Read", and waited on.
#pragma once

// How the notification ended, when it could be shown.
enum class TodayNotice {
  kClosed,  // closed, expired or taken down with the service
  kRead,    // "Read" was chosen: the reader is to show the day's verse
};

// The exit status when the program should end now: 1 without a verse (as
// --today), 3 with no notification service to show it (said in one line,
// and the verse printed instead). Else -1, with how it ended in `notice`.
int NotifyTodaysVerse(TodayNotice& notice);

// The exit status of a notification shown and ended.
inline constexpr int kExitNotified = 0;
// No notification service answered; the verse was printed instead.
inline constexpr int kExitNoNotificationService = 3;
