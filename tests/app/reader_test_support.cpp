/*
 * Gives each reader test its own setting. SetUp writes the fixture databases once per process,
 * then makes a fresh temporary folder for the test. It points the registry and system-folder
 * environment variables into that folder, and TearDown unsets them and deletes it. The helpers
 * read the active window's texts and select the options sheet's last page. Others store or load
 * settings through a default ReaderSettings, or read pixels from the driver's screen or from a
 * JPEG resource drawn into a memory DC.
 */
#include "tests/app/reader_test_support.h"

#include <stdlib.h>
#include <unistd.h>

#include "imaging/jpeg_image.h"
#include "platform/gdi/gdi.h"
#include "res/resource.h"
#include "tests/app/fixture_databases.h"

namespace fs = std::filesystem;

namespace reader_test {

std::u16string ActiveWindowText() {
  std::u16string text;
  CWnd* window = CWnd::GetActiveWindow();
  if (!window) return text;
  // The children's texts are joined with no separator, each cut to the 1024-character buffer.
  for (HWND child = GetWindow(window->GetSafeHwnd(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    WCHAR buffer[1024] = {};
    GetWindowText(child, buffer, 1024);
    text += buffer;
  }
  return text;
}

std::u16string ActiveWindowCaption() {
  CWnd* window = CWnd::GetActiveWindow();
  if (!window) return u"";
  WCHAR buffer[512] = {};
  window->GetWindowText(buffer, 512);
  return buffer;
}

CDBPage* OpenDatabasePage() {
  auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(GetActiveWindow()));
  if (!sheet) return nullptr;
  // Selects the last page and returns null when that page is not a CDBPage.
  sheet->SetActivePage(sheet->GetPageCount() - 1);
  return dynamic_cast<CDBPage*>(sheet->GetActivePage());
}

void ReaderTest::SetUp() {
  if (UsesFixtureDatabases()) {
    // The static's comma initializer runs only once, so later tests reuse the files already
    // written.
    static const bool written = (fixtures::WriteFixtureDatabases(), true);
    (void)written;
  }
  // The process id and the test name keep concurrent runs and tests apart, and remove_all clears
  // anything left by an earlier run.
  dir_ = fs::temp_directory_path() /
         ("qm-reader-" + std::to_string(::getpid()) + "-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir_);
  fs::create_directories(dir_ / "system");
  ::setenv("QUILLMERE_REGISTRY", (dir_ / "registry.reg").c_str(), 1);
  ::setenv("QUILLMERE_SYSTEM_DIR", (dir_ / "system").c_str(), 1);
}

void ReaderTest::TearDown() {
  ::unsetenv("QUILLMERE_REGISTRY");
  ::unsetenv("QUILLMERE_SYSTEM_DIR");
  fs::remove_all(dir_);
}

void ReaderTest::Store(const std::function<void(ReaderSettings&)>& change) {
  ReaderSettings settings;
  change(settings);
  settings.SaveSettings();
}

ReaderSettings ReaderTest::Stored() {
  ReaderSettings settings;
  settings.LoadSettings();
  return settings;
}

COLORREF ReaderTest::ClientPixel(int x, int y) const {
  // Client y is shifted by kWorkAreaTop, so client (0, 0) reads screen row 26.
  return qm::ColorFromPixel(driver_.Pixel(x, y + kWorkAreaTop));
}

COLORREF ReaderTest::PicturePixel(UINT id, int x, int y) {
  HDC target = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateCompatibleBitmap(target, qm::kScreenWidth, qm::kScreenHeight);
  HGDIOBJ old = SelectObject(target, canvas);
  COLORREF color = CLR_INVALID;
  {
    CJpegImage picture;
    if (picture.Load(target, id, kJpegResourceType, nullptr)) {
      picture.Draw(target, 0, 0, -1, -1);
      color = GetPixel(target, x, y);
    }
  }
  SelectObject(target, old);
  DeleteObject(canvas);
  DeleteDC(target);
  return color;
}

int ReaderTest::CountClientPixels(const RECT& area, COLORREF color) const {
  int count = 0;
  // The rectangle is half-open: right and bottom are excluded, so a 10×10 area checks 100 pixels.
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (ClientPixel(x, y) == color) ++count;
  return count;
}

}  // namespace reader_test
