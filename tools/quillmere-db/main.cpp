/*
 * Resets inherited process state, then hands the remaining arguments and the standard streams to
 * RunQuillmereDb.
 */
#include <iostream>
#include <string>
#include <vector>

#include "platform/base/inherited_state.h"
#include "tools/quillmere-db/commands.h"

int main(int argc, char** argv) {
  qm::ResetInheritedState();
  std::ios::sync_with_stdio(false);
  return RunQuillmereDb(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
