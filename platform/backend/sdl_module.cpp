#include "platform/backend/sdl_module.h"

#include <dlfcn.h>

#include "platform/backend/run.h"
#include "platform/files/file_system.h"

namespace qm {

namespace {

// The module in the program's folder; else wherever the dynamic loader
// finds it (the build folder, for the test programs that live elsewhere).
void* LoadModule(std::string* error) {
  static void* module = nullptr;
  if (module != nullptr) return module;
  const std::string program = ExecutablePath();
  const std::string beside = program.substr(0, program.rfind('/') + 1) + kSdlModuleFolder + "/" +
                             kSdlModuleFile;
  module = ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) module = ::dlopen(kSdlModuleFile, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr && error != nullptr) {
    const char* why = ::dlerror();
    *error = std::string("the window module cannot be loaded: ") + (why ? why : kSdlModuleFile);
  }
  return module;
}

template <typename Function>
Function Find(const char* name, std::string* error) {
  void* module = LoadModule(error);
  if (module == nullptr) return nullptr;
  auto function = reinterpret_cast<Function>(::dlsym(module, name));
  if (function == nullptr && error != nullptr) {
    *error = std::string("the window module has no ") + name;
  }
  return function;
}

}  // namespace

std::unique_ptr<Backend> OpenSdlWindow(int scale, std::string* error) {
  auto open = Find<OpenSdlWindowFunction>(kOpenSdlWindowSymbol, error);
  return std::unique_ptr<Backend>(open != nullptr ? open(scale, error) : nullptr);
}

bool CanOpenDisplay(std::string* reason) {
  auto canOpen = Find<SdlDisplayFunction>(kSdlDisplaySymbol, reason);
  return canOpen != nullptr && canOpen(reason);
}

}  // namespace qm
