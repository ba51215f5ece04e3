// Modules of the program: shared objects in the folder `modules` beside the
// executable, loaded only by the commands that need them, so that what they
// bring (SDL for a window, the SWORD library for an import, and the dozens
// of libraries behind each) is never loaded by the others.
#pragma once

#include <string>

namespace qm {

// Loads modules/`file` of the executable's folder, else, when that is not
// there, `file` wherever the dynamic loader finds it (test programs that
// live elsewhere name the build folder's modules in their search path). A
// module stays loaded. Null, with a one-line reason in `error` (the loader's
// own: "invalid ELF header", a library not found, a function a library
// lacks), when it cannot be loaded.
void* LoadProgramModule(const char* file, std::string* error);

// The address of `name` in a loaded module; null, with a reason in `error`,
// when it has none.
void* FindInModule(void* module, const char* name, std::string* error);

}  // namespace qm
