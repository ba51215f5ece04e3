/*
 * Turns registry failures into message boxes captioned "Settings". A failure to store is told both
 * in a box and on stderr. When the failure record leaves the file or the reason empty, the
 * registry's file path and a generic reason are used instead. A settings file that was not
 * understood is told only when the registry layer hands over such a record.
 */
#include "shared/settings_messages.h"

#include <cstdio>
#include <string>

#include "platform/registry/registry.h"

namespace {

constexpr LPCWSTR kSettingsCaption = u"Settings";

}  // namespace

void SaySettingsNotStored(CWnd* owner) {
  const qm::RegistryFailure failure = qm::LastRegistryFailure();
  // An empty file in the failure record falls back to the registry file's path, so both the box
  // and stderr always name a file.
  const std::string file = failure.file.empty() ? qm::RegistryFilePath() : failure.file;
  const std::string reason = failure.reason.empty() ? "the registry refused them" : failure.reason;
  const CString text = CString(u"The settings could not be stored in\n") + CString::FromUtf8(file) +
                       u"\n\n" + CString::FromUtf8(reason) + u".";
  ::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text, kSettingsCaption, MB_OK | MB_ICONEXCLAMATION);
  std::fprintf(stderr, "quillmere: the settings could not be stored in %s: %s\n", file.c_str(), reason.c_str());
}

BOOL SaySettingsNotUnderstood(CWnd* owner) {
  const std::optional<qm::RegistryNotUnderstood> found = qm::TakeRegistryNotUnderstood();
  // With no record returned, nothing is shown and the caller learns from FALSE that no message
  // appeared.
  if (!found) return FALSE;
  // stderr has said it already, when the file was read.
  const CString text = CString(u"The settings in\n") + CString::FromUtf8(found->file) +
                       u"\ncould not be understood (" + CString::FromUtf8(found->reason) +
                       u"), so the defaults are used.\n\nThe old file will be kept as\n" +
                       CString::FromUtf8(found->keptAs) + u"\nwhen the settings are next stored.";
  ::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text, kSettingsCaption, MB_OK | MB_ICONINFORMATION);
  return TRUE;
}
