#include "platform/files/program_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include "platform/files/file_system.h"

namespace qm {

void* LoadProgramModule(const char* file, std::string* error) {
  const std::string program = ExecutablePath();
  const std::string beside = program.substr(0, program.rfind('/') + 1) + "modules/" + file;
  // Lazily: the libraries a module brings (SDL's dozens) bind only the
  // calls made, as a program linked to them would. Each module is linked
  // to bind its own calls at load, so one that needs a missing function
  // still fails here rather than later.
  void* module = ::dlopen(beside.c_str(), RTLD_LAZY | RTLD_LOCAL);
  // A module that is there but does not load (damaged, or a library it
  // needs missing) is told with the loader's own reason; only one that is
  // not there at all is looked for elsewhere.
  if (module == nullptr && ::access(beside.c_str(), F_OK) != 0) module = ::dlopen(file, RTLD_LAZY | RTLD_LOCAL);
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
