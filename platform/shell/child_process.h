// A program run as a child whose output the caller reads as it comes: its
// standard output line by line, its standard error whole. Meant for a
// worker thread; Stop may be called from any other thread and ends the
// child at once.
#pragma once

#include <functional>
#include <string>
#include <vector>


namespace qm {

class ChildProcess {
 public:
  ChildProcess();
  // A child still running is killed and reaped.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Runs `argv[0]` (a path) with the arguments and the program's
  // environment, and reads until the child has closed both outputs: each
  // line of its standard output (without the line end) goes to `line` as
  // it comes. Then reaps it. Returns the wait status, or -1 when it could
  // not start (`error` then says why, in the system's words).
  int Run(const std::vector<std::string>& argv, const std::function<void(const std::string&)>& line,
          std::string& errorOutput, std::string& error);

  // Ends the child (SIGKILL to its process group) if it runs or is about to
  // start; Run then returns soon. Safe from any thread, also before Run.
  void Stop();
  bool Stopped() const;

 private:
  int stopRead_ = -1;   // polled by Run beside the child's outputs
  int stopWrite_ = -1;  // a byte written here is the stop
};

// The wait status as a person reads it: "exit status 2", "ended by signal 9".
std::string DescribeWaitStatus(int status);

}  // namespace qm
