/*
 * Runs the quillmere-db command line. RunQuillmereDb takes the arguments after the program name,
 * answers a request for help, and stops when the code-page check reports a refusal. Otherwise it
 * passes the remaining arguments to build, dump, check, search, list or import. Every command
 * returns an exit status, writes its results to out and its complaints to err. build vets the
 * output name before it reads the source. dump and check stream a database through GbdExpansion
 * and let its text go, while search opens it whole through CBibleDB. Every failure to use a
 * database is worded by Describe.
 */
#include "tools/quillmere-db/commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "db/bible_db.h"
#include "db/gbd_expansion.h"
#include "db/lzw_stream_end.h"
#include "db/verse_search.h"
#include "db/verse_text.h"
#include "platform/base/codepage.h"
#include "platform/base/large_block.h"
#include "platform/files/file.h"
#include "tools/quillmere-db/ansi_to_utf8.h"
#include "tools/quillmere-db/database_output.h"
#include "tools/quillmere-db/import_command.h"
#include "tools/quillmere-db/list_command.h"
#include "tools/quillmere-db/output_checks.h"
#include "tools/quillmere-db/output_name.h"
#include "tools/quillmere-db/replace_file.h"
#include "tools/quillmere-db/source_file.h"

namespace {

// This is printed on out with kExitOk when help is asked for, and on err with kExitUsage when the
// command line is wrong.
constexpr const char* kOverview =
    "Usage: quillmere-db COMMAND ARGUMENTS\n"
    "Builds and inspects Quillmere verse databases (.gbd files).\n"
    "\n"
    "Commands:\n"
    "  build SOURCE OUT              make a database from a text file\n"
    "  dump FILE.gbd                 print every verse: index, tab, text\n"
    "  check FILE.gbd                exit status 0 only for a sound database\n"
    "  search FILE.gbd PHRASE [--match-case]\n"
    "                                print the verses whose words hold PHRASE\n"
    "  import sword MODULE OUT       make a database from an installed SWORD module\n"
    "  import usfm FOLDER OUT        make a database from a folder of USFM files\n"
    "  list                          list the databases the reader shows\n"
    "\n"
    "OUT is a file (FILE.gbd) or a bare NAME, without folder or dot, which\n"
    "is written into your own database folder as NAME.gbd.\n"
    "'quillmere-db COMMAND --help' tells more about a command.\n";

constexpr const char* kBuildHelp =
    "Usage: quillmere-db build SOURCE OUT\n"
    "Makes the database OUT from SOURCE, a UTF-8 text file with one verse\n"
    "a line: the location, a tab, then the words, for example\n"
    "  Genesis 1:1<TAB>In the beginning, God created the heavens and the earth.\n"
    "Verse 0 is the first line; empty lines are skipped and count for nothing\n"
    "(in a database of days, verse d is day d's). Each verse is stored\n"
    "as \"(location) words\" in the code page Windows-1252. Every line that\n"
    "cannot be stored is named: a character outside the code page, a control\n"
    "character (escape, bell, carriage return, ...), a verse longer than 4095\n"
    "bytes as stored. Verses so repetitive that they compress more than three\n"
    "to one are refused, naming the lines that repeat. A tab inside the words\n"
    "is stored as a space, with a warning, as are an empty location or empty\n"
    "words. A source may hold at most 64 MiB.\n"
    "OUT is a file, FILE.gbd, or a bare NAME without folder or dot, written\n"
    "as NAME.gbd into your own database folder, $XDG_DATA_HOME/quillmere/\n"
    "databases (~/.local/share/quillmere/databases), made as needed; the\n"
    "reader lists it beside the installed ones, and yours is shown where a\n"
    "name is in both. A name the reader cannot take (more than 29 characters,\n"
    "\"/\", \"\\\" or a control character) is refused before anything is read.\n"
    "OUT is written whole or not at all, never over SOURCE, and only as a\n"
    "regular file: a folder, a device or a FIFO there is refused.\n";

constexpr const char* kDumpHelp =
    "Usage: quillmere-db dump FILE.gbd\n"
    "Prints every verse of FILE.gbd, one a line: its index (from 0), a tab,\n"
    "and its stored text \"(location) words\" as UTF-8. A control character\n"
    "in a verse is printed as its visible sign (\"\xE2\x90\x9B\" for escape).\n"
    "The verses are printed as the file is read; when it proves not to be a\n"
    "sound database, the verses before the fault stay printed, the reason\n"
    "follows on standard error and the exit status is 1.\n";

constexpr const char* kCheckHelp =
    "Usage: quillmere-db check FILE.gbd...\n"
    "Reads each database whole and checks it against every rule of the\n"
    "format. Prints the verse count of a sound file, or that it is not a\n"
    "Quillmere database and which rule it breaks; the exit status is 0 only\n"
    "when every file is sound. A file the reader opens is sound; bytes after\n"
    "the end of its compressed body, or a body without its end code, are\n"
    "reported as warnings.\n";

constexpr const char* kSearchHelp =
    "Usage: quillmere-db search FILE.gbd PHRASE [--match-case]\n"
    "Prints, as dump does, every verse whose words (the text after the\n"
    "location) hold PHRASE as one run of characters: spaces count, there are\n"
    "no wildcards and no word boundaries. Letter case is ignored unless\n"
    "--match-case is given. A straight ' or \" matches the typographic\n"
    "\u2018 \u2019 or \u201c \u201d as well, and the other way round. Prints\n"
    "\"NOT FOUND!\" and exits with status 1 when no verse matches.\n";

// The flag counts anywhere in the arguments. For example, "build a --help b" prints the help and
// ignores the other arguments.
bool WantsHelp(const std::vector<std::string>& args) {
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

// It returns kExitUsage so that a caller can write return Usage(...) in one line.
int Usage(std::ostream& err, const char* help) {
  err << help;
  return kExitUsage;
}

// A path as the user gave it, whatever its bytes.
CString WidePath(const std::string& path) { return CString(qm::NativeToWide(path)); }

// Why a file cannot be opened for reading, in the system's words.
std::string SystemReason(const std::string& path) {
  // The file is opened again only to learn why it failed, and errno is read before any other call
  // can change it. On Linux an open for reading succeeds on a folder, which is why a folder is
  // recognised afterwards by fstat. For a file that opens, the reason is empty and Describe adds
  // nothing.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  struct stat st;
  const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  ::close(fd);
  return folder ? "it is a folder" : "";
}

// Why a database cannot be used, with the system's reason where it has one.
// A file read whole that breaks a rule of the format is not a database (or
// no longer one): that comes first, then the rule.
std::string Describe(GbdError error, const std::string& path) {
  std::string text = DescribeGbdError(error);
  // Only open and read failures get the system's words. For example, a missing file yields the
  // kCannotOpen text followed by ": No such file or directory".
  if (error == GbdError::kCannotOpen || error == GbdError::kCannotRead) {
    const std::string reason = SystemReason(path);
    if (!reason.empty()) text += ": " + reason;
    return text;
  }
  // Running out of memory is not a fault of the file, so it gets no "not a Quillmere database"
  // prefix; every other error does.
  if (error == GbdError::kOutOfMemory) return text;
  return "not a Quillmere database: " + text;
}

bool OpenDatabase(const std::string& path, CBibleDB& db, std::ostream& err) {
  // CBibleDB::Open only reports success or failure, so LoadGbdFile reads the file a second time to
  // learn the GbdError. If that second read finds no error, kCannotRead is reported so the user
  // still gets a reason.
  if (db.Open(WidePath(path))) return true;
  ExpandedGbd probe;  // read again only to say why
  GbdError error = LoadGbdFile(WidePath(path), probe);
  err << "quillmere-db: " << path << ": "
      << Describe(error == GbdError::kNone ? GbdError::kCannotRead : error, path) << "\n";
  return false;
}


void AppendVerseLine(const AnsiToUtf8& toUtf8, int index, std::string_view text, std::string& out) {
  // Sixteen bytes hold any int ("-2147483648" is 11 characters) plus the tab, so to_chars cannot
  // run out of room. For example, index 42 gives "42", a tab, the verse as UTF-8 and a newline.
  char number[16];
  char* end = std::to_chars(number, number + sizeof number, index).ptr;
  *end++ = '\t';
  out.append(number, static_cast<size_t>(end - number));
  toUtf8.Append(text, out);
  out += '\n';
}

// The order matters. The name is resolved and vetted before the source is read, so a bad OUT fails
// without reading up to 64 MiB. The source is then read, and only after that can it be compared
// with the output.
int Build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The comma operator writes the help and then returns kExitOk.
  if (WantsHelp(args)) return out << kBuildHelp, kExitOk;
  if (args.size() != 2) return Usage(err, kBuildHelp);
  const std::string& sourcePath = args[0];
  DatabaseOutput output;
  std::string error;
  if (!ResolveDatabaseOutput(args[1], output, error)) {
    err << "quillmere-db: " << args[1] << ": " << error << "\n";
    return kExitFailed;
  }
  const std::string& outPath = output.path;
  const std::string about = "quillmere-db: " + sourcePath + ": ";
  if (const std::string why = WhyNotAnOutput(outPath); !why.empty()) {
    err << "quillmere-db: " << outPath << ": " << why << "\n";
    return kExitFailed;
  }
  SourceFile source;
  if (!ReadSourceFile(sourcePath, source, error)) {
    err << about << error << "\n";
    return kExitFailed;
  }
  // Checked before anything is written: the output would replace the text
  // it is made from.
  if (IsSameFile(outPath, source.device, source.inode)) {
    err << "quillmere-db: " << outPath << ": is the source itself; the database needs a name "
           "of its own\n";
    return kExitFailed;
  }
  // TellShadowing runs only after a successful write, and only for a database placed in the user's
  // own folder. It is given the name exactly as typed.
  const int status = WriteDatabase(source.bytes, sourcePath, outPath, out, err);
  if (status == kExitOk && output.usersFolder) TellShadowing(args[1], out);
  return status;
}

int Dump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (WantsHelp(args)) return out << kDumpHelp, kExitOk;
  if (args.size() != 1) return Usage(err, kDumpHelp);
  // Each verse is written as soon as it is expanded, and the text behind
  // goes: the dump touches little more memory than the verse table.
  GbdExpansion db;
  // Open's error is kept and the verse loop runs only while it is kNone. LetTextGo is called
  // either way.
  GbdError error = db.Open(WidePath(args[0]));
  db.LetTextGo();
  const AnsiToUtf8 toUtf8;
  // Written a small piece at a time: the piece stays in the cache and its
  // memory is taken once.
  constexpr size_t kPiece = 64 * 1024;
  std::string text;
  // The reserve covers 64 KiB plus one more line: three UTF-8 bytes for each stored byte of the
  // longest verse, plus 32 for the index, tab and newline. Text is written out as soon as it
  // reaches kPiece, so this string never has to grow.
  text.reserve(kPiece + 3 * kMaxVerseLength + 32);  // and one line of the longest verse
  for (DWORD i = 0; error == GbdError::kNone && i < db.verseCount(); ++i) {
    std::string_view bytes;
    error = db.Verse(i, bytes);
    if (error != GbdError::kNone) break;
    AppendVerseLine(toUtf8, static_cast<int>(i), bytes, text);
    if (text.size() >= kPiece) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      text.clear();
    }
  }
  // Finish runs only after every verse has been read without error. Any fault it finds is reported
  // after the verses already printed.
  if (error == GbdError::kNone) error = db.Finish();
  // The verses before a fault in the file are printed, then why it stops.
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (error != GbdError::kNone) {
    out.flush();
    err << "quillmere-db: " << args[0] << ": " << Describe(error, args[0]) << "\n";
    return kExitFailed;
  }
  // A failed flush, such as a full disk or a closed pipe, turns a complete dump into kExitFailed.
  return out.flush() ? kExitOk : kExitFailed;
}

