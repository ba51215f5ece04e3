/*
 * Runs the import command. It parses the arguments into a Request and checks the output path
 * before the translation is read. It then reads a SWORD module or USFM folder with progress
 * reporting and reports notices and empty verses. If --daily is given it narrows the verses to the
 * daily readings, then splits long verses, checks the code page and passes the result as verse
 * source text to WriteDatabase. Each failing step returns kExitUsage or kExitFailed without
 * writing.
 */
#include "tools/quillmere-db/import_command.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <map>

#include "tools/quillmere-db/commands.h"
#include "tools/quillmere-db/daily_selection.h"
#include "tools/quillmere-db/database_output.h"
#include "tools/quillmere-db/import_checks.h"
#include "tools/quillmere-db/output_checks.h"
#include "tools/quillmere-db/output_name.h"
#include "tools/quillmere-db/progress_line.h"
#include "tools/quillmere-db/sword_import.h"
#include "tools/quillmere-db/usfm_import.h"
#include "tools/quillmere-db/visible_text.h"

namespace {

constexpr const char* kImportHelp =
    "Usage: quillmere-db import sword MODULE OUT [--daily [--skip-missing]] [--progress]\n"
    "       quillmere-db import sword --list\n"
    "       quillmere-db import usfm FOLDER OUT [--daily [--skip-missing]] [--progress]\n"
    "Makes the database OUT from a translation on this machine:\n"
    "  sword  an installed SWORD module (in /usr/share/sword and ~/.sword; the\n"
    "         folder SWORD_PATH names is read instead of /usr/share/sword), read\n"
    "         with the SWORD library; --list shows the installed Bibles\n"
    "  usfm   a folder of USFM files (.usfm or .sfm), one book a file, at most\n"
    "         64 MiB in all\n"
    "Every verse, in canonical order, becomes \"(Book C:V) words\" with the book\n"
    "names of the translation; footnotes, cross references, Strong's numbers,\n"
    "morphology, headings and other markup are left out, and empty verses are\n"
    "skipped. What was left out or dropped is told on standard error.\n"
    "  --daily         only the 366 verses of the shipped year of readings, in its\n"
    "                  order, so that the translation gives a verse for each day;\n"
    "                  a reference the translation lacks is named and nothing is\n"
    "                  written\n"
    "  --skip-missing  with --daily: a reference the translation lacks is left out\n"
    "                  and its day shows the verse of the day before, so that\n"
    "                  every later day keeps its own verse\n"
    "  --progress      a line \"progress N\" on standard output as the reading goes\n"
    "                  on, N the thousandths done (for a program that shows it)\n"
    "Every character must exist in Windows-1252, the code page of the format; a\n"
    "translation with others is refused, with the number of verses affected and\n"
    "the first of those characters named.\n"
    "OUT is a file, FILE.gbd, or a bare NAME without folder or dot, written as\n"
    "NAME.gbd into your own database folder, $XDG_DATA_HOME/quillmere/databases\n"
    "(~/.local/share/quillmere/databases), where the reader finds it; a name\n"
    "the reader cannot take (more than 29 characters, \"/\", \"\\\" or a control\n"
    "character) is refused before the translation is read. OUT is replaced\n"
    "only when the whole database was built, only as a regular file (a folder,\n"
    "a device or a FIFO there is refused) and never over one of the USFM files\n"
    "read.\n";

// Filled by ParseRequest; source and outPath stay empty for --list.
struct Request {
  std::string kind;    // "sword" or "usfm"
  std::string source;  // module or folder
  std::string outPath;
  bool list = false;
  bool daily = false;
  bool skipMissing = false;
  bool progressLines = false;
};

// Options may stand anywhere among the plain arguments, and any other word starting with "--" is
// refused. The plain arguments are kind, source and out, in that order. For example, "usfm web
// out.gbd --daily" is accepted and "usfm web --skip-missing out.gbd" is not.
bool ParseRequest(const std::vector<std::string>& args, Request& request) {
  std::vector<std::string> plain;
  for (const auto& a : args) {
    if (a == "--list") {
      request.list = true;
    } else if (a == "--daily") {
      request.daily = true;
    } else if (a == "--skip-missing") {
      request.skipMissing = true;
    } else if (a == "--progress") {
      request.progressLines = true;
    } else if (a.starts_with("--")) {
      return false;
    } else {
      plain.push_back(a);
    }
  }
  if (plain.empty() || (plain[0] != "sword" && plain[0] != "usfm")) return false;
  request.kind = plain[0];
  // --list is accepted only with sword, with no further plain argument and none of the other
  // options.
  if (request.list)
    return request.kind == "sword" && plain.size() == 1 && !request.daily && !request.skipMissing &&
           !request.progressLines;
  // --skip-missing is only accepted together with --daily.
  if (plain.size() != 3 || (request.skipMissing && !request.daily)) return false;
  request.source = plain[1];
  request.outPath = plain[2];
  return true;
}

int ListBibles(std::ostream& out, std::ostream& err) {
  std::string error;
  const std::vector<SwordBible> bibles = ListSwordBibles(&error);
  // A listing error is reported before the list itself is looked at.
  if (!error.empty()) {
    err << "quillmere-db: " << error << "\n";
    return kExitFailed;
  }
  if (bibles.empty()) {
    err << "quillmere-db: no SWORD Bible module is installed (Debian packages them as sword-text-*)\n";
    return kExitFailed;
  }
  for (const auto& bible : bibles) {
    // One tab-separated line per module: name, language and description.
    out << VisibleText(bible.name) << "\t" << VisibleText(bible.language) << "\t" << VisibleText(bible.description)
        << "\n";
  }
  return kExitOk;
}

// The first few names, then how many more.
std::string JoinNames(const std::vector<std::string>& names) {
  // For example, 25 names give the first 20 followed by " and 5 more".
  constexpr size_t kNamed = 20;
  std::string joined;
  for (size_t i = 0; i < names.size() && i < kNamed; ++i) joined += (i == 0 ? "" : ", ") + names[i];
  if (names.size() > kNamed) joined += " and " + std::to_string(names.size() - kNamed) + " more";
  return joined;
}

bool IsDailyReference(const EmptyVerse& verse) {
  // Compares each empty verse with every daily reference, matching book, chapter and verse
  // exactly.
  return std::ranges::any_of(DailyReferences(), [&verse](const VerseReference& reference) {
    return reference.book == verse.book && reference.chapter == verse.chapter && reference.verse == verse.verse;
  });
}

// The empty verses left out that matter: with --daily only those of the
// days taken. One with a note in its place is quoted; the rest are named
// together.
void ReportEmptyVerses(const std::vector<EmptyVerse>& empty, bool daily, std::ostream& err) {
  std::vector<std::string> named;
  for (const EmptyVerse& verse : empty) {
    // With --daily, empty verses outside the readings are not reported.
    if (daily && !IsDailyReference(verse)) continue;
    if (verse.note.empty()) {
      named.push_back(verse.location);
    } else {
      err << "quillmere-db: warning: " << verse.location << " is empty in the module and was left out; its note says: "
          << verse.note << "\n";
    }
  }
  if (named.empty()) return;
  err << "quillmere-db: warning: " << named.size()
      << (named.size() == 1 ? " empty verse of the module was" : " empty verses of the module were")
      << " left out: " << JoinNames(named) << "\n";
}

std::string VerseSource(const std::vector<ImportedVerse>& verses) {
  std::string source;
  // The reservation is only an estimate of 160 bytes per verse, and the string grows past it as
  // needed.
  source.reserve(verses.size() * 160);
  for (const auto& verse : verses) {
    // Each verse becomes one "location<TAB>words" line, so line N of the source is verses[N-1],
    // which the lineName in RunImport relies on.
    source += verse.location;
    source += '\t';
    source += verse.words;
    source += '\n';
  }
  return source;
}

}  // namespace

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& terminalErr) {
  // Help is looked for before parsing, so --help anywhere among the arguments prints to out with
  // status 0, even alongside wrong arguments.
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") return out << kImportHelp, kExitOk;
  }
  // Messages quote names and text of the translation: a control character
  // in them is shown, not carried out by the terminal.
  VisibleLines visibleLines(terminalErr);
  // err writes through visibleLines, so visibleLines has to outlive err; both last until RunImport
  // returns.
  std::ostream err(&visibleLines);
  Request request;
  if (!ParseRequest(args, request)) {
    err << kImportHelp;
    return kExitUsage;
  }
  if (request.list) return ListBibles(out, err);
  // Checked before the long read of the translation.
  DatabaseOutput output;
  // output.path replaces request.outPath from here on, while name keeps the argument as typed for
  // TellShadowing.
  if (std::string error; !ResolveDatabaseOutput(request.outPath, output, error)) {
    err << "quillmere-db: " << request.outPath << ": " << error << "\n";
    return kExitFailed;
  }
  const std::string name = request.outPath;
  request.outPath = output.path;
  if (const std::string why = WhyNotAnOutput(request.outPath); !why.empty()) {
    err << "quillmere-db: " << request.outPath << ": " << why << "\n";
    return kExitFailed;
  }
  // For USFM, the output may not be one of the files about to be read.
  if (request.kind == "usfm" && IsOneOfTheUsfmFiles(request.outPath, request.source)) {
    err << "quillmere-db: " << request.outPath << ": is one of the USFM files read; the database needs a "
           "name of its own\n";
    return kExitFailed;
  }

  // A line that updates, for a person watching a terminal.
  ProgressLine progress(&terminalErr == &std::cerr && ::isatty(STDERR_FILENO) == 1 ? &terminalErr : nullptr);
  ImportedBible bible;
  std::string error;
  // With --progress, the callback comes from ProgressLines, which is given out and the terminal
  // line's callback; otherwise the terminal line's callback is used alone.
  const ImportProgress told = request.progressLines ? ProgressLines(out, progress.Callback()) : progress.Callback();
  const bool read = request.kind == "sword" ? ImportSwordBible(request.source, told, bible, error)
                                            : ImportUsfmFolder(request.source, told, bible, error);
  // The progress line is cleared before any message is written.
  progress.Clear();
  const std::string sourceName = request.kind == "sword" ? "SWORD module " + request.source : request.source;
  // Notices and empty verses are reported even when the read failed, ahead of its error.
  for (const auto& notice : bible.notices) err << "quillmere-db: warning: " << notice << "\n";
  ReportEmptyVerses(bible.emptyVerses, request.daily, err);
  if (!read) {
    err << "quillmere-db: " << error << "\n";
    return kExitFailed;
  }

  std::vector<ImportedVerse> verses = std::move(bible.verses);
  if (request.daily) {
    // For example, with 3 references missing and --skip-missing set, their days take the verse
    // before. Without the option, or when no reference was found at all, nothing is written.
    DailySelection selection = SelectDailyVerses(verses, DailyReferences());
    if (!selection.missing.empty()) {
      const std::string named = std::to_string(selection.missing.size()) + " of the " +
                                std::to_string(DailyReferences().size()) + " daily references: " +
                                JoinReferences(selection.missing);
      if (!request.skipMissing || selection.verses.empty()) {
        err << "quillmere-db: " << sourceName << " lacks " << named
            << "; nothing was written (--skip-missing gives their days the verse of the day before)\n";
        return kExitFailed;
      }
      err << "quillmere-db: warning: " << sourceName << " lacks " << named
          << "; their days show the verse of the day before\n";
    }
    verses = std::move(selection.verses);
  }
  // Splitting and the code page check come after the daily selection, so only the verses to be
  // stored are split and checked.
  if (!SplitLongVerses(verses, err) || !FitsCodePage(verses, sourceName, err)) return kExitFailed;
  // The source has one line for each verse: its messages name the verse.
  const SourceLineName lineName = [&verses](size_t line) {
    return line >= 1 && line <= verses.size() ? VerseWhere(verses[line - 1]) : PlainLineName(line);
  };
  const int status = WriteDatabase(VerseSource(verses), sourceName, request.outPath, out, err, lineName);
  // The name as typed is passed to TellShadowing only after a successful write into the user's
  // database folder.
  if (status == kExitOk && output.usersFolder) TellShadowing(name, out);
  return status;
}
