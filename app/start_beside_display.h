// Work of the reader's start that needs no display, done on a thread of its
// own while the calling thread starts the display (SDL and the window
// system, which stay on the calling thread): fontconfig's start, which
// reads its configuration and caches. Only self-contained work runs there;
// it is over once Join returns (or the object is destroyed), before the
// first text is measured.
#pragma once

#include <thread>

class StartBesideDisplay {
 public:
  StartBesideDisplay();
  ~StartBesideDisplay() { Join(); }
  StartBesideDisplay(const StartBesideDisplay&) = delete;
  StartBesideDisplay& operator=(const StartBesideDisplay&) = delete;

  void Join();

 private:
  std::thread thread_;
};
