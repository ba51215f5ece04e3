// Objects of the layers above that the window system holds without knowing
// their types: the framework's CWnd and CMenu.
#pragma once

#include "platform/base/wintypes.h"

namespace qm {

class Window;

// An object a window or menu keeps alive for a higher layer (FromHandle's
// wrappers); deleted with its window or menu.
class BoundObject {
 public:
  virtual ~BoundObject() = default;
  // Its window or menu is gone: it must no longer refer to it.
  virtual void HandleGone() = 0;
};

// An object bound to a window (the program's CWnd): it sees every message of
// the window before the window's class does.
class WindowObject : public BoundObject {
 public:
  // Bound to `window`, before the window's WM_CREATE.
  virtual void WindowBound(Window* window) = 0;
  // The window is being destroyed: the object forgets it and is told so.
  virtual void WindowDestroyed() = 0;
  virtual LRESULT ObjectWindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

}  // namespace qm
