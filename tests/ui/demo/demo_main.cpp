// qm-demo: the platform's demonstration in a real window (or headless).
//   qm-demo [--scale N] [--screenshot FILE] [--status FILE] [--shot FILE]
#include <cstdio>
#include <cstring>
#include <string>

#include "demo_dialog.h"
#include "platform/backend/sdl_module.h"
#include "platform/ui/framework/run_application.h"

namespace {

// Filled from --status and --shot before RunApplication runs, then copied into the dialog by
// InitInstance.
std::string g_status;
std::string g_shot;

class CDemoApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    demo::CDemoDlg dlg;
    dlg.m_statusPath = g_status;
    dlg.m_shotPath = g_shot;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // Returning FALSE once the modal dialog ends makes the application exit instead of entering a
    // message loop.
    return FALSE;
  }
};

CDemoApp theApp;

}  // namespace

int main(int argc, char** argv) {
  qm::RunOptions options;
  std::string error;
  if (!qm::ParseRunArguments(argc, argv, options, &error)) {
    std::fprintf(stderr, "qm-demo: %s\n", error.c_str());
    return 2;
  }
  // A second pass over argv looks only for the two demo options; i + 1 < argc keeps each value
  // read inside argv, so a trailing --status with no value is ignored.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--status") == 0) g_status = argv[i + 1];
    if (std::strcmp(argv[i], "--shot") == 0) g_shot = argv[i + 1];
  }
  if (options.kind == qm::RunOptions::Kind::kWindow && !qm::CanOpenDisplay(&error)) {
    std::fprintf(stderr, "qm-demo: no display (%s)\n", error.c_str());
    return 2;
  }
  return qm::RunApplication(options);
}
