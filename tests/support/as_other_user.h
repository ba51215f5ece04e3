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
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no child process";
  if (child == 0) {
    ::close(fds[0]);
    std::string answer;
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
                             ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)) {
      answer = "could not become user 65534";
    } else {
      answer = check();
    }
    WriteAnswer(fds[1], answer);
    ::_exit(0);
  }
  ::close(fds[1]);
  return ReadAnswer(fds[0], child);
}

}  // namespace qmtest
