// The importer (quillmere-db, beside the program) run beside the window:
// a thread starts it as a child and tells the window by posted messages
// how far it has come and that it has ended. The reader so never loads the
// SWORD library, and a stop ends the child at once, wherever it is.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/afx.h"

namespace qm {
class ChildProcess;
}

class CImporterRun {
 public:
  // How it ended, read once the ended message came (TakeResult).
  struct Result {
    int status = -1;          // the wait status; -1 when it did not start
    bool stopped = false;     // Stop was asked before it ended
    std::string startError;   // why it did not start
    std::vector<std::string> lines;  // its output, "progress" lines left out
    std::string errorOutput;  // what it said on standard error
    BOOL Succeeded() const;
  };

  // `progressMessage` comes with wParam the thousandths done (0 to 1000);
  // `endedMessage` once, last.
  CImporterRun(HWND window, UINT progressMessage, UINT endedMessage);
  // A run under way is stopped and its thread waited for.
  ~CImporterRun();
  CImporterRun(const CImporterRun&) = delete;
  CImporterRun& operator=(const CImporterRun&) = delete;

  // Runs `importer` with `args`. FALSE while a run is under way.
  BOOL Start(const CString& importer, const std::vector<std::string>& args);
  // Ends the run under way; its ended message still comes.
  void Stop();
  // From Start until TakeResult.
  BOOL IsRunning() const { return m_thread.joinable(); }
  // After the ended message: waits for the thread (it has finished) and
  // hands over the result.
  Result TakeResult();

 private:
  HWND m_hWnd;
  UINT m_progressMessage;
  UINT m_endedMessage;
  std::unique_ptr<qm::ChildProcess> m_child;
  std::thread m_thread;
  Result m_result;  // written by the thread, read after it is joined
};

// What the importer said on standard error as a person reads it in a box
// on this screen: its own words without the program's name before each
// line, what failed first and the warnings after it, at most `maxLines` lines and a few hundred bytes (the rest cut,
// with "...").
CString ImporterWords(const std::string& errorOutput, int maxLines = 8);
