// A child whose output is read as it comes: its lines and its standard
// error, a program that cannot start, and a stop from another thread that
// ends it (and what it started) at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/shell/child_process.h"

namespace {

struct Outcome {
  int status = -1;
  std::vector<std::string> lines;
  std::string errorOutput, error;
};

Outcome RunShell(const std::string& script) {
  qm::ChildProcess child;
  Outcome o;
  o.status = child.Run({"/bin/sh", "-c", script}, [&o](const std::string& l) { o.lines.push_back(l); },
                       o.errorOutput, o.error);
  return o;
}

TEST(ChildProcess, ReadsTheLinesAndTheErrorsAndTellsHowItEnded) {
  struct Case {
    const char* script;
    std::vector<std::string> lines;
    std::string errorOutput;
    int exitStatus;
  };
  const Case cases[] = {
      {"printf 'progress 1\\nprogress 2\\n'; echo oops >&2; exit 3", {"progress 1", "progress 2"}, "oops\n", 3},
      {"printf 'a'; sleep 0.05; printf 'b\\nlast without end'", {"ab", "last without end"}, "", 0},
      {"exec >&-; echo only errors >&2", {}, "only errors\n", 0},
  };
  for (const Case& c : cases) {
    const Outcome o = RunShell(c.script);
    ASSERT_TRUE(WIFEXITED(o.status)) << c.script;
    EXPECT_EQ(WEXITSTATUS(o.status), c.exitStatus) << c.script;
    EXPECT_EQ(o.lines, c.lines) << c.script;
    EXPECT_EQ(o.errorOutput, c.errorOutput) << c.script;
  }
}

TEST(ChildProcess, AProgramThatCannotStartIsToldInTheSystemsWords) {
  qm::ChildProcess child;
  std::string errorOutput, error;
  EXPECT_EQ(child.Run({"/nonexistent/importer", "x"}, [](const std::string&) {}, errorOutput, error), -1);
  EXPECT_EQ(error, "No such file or directory");
}

// The child and a grandchild it started are ended by a stop from another
// thread while it is silent; a stop before the run starts nothing.
TEST(ChildProcess, AStopFromAnotherThreadEndsTheChildAndWhatItStarted) {
  qm::ChildProcess child;
  std::mutex mutex;
  std::condition_variable started;
  std::string grandchild;
  Outcome o;
  std::thread runner([&] {
    o.status = child.Run({"/bin/sh", "-c", "sleep 300 & echo $!; wait"},
                         [&](const std::string& line) {
                           std::lock_guard lock(mutex);
                           grandchild = line;
                           started.notify_all();
                         },
                         o.errorOutput, o.error);
  });
  {
    std::unique_lock lock(mutex);
    started.wait(lock, [&] { return !grandchild.empty(); });
  }
  EXPECT_FALSE(child.Stopped());
  child.Stop();
  runner.join();
  EXPECT_TRUE(child.Stopped());
  ASSERT_TRUE(WIFSIGNALED(o.status));
  EXPECT_EQ(WTERMSIG(o.status), SIGKILL);
  // The grandchild got the signal too: it ends (a pidfd turns readable
  // then), or is gone already. The limit only keeps a failure from hanging.
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, std::stoi(grandchild), 0));
  if (pidfd >= 0) {
    pollfd p{pidfd, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 60000), 1) << "the grandchild still runs";
    ::close(pidfd);
  } else {
    EXPECT_EQ(errno, ESRCH);
  }

  std::string errorOutput, error;
  EXPECT_EQ(child.Run({"/bin/true"}, [](const std::string&) {}, errorOutput, error), -1);
  EXPECT_EQ(qm::DescribeWaitStatus(o.status), "ended by signal 9");
}

}  // namespace
