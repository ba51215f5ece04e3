#include "app/start_beside_display.h"

#include <system_error>

#include "platform/gdi/font_match.h"

StartBesideDisplay::StartBesideDisplay() {
  try {
    thread_ = std::thread(qm::StartFontMatching);
  } catch (const std::system_error&) {
    // No thread to be had (a process limit): the first font starts
    // fontconfig itself, as it always could.
  }
}

void StartBesideDisplay::Join() {
  if (thread_.joinable()) thread_.join();
}
