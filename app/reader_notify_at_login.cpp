// The Action menu's "Today's Verse at Login": the same switch as
// "quillmere --notify-at-login on|off", ticked while it is on. It takes
// effect at once; it is not one of the settings that "ok" keeps.
#include "app/reader_dlg.h"
#include "db/catalogue.h"
#include "desktop/notify_at_login.h"
#include "platform/files/native_path.h"

namespace {

// What the user reads: kept together for translation.
constexpr const char16_t* kCaption = u"Today's Verse at Login";

// The command line beside the reader, which the login entry starts.
constexpr const char16_t* kFrontProgram = u"/quillmere";

}  // namespace

void CReaderDlg::OnNotifyAtLogin() {
  const CString program = GetInstallDir() + CString(kFrontProgram);
  const qm::LoginSwitch result = qm::SwitchNotifyAtLogin(!qm::NotifyAtLoginIsOn(), qm::ToNativePath(program));
  if (result.kind == qm::LoginSwitch::Kind::kFailed) {
    MessageBox(CString::FromUtf8(qm::DescribeLoginSwitch(result)), kCaption, MB_OK | MB_ICONEXCLAMATION);
  }
}

void CReaderDlg::OnUpdateNotifyAtLogin(CCmdUI* pCmdUI) { pCmdUI->SetCheck(qm::NotifyAtLoginIsOn() ? 1 : 0); }
