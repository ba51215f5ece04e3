#include "platform/backend/sdl_module.h"

#include <cstdlib>

#include "platform/files/program_module.h"

namespace qm {

namespace {

template <typename Function>
Function Find(const char* name, std::string* error) {
  static void* module = nullptr;
  if (module == nullptr) module = LoadProgramModule(kSdlModuleFile, error);
  return reinterpret_cast<Function>(FindInModule(module, name, error));
}

}  // namespace

std::unique_ptr<Backend> OpenSdlWindow(const WindowOptions& options, std::string* error) {
  auto open = Find<OpenSdlWindowFunction>(kOpenSdlWindowSymbol, error);
  return std::unique_ptr<Backend>(open != nullptr ? open(options, error) : nullptr);
}

bool CanOpenDisplay(std::string* reason) {
  auto canOpen = Find<SdlDisplayFunction>(kSdlDisplaySymbol, reason);
  return canOpen != nullptr && canOpen(reason);
}

void SetWindowClass(const std::string& name) {
  // SDL reads these from the environment when its video driver starts; a
  // class the user set there is kept.
  ::setenv("SDL_VIDEO_X11_WMCLASS", name.c_str(), 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", name.c_str(), 0);
}

}  // namespace qm
