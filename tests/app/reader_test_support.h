// What the reader's in-process tests share: a fresh registry and system
// folder per test, the fixture databases, the screen's pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "app/reader_dlg.h"
#include "options/db_page.h"
#include "platform/backend/test_driver.h"
#include "settings/reader_settings.h"

namespace reader_test {

// The work area starts below the 26-pixel navigation bar.
inline constexpr int kWorkAreaTop = 26;

// The texts of the active window's children, one after the other: what a
// message box says.
std::u16string ActiveWindowText();
// The caption of the active window.
std::u16string ActiveWindowCaption();
// The Database page of the options sheet open now, shown; or null.
CDBPage* OpenDatabasePage();

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The tests of an empty install folder answer false.
  virtual bool UsesFixtureDatabases() const { return true; }

  // Stores settings as an earlier OK would have: the initial values changed
  // by `change`.
  static void Store(const std::function<void(ReaderSettings&)>& change);
  static ReaderSettings Stored();
  // The screen pixel at a client point of the main window, as COLORREF.
  COLORREF ClientPixel(int x, int y) const;
  // The pixel of a picture resource drawn at (0, 0) at its own size.
  static COLORREF PicturePixel(UINT id, int x, int y);
  // How many pixels of the client rectangle have exactly this colour.
  int CountClientPixels(const RECT& area, COLORREF color) const;

  std::filesystem::path dir_;
  qm::TestDriver driver_;
};

}  // namespace reader_test
