/*
 * Loads the notification module, calls its entry point and maps the returned int onto an outcome.
 * An entry point that cannot be found counts as no service.
 */
#include "platform/shell/notification.h"

#include "platform/files/program_module.h"

namespace qm {

NotificationOutcome ShowNotificationAndWait(const NotificationRequest& request) {
  std::string error;
  void* module = LoadProgramModule(kNotificationModuleFile, &error);
  auto show = reinterpret_cast<ShowNotificationFunction>(FindInModule(module, kShowNotificationSymbol, &error));
  if (show == nullptr) return {NotificationEnd::kNoService, error};
  char reason[512] = "";
  const int end = show(&request, reason, sizeof reason);
  if (end == static_cast<int>(NotificationEnd::kActed)) return {NotificationEnd::kActed, {}};
  if (end == static_cast<int>(NotificationEnd::kClosed)) return {NotificationEnd::kClosed, {}};
  // Any other return value also counts as no service.
  return {NotificationEnd::kNoService, reason};
}

}  // namespace qm
