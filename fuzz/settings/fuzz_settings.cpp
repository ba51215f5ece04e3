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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A folder of this process's own: a file that is not understood is kept
  // aside beside it at the save, and is cleared away before the next input.
  static const struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("quillmere-fuzz-settings-" + std::to_string(::getpid()));
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } scratch;
  const std::filesystem::path& folder = scratch.path;
  static const std::string path = (folder / "registry.reg").string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ::setenv("QUILLMERE_REGISTRY", path.c_str(), 1);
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
