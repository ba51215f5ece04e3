/*
 * Restores the default SIGCHLD action and removes the XDG base-folder variables whose values are
 * not absolute paths.
 */
#include "platform/base/inherited_state.h"

#include <signal.h>
#include <stdlib.h>

#include <initializer_list>

namespace qm {

void ResetInheritedState() {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  ::sigemptyset(&standard.sa_mask);
  ::sigaction(SIGCHLD, &standard, nullptr);
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                           "XDG_RUNTIME_DIR"}) {
    const char* value = ::getenv(name);
    // An empty value also fails the '/' test, so a variable that is set but empty is removed too.
    if (value != nullptr && value[0] != '/') ::unsetenv(name);
  }
}

}  // namespace qm
