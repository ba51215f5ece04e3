// The reader's settings loaded from any registry file: every value must come
// back within what the main window can hold, and an index used for a table
// must land inside it.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "settings/color_table.h"
#include "settings/reader_settings.h"

namespace {

// Every input is a registry file that is read, saved and read again: the
// save syncs the file and its folder to the disk, some milliseconds each on
// a real disk. In memory (tmpfs) a sync costs nothing, and the file system
// calls that are left run thousands of inputs a second.
std::filesystem::path ScratchRoot() {
  std::error_code ignored;
  if (std::filesystem::is_directory("/dev/shm", ignored) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

constexpr std::string_view kFolderPrefix = "quillmere-fuzz-settings-";

// The folders of runs that were killed (memory, on tmpfs) go at the next.
void RemoveFoldersOfEndedRuns(const std::filesystem::path& root) {
  std::error_code failure;
  for (std::filesystem::directory_iterator it(root, failure), end; !failure && it != end; it.increment(failure)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(kFolderPrefix)) continue;
    const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + kFolderPrefix.size()));
    if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) {
      std::error_code ignored;
      std::filesystem::remove_all(it->path(), ignored);
    }
  }
}

// A folder of this process's own. A file that is not understood is kept
// aside beside the settings at the save; what an input left is cleared
// away before the next, without making the folder again.
struct Scratch {
  std::filesystem::path folder = ScratchRoot() / (std::string(kFolderPrefix) + std::to_string(::getpid()));
  std::string path = (folder / "registry.reg").string();

  Scratch() {
    RemoveFoldersOfEndedRuns(folder.parent_path());
    std::filesystem::create_directories(folder);
    ::setenv("QUILLMERE_REGISTRY", path.c_str(), 1);
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  void Clear() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().filename() != "registry.reg.lock") std::filesystem::remove_all(entry.path());
    }
  }
};

// The values the main window keeps, compared.
bool SameValues(const ReaderSettings& a, const ReaderSettings& b) {
  return a.m_nVerseIndex == b.m_nVerseIndex && a.m_nFontColor == b.m_nFontColor && a.m_nBgColor == b.m_nBgColor &&
         a.m_nBgImage == b.m_nBgImage && a.m_bIsImage == b.m_bIsImage && a.m_bRandom == b.m_bRandom &&
         a.m_strDBName == b.m_strDBName && a.m_logFont.lfHeight == b.m_logFont.lfHeight &&
         a.m_logFont.lfWeight == b.m_logFont.lfWeight && a.m_logFont.lfItalic == b.m_logFont.lfItalic &&
         a.m_logFont.lfUnderline == b.m_logFont.lfUnderline && a.m_logFont.lfStrikeOut == b.m_logFont.lfStrikeOut &&
         std::u16string(a.m_logFont.lfFaceName) == std::u16string(b.m_logFont.lfFaceName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Scratch scratch;
  scratch.Clear();
  {
    std::ofstream out(scratch.path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ReaderSettings settings;
  settings.LoadSettings();
  if (settings.m_strDBName.GetLength() > kMaxDBNameLength) std::abort();
  int faceLength = 0;
  while (faceLength < LF_FACESIZE && settings.m_logFont.lfFaceName[faceLength] != 0) ++faceLength;
  if (faceLength > kMaxDBNameLength) std::abort();
  for (BYTE flag : {settings.m_logFont.lfItalic, settings.m_logFont.lfUnderline,
                    settings.m_logFont.lfStrikeOut})
    if (flag > 1) std::abort();
  if (settings.m_bIsImage > 1 || settings.m_bRandom > 1) std::abort();
  const int fontColor = ColorIndexOr(settings.m_nFontColor, kInitialFontColor);
  const int bgColor = ColorIndexOr(settings.m_nBgColor, kInitialBgColor);
  if (fontColor < 0 || fontColor >= kColorCount || bgColor < 0 || bgColor >= kColorCount) std::abort();
  const UINT picture = BackgroundImageId(settings.m_nBgImage);
  if (picture < kFirstBackgroundImageId || picture >= kFirstBackgroundImageId + kBackgroundImageCount)
    std::abort();
  // What was loaded, stored and loaded again, is the same. Most inputs are
  // not understood, or hold no setting, and load the first-start values:
  // those values are stored and read back once. (What the registry does
  // with a file it does not understand is its own tests' and fuzzer's.)
  static bool defaultsStored = false;
  if (SameValues(settings, ReaderSettings{})) {
    if (defaultsStored) return 0;
    defaultsStored = true;
  }
  if (!settings.SaveSettings()) std::abort();
  ReaderSettings again;
  again.LoadSettings();
  if (!SameValues(again, settings)) std::abort();
  return 0;
}
