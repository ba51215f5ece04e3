#include "tools/quillmere-db/database_output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "db/catalogue.h"
#include "db/gbd_writer.h"
#include "tools/quillmere-db/commands.h"
#include "tools/quillmere-db/verse_source.h"

int WriteDatabase(std::string_view source, const std::string& sourceName, const std::string& outPath,
                  std::ostream& out, std::ostream& err) {
  std::vector<std::string> texts;
  std::string error;
  if (!ParseVerseSource(source, texts, error)) {
    err << "quillmere-db: " << sourceName << ": " << error << "\n";
    return kExitFailed;
  }
  std::vector<BYTE> file;
  if (!BuildGbd(texts, file, error)) {
    err << "quillmere-db: " << sourceName << ": " << error << "\n";
    return kExitFailed;
  }
  // Written beside the target, then renamed over it: never half a database.
  const std::string temporary = outPath + ".part";
  {
    std::ofstream written(temporary, std::ios::binary | std::ios::trunc);
    written.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!written.flush()) {
      std::remove(temporary.c_str());
      err << "quillmere-db: " << outPath << ": cannot be written\n";
      return kExitFailed;
    }
  }
  if (std::rename(temporary.c_str(), outPath.c_str()) != 0) {
    std::remove(temporary.c_str());
    err << "quillmere-db: " << outPath << ": cannot be written\n";
    return kExitFailed;
  }
  std::filesystem::path target(outPath);
  CString name = CString::FromUtf8(target.stem().string());
  if (target.extension() != ".gbd" || !IsValidDatabaseName(name)) {
    err << "quillmere-db: warning: the reader lists only files named NAME.gbd, where NAME has "
           "1 to 29 characters and no \"..\"\n";
  }
  out << outPath << ": " << texts.size() << " verses, " << file.size() << " bytes\n";
  return kExitOk;
}
