/*
 * Turns verse source text into a database file. The source is parsed and its warnings and errors
 * are reported, then the bytes are built in memory and written by replacing the output file, and a
 * one-line summary is printed. Each failing stage returns kExitFailed before the next one runs, so
 * the file is written only when parsing and building both succeed. Report and Verses format the
 * messages.
 */
#include "tools/quillmere-db/database_output.h"

#include <filesystem>
#include <vector>

#include "db/catalogue.h"
#include "db/gbd_writer.h"
#include "platform/base/codepage.h"
#include "tools/quillmere-db/commands.h"
#include "tools/quillmere-db/repetition.h"
#include "tools/quillmere-db/replace_file.h"

namespace {

// Says each remark kept, then how many there were in all when some were
// left out.
void Report(std::ostream& err, const std::string& prefix, const SourceLineName& lineName,
            const std::vector<SourceRemark>& kept, size_t count, const char* more) {
  // Each kept remark is named through lineName, which lets a caller map source lines to the verses
  // they came from.
  for (const SourceRemark& r : kept) err << prefix << lineName(r.line) << ": " << r.what << "\n";
  // count can exceed the remarks kept. For example, a count of 12 with 10 kept prints "and 2 more
  // ... (12 in all)".
  if (count > kept.size()) {
    err << prefix << "and " << count - kept.size() << " more " << more << " (" << count
        << " in all)\n";
  }
}

}  // namespace

std::string Verses(size_t count) { return std::to_string(count) + (count == 1 ? " verse" : " verses"); }

int WriteDatabase(std::string_view source, const std::string& sourceName, const std::string& outPath,
                  std::ostream& out, std::ostream& err, const SourceLineName& lineName) {
  const std::string about = "quillmere-db: " + sourceName + ": ";
  const ParsedSource parsed = ReadVerseSource(source);
  Report(err, about + "warning: ", lineName, parsed.warnings, parsed.warningLines, "lines with warnings");
  if (!parsed.ok()) {
    Report(err, about, lineName, parsed.errors, parsed.errorLines, "lines that cannot be stored");
    if (parsed.unfitCharacters > 1) {
      err << about << parsed.unfitCharacters
          << " characters in all have no place in the code page (Windows-1252)\n";
    }
    // When parsing failed but no line was an error, the message given is that the source holds no
    // verse.
    if (parsed.errorLines == 0) err << about << "the source holds no verse\n";
    return kExitFailed;
  }
  std::vector<BYTE> file;
  const GbdBuildError built = BuildGbdFile(parsed.texts, file);
  if (built != GbdBuildError::kNone) {
    err << about << DescribeGbdBuildError(built, parsed.texts) << "\n";
    // Only a build refused as too repetitive looks for the lines to blame; other build errors stop
    // at their description.
    if (built == GbdBuildError::kTooRepetitive) {
      const RepetitiveLines lines = FindRepetitiveLines(parsed, lineName);
      Report(err, about, lineName, lines.named, lines.count, "repetitive lines");
      if (lines.count == 0) {
        err << about << "no line stands out: the verses repeat one another throughout\n";
      }
    }
    return kExitFailed;
  }
  std::string error;
  // Writing starts only after the whole file was built in memory.
  if (!ReplaceFile(outPath, file.data(), file.size(), error)) {
    err << "quillmere-db: " << outPath << ": " << error << "\n";
    return kExitFailed;
  }
  // The name check comes after writing and only warns, so a file the reader will not list is still
  // kept.
  const std::filesystem::path target(outPath);
  const CString name(qm::NativeToWide(target.stem().string()));
  if (target.extension() != ".gbd" || !IsValidDatabaseName(name)) {
    err << "quillmere-db: warning: the reader lists only files named NAME.gbd, where NAME has "
           "1 to 29 characters and no control character\n";
  }
  out << outPath << ": " << Verses(parsed.texts.size()) << ", " << file.size() << " bytes\n";
  return kExitOk;
}
