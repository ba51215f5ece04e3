#include "platform/files/program_module.h"

#include <dlfcn.h>

#include "platform/files/file_system.h"

namespace qm {

void* LoadProgramModule(const char* file, std::string* error) {
  const std::string program = ExecutablePath();
  const std::string beside = program.substr(0, program.rfind('/') + 1) + "modules/" + file;
  void* module = ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) module = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr && error != nullptr) {
    const char* why = ::dlerror();
    *error = std::string("the module ") + file + " cannot be loaded: " + (why ? why : "not found");
  }
  return module;
}

void* FindInModule(void* module, const char* name, std::string* error) {
  void* address = module != nullptr ? ::dlsym(module, name) : nullptr;
  if (address == nullptr && module != nullptr && error != nullptr) {
    *error = std::string("the module has no ") + name;
  }
  return address;
}

}  // namespace qm