// What follows the end of a sound file's compressed body, if anything:
// the reader ignores it, but a sound file has nothing there.
std::string AfterTheBody(const std::string& path) {
  // Read in one piece into memory that huge pages may back: a whole Bible
  // is some megabytes, and byte by byte, into fresh pages, took ten times
  // as long as checking it.
  CFile file;
  // Any failure to read here returns an empty string, which means no warning: Check has already
  // found this file sound. A file longer than UINT_MAX is skipped because CFile::Read takes a UINT
  // count.
  if (!file.Open(WidePath(path), CFile::modeRead | CFile::shareDenyNone)) return {};
  const ULONGLONG length = file.GetLength();
  if (length < kGbdHeaderSize || length > UINT_MAX) return {};
  const size_t size = static_cast<size_t>(length);
  HeapBlock<char[]> block(static_cast<char*>(qm::AllocateLargeBlock(size)));
  if (!block || file.Read(block.get(), static_cast<UINT>(size)) != size) return {};
  const std::string_view bytes(block.get(), size);
  const auto* body = reinterpret_cast<const BYTE*>(bytes.data()) + kGbdHeaderSize;
  const size_t bodySize = bytes.size() - kGbdHeaderSize;
  // The search starts after the fixed header. end.length is the number of body bytes the
  // compressed stream uses.
  const LzwStreamEnd end = FindLzwStreamEnd(body, bodySize);
  if (!end.hasEndCode) return "the compressed body has no end code; the file may have been cut short";
  // Example: a 1000-byte body whose stream ends after 996 bytes gives "4 bytes follow the end of
  // the compressed body". That is followed by ", all zero" or by the first bytes in hex.
  const size_t extra = bodySize - end.length;
  if (extra == 0) return {};
  std::string_view after(bytes.data() + kGbdHeaderSize + end.length, extra);
  std::string text = std::to_string(extra) + (extra == 1 ? " byte follows" : " bytes follow") +
                     " the end of the compressed body";
  if (after.find_first_not_of('\0') == std::string_view::npos) return text + ", all zero";
  text += ", starting";
  // Four bytes hold a space, two hex digits and the terminating NUL. At most the first 16 extra
  // bytes are shown, and " ..." marks any beyond them.
  char hex[4];
  for (size_t i = 0; i < after.size() && i < 16; ++i) {
    std::snprintf(hex, sizeof hex, " %02x", static_cast<unsigned char>(after[i]));
    text += hex;
  }
  return text + (after.size() > 16 ? " ..." : "");
}

