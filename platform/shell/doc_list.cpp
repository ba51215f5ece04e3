#include "platform/shell/doc_list.h"

#include <cstdlib>
#include <string>

#include "platform/files/native_path.h"
#include "platform/shell/send_file.h"
#include "platform/ui/window/notice.h"

namespace {

// "/home/ann/.local/share/quillmere/Outbox/niv.gbd" is shown as
// "~/.local/share/quillmere/Outbox/niv.gbd".
std::string Shorter(const std::string& path) {
  const char* home = std::getenv("HOME");
  const std::string prefix = home ? std::string(home) : std::string();
  if (prefix.size() > 1 && path.compare(0, prefix.size(), prefix) == 0 && path.size() > prefix.size() &&
      path[prefix.size()] == '/') {
    return "~" + path.substr(prefix.size());
  }
  return path;
}

std::string FileName(const std::string& path) {
  std::string folder, name;
  qm::SplitNativePath(path, folder, name);
  return name;
}

}  // namespace

CCeDocList::CCeDocList() = default;
CCeDocList::~CCeDocList() = default;

BOOL CCeDocList::Create(CWnd* pParentWnd, LPCWSTR, LPCWSTR, DWORD) {
  parent_ = pParentWnd ? pParentWnd->m_hWnd : nullptr;
  return TRUE;
}

BOOL CCeDocList::SendEMail(LPWSTR pszPath) { return Send(pszPath, true); }

BOOL CCeDocList::SendIR(LPWSTR pszPath) { return Send(pszPath, false); }

BOOL CCeDocList::Send(LPCWSTR path, bool email) {
  if (!path || !*path) return FALSE;
  const std::string file = qm::ToNativePath(path);
  const qm::SendOutcome outcome = qm::SendFile(file, email ? qm::SendWay::kEmail : qm::SendWay::kInfrared);
  std::string notice;
  switch (outcome.kind) {
    case qm::SendOutcome::Kind::kHandedOver:
      return TRUE;
    case qm::SendOutcome::Kind::kCopiedToOutbox: {
      std::string folder, name;
      qm::SplitNativePath(outcome.where, folder, name);
      notice = std::string(email ? "No e-mail program was found" : "No Bluetooth sending was found") + ", so " +
               name + " was copied to " + Shorter(folder) + ".";
      break;
    }
    case qm::SendOutcome::Kind::kFailed:
      notice = FileName(file) + " could not be sent, nor copied to the Outbox.";
      break;
  }
  if (parent_) qm::ShowNotice(parent_, CString::FromUtf8(notice).str());
  return outcome.kind == qm::SendOutcome::Kind::kCopiedToOutbox ? TRUE : FALSE;
}
