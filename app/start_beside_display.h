// Work of the reader's start that needs no display, done on a thread of its
// own while the calling thread makes the window (SDL and the window system
// stay on the calling thread): fontconfig's start, which reads its
// configuration and caches. Only that self-contained work runs there, and
// the first font call waits until it is over (fontconfig is started once,
// and a caller meanwhile waits for that start to finish). Join, or the
// destructor, waits for the thread itself.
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
