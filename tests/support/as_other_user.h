// A check run in a forked child that has become the unprivileged user
// 65534 ("nobody"), with no supplementary groups: what that user may and
// may not do to files and folders, whoever runs the tests. Needs root to
// change users; elsewhere the check runs as the user the tests run as.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "tests/support/child_answer.h"

namespace qmtest {

inline constexpr uid_t kOtherUser = 65534;

// Runs check() in the child as user 65534 and gives what it returned:
// empty when all was as expected, else what was not.
inline std::string AsOtherUser(const std::function<std::string()>& check) {
  return AnswerFromChild([&]() -> std::string {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
                             ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)) {
      return "could not become user 65534";
    }
    return check();
  });
}

}  // namespace qmtest