// Each file is judged on its own. A failure sets the status but the remaining files are still
// checked, and warnings never change the status.
int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (WantsHelp(args)) return out << kCheckHelp, kExitOk;
  if (args.empty()) return Usage(err, kCheckHelp);
  int status = kExitOk;
  for (const auto& path : args) {
    // Every rule checked as the reader's open checks them; the text need
    // not be kept.
    GbdExpansion file;
    // The steps are the same as dump's, without reading the verses. Finish runs only when Open
    // succeeded.
    GbdError error = file.Open(WidePath(path));
    file.LetTextGo();
    if (error == GbdError::kNone) error = file.Finish();
    if (error == GbdError::kNone) {
      out << path << ": sound, " << Verses(file.verseCount()) << "\n";
      const std::string warning = AfterTheBody(path);
      if (!warning.empty()) err << path << ": warning: " << warning << "\n";
    } else {
      err << path << ": " << Describe(error, path) << "\n";
      status = kExitFailed;
    }
  }
  return status;
}

int Search(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (WantsHelp(args)) return out << kSearchHelp, kExitOk;
  std::vector<std::string> plain;
  BOOL matchCase = FALSE;
  // --match-case may appear anywhere and any number of times. The other arguments must be exactly
  // the database and then the phrase.
  for (const auto& a : args) {
    if (a == "--match-case") {
      matchCase = TRUE;
    } else {
      plain.push_back(a);
    }
  }
  if (plain.size() != 2) return Usage(err, kSearchHelp);
  // An empty phrase is refused with the usage status before the database is opened.
  if (plain[1].empty()) {
    err << "quillmere-db: the phrase is empty\n";
    return kExitUsage;
  }
  CBibleDB db;
  if (!OpenDatabase(plain[0], db, err)) return kExitFailed;
  const VerseSearch search(db);
  const AnsiToUtf8 toUtf8;
  std::string hits;
  // The phrase is converted from UTF-8. Every verse index Find returns is printed as dump prints
  // it, and all hits are gathered before anything is written.
  for (int i : search.Find(CString::FromUtf8(plain[1]), matchCase)) {
    AppendVerseLine(toUtf8, i, db.GetVerseBytes(i), hits);
  }
  if (hits.empty()) {
    // Nothing is printed on err when there are no hits; the message goes to out, with status
    // kExitFailed.
    out << "NOT FOUND!\n";
    return kExitFailed;
  }
  out << hits;
  return kExitOk;
}

}  // namespace

int RunQuillmereDb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // With no arguments at all, the overview goes to err with the usage status.
  if (args.empty()) return Usage(err, kOverview);
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // Help is answered before the code-page check, so it still works where that check refuses.
  if (command == "--help" || command == "-h" || command == "help") return out << kOverview, kExitOk;
  // The reader refuses such a code page; a database made or read in another
  // than the one asked for would be nonsense.
  if (const std::string refusal = qm::CodePageRefusal(); !refusal.empty()) {
    err << "quillmere-db: " << refusal << "\n";
    return kExitUsage;
  }
  // Each command receives only the arguments after its own name.
  if (command == "build") return Build(rest, out, err);
  if (command == "dump") return Dump(rest, out, err);
  if (command == "check") return Check(rest, out, err);
  if (command == "search") return Search(rest, out, err);
  if (command == "list") return RunList(rest, out, err);
  if (command == "import") return RunImport(rest, out, err);
  // An unknown command gets its own message and then the overview, both on err, with kExitUsage.
  err << "quillmere-db: unknown command \"" << command << "\"\n";
  return Usage(err, kOverview);
}
