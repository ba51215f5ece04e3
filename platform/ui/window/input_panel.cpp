/*
 * Shows and hides the soft keyboard's top-level window and switches the work area between the full
 * area and one that ends at the panel's top. The window is created on the first raise and after
 * that is only hidden and shown; FindPanel finds it among the top-level windows by class.
 */
#include "platform/ui/window/input_panel.h"

#include "platform/ui/window/soft_keyboard.h"
#include "platform/ui/window/theme.h"
#include "platform/ui/window/window_system.h"

namespace qm {

namespace {

constexpr RECT kPanelRect{0, theme::kMenuBarRect.top - kSoftKeyboardHeight, kScreenWidth,
                          theme::kMenuBarRect.top};
constexpr RECT kShrunkWorkArea{theme::kWorkArea.left, theme::kWorkArea.top, theme::kWorkArea.right,
                               kPanelRect.top};

Window* FindPanel() {
  for (Window* t : WindowSystem::Get().TopLevels()) {
    if (t->windowClass->name == kSoftKeyboardClass) return t;
  }
  return nullptr;
}

void Raise() {
  WindowSystem& ws = WindowSystem::Get();
  Window* panel = FindPanel();
  if (panel == nullptr) {
    ws.EnsureShell();
    panel = ws.Create(0, kSoftKeyboardClass, u"", WS_POPUP, kPanelRect, nullptr, nullptr, 0, Band::kBar);
    // If the window cannot be made, the work area is left whole.
    if (panel == nullptr) return;
  }
  ws.SetVisible(panel, true);
  ws.SetWorkArea(kShrunkWorkArea);
}

void Lower() {
  WindowSystem& ws = WindowSystem::Get();
  if (Window* panel = FindPanel()) ws.SetVisible(panel, false);
  ws.SetWorkArea(theme::kWorkArea);
}

}  // namespace

bool InputPanelIsUp() {
  const Window* panel = FindPanel();
  return panel != nullptr && panel->Visible();
}

HWND InputPanelWindow() { return FindPanel(); }

}  // namespace qm

BOOL SHSipPreference(HWND hwnd, SIPSTATE state) {
  if (qm::ToWindow(hwnd) == nullptr) return FALSE;
  switch (state) {
    case SIP_UP:
    case SIP_INPUTDIALOG:
      qm::Raise();
      break;
    case SIP_DOWN:
    case SIP_FORCEDOWN:
      qm::Lower();
      break;
    case SIP_UNCHANGED:
      break;
  }
  // Any existing window gets TRUE, including for SIP_UNCHANGED.
  return TRUE;
}
