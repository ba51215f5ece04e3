// The reader's settings loaded from any registry file: every value must come
// back within what the main window can hold, and an index used for a table
// must land inside it.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

// A folder of this process's own. A file that is not understood is kept
// aside beside the settings at the save; what an input left is cleared
// away before the next, without making the folder again.
struct Scratch {
  std::filesystem::path folder =
      ScratchRoot() / ("quillmere-fuzz-settings-" + std::to_string(::getpid()));
  std::string path = (folder / "registry.reg").string();

  Scratch() {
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
  // What was loaded, stored and loaded again, is the same.
  if (!settings.SaveSettings()) std::abort();
  ReaderSettings again;
  again.LoadSettings();
  if (again.m_nVerseIndex != settings.m_nVerseIndex || again.m_nFontColor != settings.m_nFontColor ||
      again.m_nBgColor != settings.m_nBgColor || again.m_nBgImage != settings.m_nBgImage ||
      again.m_bIsImage != settings.m_bIsImage || again.m_bRandom != settings.m_bRandom ||
      again.m_strDBName != settings.m_strDBName ||
      again.m_logFont.lfHeight != settings.m_logFont.lfHeight ||
      again.m_logFont.lfWeight != settings.m_logFont.lfWeight ||
      std::u16string(again.m_logFont.lfFaceName) != std::u16string(settings.m_logFont.lfFaceName))
    std::abort();
  return 0;
}
