/*
 * Runs the importer as a child process on a worker thread and reports to a window by posted
 * messages. Start launches the thread, which passes each output line through a callback: lines
 * starting "progress " become progress messages, and the rest are kept. When the child ends, the
 * thread stores the Result and posts the ended message. The window then calls TakeResult, which
 * joins the thread and hands the Result over. ImporterWords shapes the collected standard error
 * for a message box.
 */
#include "dialogs/importer_run.h"

#include <sys/wait.h>

#include <charconv>

#include "platform/shell/child_process.h"

namespace {

constexpr std::string_view kProgressPrefix = "progress ";
constexpr std::string_view kProgramPrefix = "quillmere-db: ";
constexpr std::string_view kWarningPrefix = "warning: ";
// About what a message box shows on this screen without running off it.
constexpr size_t kMostBytes = 360;

// `text` cut to at most `most` bytes, at the start of a UTF-8 character.
std::string_view CutAt(std::string_view text, size_t most) {
  if (text.size() <= most) return text;
  while (most > 0 && (static_cast<unsigned char>(text[most]) & 0xC0) == 0x80) --most;
  return text.substr(0, most);
}

}  // namespace

BOOL CImporterRun::Result::Succeeded() const {
  // -1 means no wait status was ever set; only a normal exit with code 0 counts, so a signal or a
  // stop gives FALSE.
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

CImporterRun::CImporterRun(HWND window, UINT progressMessage, UINT endedMessage)
    : m_hWnd(window), m_progressMessage(progressMessage), m_endedMessage(endedMessage) {}

CImporterRun::~CImporterRun() {
  Stop();
  if (m_thread.joinable()) m_thread.join();
}

BOOL CImporterRun::Start(const CString& importer, const std::vector<std::string>& args) {
  // A thread still joinable means the last run has not been taken yet, and a joinable std::thread
  // must not be assigned over.
  if (IsRunning()) return FALSE;
  m_child = std::make_unique<qm::ChildProcess>();
  m_result = Result();
  std::vector<std::string> argv{importer.ToUtf8()};
  argv.insert(argv.end(), args.begin(), args.end());
  m_thread = std::thread([this, argv = std::move(argv)] {
    Result result;
    auto line = [this, &result](const std::string& text) {
      if (!text.starts_with(kProgressPrefix)) {
        result.lines.push_back(text);
        return;
      }
      int thousandths = 0;
      const char* first = text.data() + kProgressPrefix.size();
      // A progress line whose number does not parse is dropped, neither posted nor kept; "progress
      // 250" posts wParam 250.
      if (std::from_chars(first, text.data() + text.size(), thousandths).ec == std::errc())
        ::PostMessage(m_hWnd, m_progressMessage, static_cast<WPARAM>(thousandths), 0);
    };
    result.status = m_child->Run(argv, line, result.errorOutput, result.startError);
    result.stopped = m_child->Stopped();
    // The result is stored before the ended message is posted, and the window reads it only after
    // TakeResult has joined the thread.
    m_result = std::move(result);
    ::PostMessage(m_hWnd, m_endedMessage, 0, 0);
  });
  return TRUE;
}

void CImporterRun::Stop() {
  if (m_child) m_child->Stop();
}

CImporterRun::Result CImporterRun::TakeResult() {
  if (m_thread.joinable()) m_thread.join();
  m_child.reset();
  return std::move(m_result);
}

CString ImporterWords(const std::string& errorOutput, int maxLines) {
  // Its lines without the program's name, what went wrong before the
  // warnings that came on the way.
  std::vector<std::string_view> failures, warnings;
  size_t start = 0;
  // Splits on '\n'; a trailing newline gives no empty last line, because start then equals the
  // size.
  while (start < errorOutput.size()) {
    size_t end = errorOutput.find('\n', start);
    if (end == std::string::npos) end = errorOutput.size();
    std::string_view line(errorOutput.data() + start, end - start);
    start = end + 1;
    if (line.starts_with(kProgramPrefix)) line.remove_prefix(kProgramPrefix.size());
    if (line.empty()) continue;
    (line.starts_with(kWarningPrefix) ? warnings : failures).push_back(line);
  }
  // Failures keep their order and come first, with warnings after them.
  failures.insert(failures.end(), warnings.begin(), warnings.end());

  std::string words;
  int lines = 0;
  for (std::string_view line : failures) {
    // Stops with "\n..." once maxLines lines are in, or when less than one byte of the budget is
    // left for the next line.
    if (lines == maxLines || words.size() + 1 >= kMostBytes) {
      words += "\n...";
      break;
    }
    if (lines > 0) words += '\n';
    // Each line gets only the bytes left of kMostBytes: after 300 bytes and the '\n' (301 in all),
    // a 100-byte line keeps at most 59 bytes and ends the text with "...".
    const std::string_view kept = CutAt(line, kMostBytes - words.size());
    words += kept;
    ++lines;
    if (kept.size() < line.size()) {
      words += "...";
      break;
    }
  }
  return CString::FromUtf8(words);
}
