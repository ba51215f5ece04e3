#include "platform/shell/doc_list.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files/native_path.h"
#include "platform/shell/send_file.h"
#include "platform/ui/window/notice.h"
#include "platform/ui/window/window_system.h"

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

// A person who chose "Infrared" is told how infrared sending is done here
// and what to install for it.
constexpr const char* kNoInfraredSending =
    "Infrared sending is done here through the desktop's Bluetooth sending, bluetooth-sendto, which "
    "was not found (Debian's package gnome-bluetooth-sendto brings it)";

// "<cause>, so niv.gbd was copied to ~/.../Outbox." or, when the copy
// failed too, "<cause>, and niv.gbd could not be copied to ~/.../Outbox: <why>."
std::string OutboxNotice(const std::string& cause, const qm::SendOutcome& copy) {
  if (copy.kind == qm::SendOutcome::Kind::kCopiedToOutbox) {
    std::string folder, name;
    qm::SplitNativePath(copy.where, folder, name);
    return cause + ", so " + name + " was copied to " + Shorter(folder) + ".";
  }
  return cause + ", and " + FileName(copy.file) + " could not be copied to " + Shorter(copy.where) + ": " +
         copy.why + ".";
}

// The notice in the window the list belongs to; when that closed while the
// command ran, in the window active now; with no window left, on standard
// error, so that it is not lost.
void Tell(HWND parent, const std::string& notice) {
  const HWND near = parent && ::IsWindow(parent) ? parent : ::GetActiveWindow();
  if (near) {
    qm::ShowNotice(near, CString::FromUtf8(notice).str());
  } else {
    std::fprintf(stderr, "quillmere: %s\n", notice.c_str());
  }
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
  const qm::SendWay way = email ? qm::SendWay::kEmail : qm::SendWay::kInfrared;
  const qm::SendOutcome outcome = qm::SendFile(qm::ToNativePath(path), way);
  if (outcome.kind != qm::SendOutcome::Kind::kStarted) {
    if (outcome.kind == qm::SendOutcome::Kind::kFailed && outcome.where.empty()) {
      // The file itself could not be sent.
      Tell(parent_, FileName(outcome.file) + " could not be sent: " + outcome.why + ".");
      return FALSE;
    }
    Tell(parent_, OutboxNotice(email ? "No e-mail program was found" : kNoInfraredSending, outcome));
    return outcome.kind == qm::SendOutcome::Kind::kCopiedToOutbox ? TRUE : FALSE;
  }
  // Sent only once the command says so: a failure (its exit status) makes
  // the Outbox copy after all, told as when the command is missing.
  const std::string command = qm::SendCommandName(way);
  const std::string file = outcome.file;
  const HWND parent = parent_;
  qm::WindowSystem::Get().WatchChild(outcome.child, [=](int status) {
    if (qm::CommandSucceeded(status)) return;
    const std::string cause = std::string(email ? "The e-mail program failed" : "Bluetooth sending failed") +
                              " (" + command + ", " + qm::DescribeEnd(status) + ")";
    Tell(parent, OutboxNotice(cause, qm::CopyToOutbox(file)));
  });
  return TRUE;
}
