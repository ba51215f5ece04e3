// The window system's inside: window objects, window classes, the screen
// with its z-order, focus, capture, the message queue, timers, the paint
// pass and the composition of the screen. Platform code only.
#pragma once

#include <bitset>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/gdi/surface.h"
#include "platform/ui/window/bound_object.h"
#include "platform/ui/window/cross_thread_posts.h"
#include "platform/ui/window/winuser.h"

namespace qm {

// A window class's own procedure, with the state it keeps per window.
class WindowBehaviour {
 public:
  virtual ~WindowBehaviour() = default;
  // Unhandled messages go on to ::DefWindowProc.
  virtual LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

struct WindowClass {
  std::u16string name;  // matched without regard to case
  std::function<std::unique_ptr<WindowBehaviour>()> make;  // may be empty
  COLORREF background;  // what WM_ERASEBKGND fills with by default
};
// Returns false when the name is taken.
bool RegisterWindowClass(WindowClass windowClass);
const WindowClass* FindWindowClass(std::u16string_view name);

inline constexpr const char16_t* kDialogClass = u"#32770";

// Layers of top-level windows, bottom to top.
enum class Band { kNormal = 0, kBar = 1, kPopup = 2 };

class Window : public HWND__ {
 public:
  Window* parent = nullptr;           // null for a top-level window
  Window* owner = nullptr;            // a bar's or popup's window
  std::vector<Window*> children;      // bottom to top; not owned
  RECT rect{};                        // parent's client or screen coordinates
  DWORD style = 0;
  DWORD exStyle = 0;
  int id = 0;
  LONG userData = 0;
  std::u16string text;
  const WindowClass* windowClass = nullptr;
  std::unique_ptr<WindowBehaviour> behaviour;
  WindowObject* attached = nullptr;   // the program's object, if any
  std::unique_ptr<BoundObject> wrapper;  // FromHandle's object for the others
  HFONT font = nullptr;
  HFONT ownedFont = nullptr;          // deleted with the window
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
  Band band = Band::kNormal;
  HWND lastFocus = nullptr;           // top-level: focus to restore

  RECT damage{};                      // client coordinates; empty: none
  bool eraseDamage = false;
  bool painting = false;              // between BeginPaint and EndPaint
  bool paintBegun = false;            // BeginPaint was called for this WM_PAINT
  bool destroying = false;

  Surface store;                      // top-level: the window's pixels

  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
  bool Visible() const { return (style & WS_VISIBLE) != 0; }
  bool Enabled() const { return (style & WS_DISABLED) == 0; }
  Window* TopLevel();
};

// The window of a handle if it is alive, else null.
Window* ToWindow(HWND hwnd);

// The input grab: while set (a menu or a drop-down list is open), it sees
// every pointer and key event before any window.
class InputGrab {
 public:
  virtual ~InputGrab() = default;
  virtual void OnPointer(InputEvent::Kind kind, POINT screen) = 0;
  virtual void OnKey(UINT vk) = 0;
  // The wheel turned (WHEEL_DELTA a notch); nothing happens by default.
  virtual void OnWheel(POINT /*screen*/, int /*delta*/) {}
  // Something else took over (the owner went away, a modal loop ended).
  virtual void Cancel() = 0;
};

// The one window system of the program.
class WindowSystem {
 public:
  static WindowSystem& Get();

  // ---- windows
  Window* Create(DWORD exStyle, std::u16string_view className, LPCWSTR text, DWORD style,
                 RECT rect, Window* parent, Window* owner, int id, Band band);
  void Destroy(Window* w);
  bool Alive(const Window* w) const { return live_.count(w) != 0; }
  const std::vector<Window*>& TopLevels() const { return topLevels_; }
  // Screen coordinates of a window's client (0,0).
  POINT ScreenOrigin(const Window* w) const;
  RECT ScreenRect(const Window* w) const;
  // The visible part of the window's client, in client coordinates,
  // clipped by every ancestor.
  RECT VisibleClient(const Window* w) const;
  bool ShownOnScreen(const Window* topLevel) const;
  // Whether `w` and all its ancestors are visible and its top level is shown.
  bool ReallyVisible(const Window* w) const;
  Window* HitTest(POINT screen) const;
  void Raise(Window* topLevel);
  void SetVisible(Window* w, bool visible);
  void SetRect(Window* w, RECT rect);

  // ---- activation, focus, capture
  Window* Active() const { return active_; }
  void Activate(Window* topLevel);
  Window* Focus() const { return focus_; }
  void SetFocus(Window* w);
  Window* Capture() const { return capture_; }
  void SetCapture(Window* w) { capture_ = w; }
  void SetGrab(InputGrab* grab) { grab_ = grab; }
  // The next window created is attached to `wnd` before WM_CREATE.
  void SetPendingAttach(WindowObject* object) { pendingAttach_ = object; }
  InputGrab* Grab() const { return grab_; }
  // Whether a key is held now (the shift keys, Ctrl, Alt and the others
  // pressed and not yet released).
  bool KeyDown(UINT vk) const { return vk < keysDown_.size() && keysDown_[vk]; }
  // Key presses (down and up) taken before any other input.
  void PressKeysNext(UINT vk, int count);
  // The newest visible command bar of the active window, or null.
  Window* ActiveBar() const;

  // ---- messages
  LRESULT Send(Window* w, UINT message, WPARAM wParam, LPARAM lParam);
  void Post(Window* w, UINT message, WPARAM wParam, LPARAM lParam);
  // Whether the calling thread is the one that runs the windows (the one
  // that first used the window system).
  bool OnWindowThread() const { return std::this_thread::get_id() == thread_; }
  // From any other thread: queued for the window thread, which takes it
  // before anything else and drops it if the window is gone by then.
  void PostFromOtherThread(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Blocks the window thread until another thread has posted, or
  // `timeoutMs` passed (tests that wait for a worker's message).
  bool WaitForPostFromOtherThread(int timeoutMs) { return crossPosts_.WaitForAny(timeoutMs); }
  // The back end's Wake, for posts from other threads; null for none.
  void SetWaker(Backend* backend);
  void PostQuit(int code);
  bool QuitPosted() const { return quit_; }
  int QuitCode() const { return quitCode_; }
  const MSG* CurrentMessage() const;

  enum class PumpResult { kDispatched, kIdle, kNoMoreInput, kQuit };
  // Does one thing: a posted message, one input event, or (when idle) the
  // timers, the paint pass and one wait for input.
  PumpResult PumpOne();
  // Pumps until nothing is queued and no input waits (no blocking wait).
  void PumpUntilIdle();

  // ---- painting
  void Invalidate(Window* w, const RECT* clientRect, bool erase);
  void Validate(Window* w, const RECT* clientRect);
  void InvalidateScreen(const RECT& screenRect);
  // Damages every window that lies under screenRect below `above` (or all).
  void InvalidateBelow(const RECT& screenRect, const Window* above);
  // Returns true when damage is left (a window was damaged while painting):
  // another pass is due before the loop waits.
  bool PaintPass();
  void Compose();
  // The screen and every window's store take the device scale (set with
  // the back end), and everything is painted again.
  void FollowDeviceScale();
  const Surface& Screen() const { return screen_; }
  HDC BeginPaint(Window* w, PAINTSTRUCT* ps);
  void EndPaint(Window* w, const PAINTSTRUCT* ps);
  HDC GetDC(Window* w);

  // ---- timers and clock
  void SetTimer(Window* w, UINT_PTR id, UINT elapse);
  bool KillTimer(Window* w, UINT_PTR id);

  // ---- child processes
  // Waits for the child process `pid` to end without holding up the
  // window: the loop looks for its end (waitpid, WNOHANG) every
  // kChildPollMilliseconds while it runs, reaps it, and calls `ended` with
  // its wait status. Reset forgets the watched children, unreaped.
  static constexpr int kChildPollMilliseconds = 100;
  void WatchChild(int pid, std::function<void(int status)> ended);
  size_t WatchedChildren() const { return children_.size(); }
  std::int64_t NowMs();
  Backend& backend();
  // The shell's windows (navigation bar and menu strip) exist.
  void EnsureShell();
  // Where full-screen windows lie: between the navigation bar and the menu
  // bar, less the input panel while it is up. Changing it moves every
  // visible full-screen window to the new area (each gets WM_SIZE).
  RECT WorkArea() const { return workArea_; }
  void SetWorkArea(const RECT& area);
  // Queues input as if it came from the back end (the soft keyboard's keys).
  void InjectInput(InputEvent e) { input_.push_back(std::move(e)); }
  // Drops every window, message, timer and the back end's leftovers; for tests.
  void Reset();

 private:
  WindowSystem();
  void DeliverInput(InputEvent& e);
  void DeliverPointer(InputEvent::Kind kind, POINT p);
  void DeliverKey(UINT message, UINT vk);
  void DeliverWheel(POINT p, int delta);
  void FireTimers();
  // Reaps the watched children that have ended and calls their callbacks.
  void ReapChildren();
  void PaintTree(Window* w, std::vector<RECT>& painted);
  void DetachFromTree(Window* w);
  void ActivateNext(Window* leaving);
  int NextWaitMs();
  bool ContinueClosing();
  void NoteClosed(const Window* w);

  std::unordered_set<const Window*> live_;
  std::vector<Window*> topLevels_;  // bottom to top, sorted by band
  Window* active_ = nullptr;
  Window* focus_ = nullptr;
  Window* capture_ = nullptr;
  Window* implicitCapture_ = nullptr;
  bool buttonDown_ = false;
  bool altAlone_ = false;
  std::bitset<256> keysDown_;
  // The window closed by the user closing the desktop window; once it is
  // gone, the window active then is closed in turn, down to the last.
  Window* closing_ = nullptr;
  bool closingGone_ = false;
  InputGrab* grab_ = nullptr;
  WindowObject* pendingAttach_ = nullptr;
  Window* navBar_ = nullptr;
  Window* menuStrip_ = nullptr;

  std::deque<MSG> posted_;
  CrossThreadPosts crossPosts_;
  std::thread::id thread_ = std::this_thread::get_id();
  std::deque<InputEvent> input_;
  std::vector<MSG> dispatchStack_;
  bool quit_ = false;
  int quitCode_ = 0;

  struct Timer {
    Window* window;
    UINT_PTR id;
    UINT elapse;
    std::int64_t due;
  };
  std::vector<Timer> timers_;
  struct Child {
    int pid;
    std::function<void(int status)> ended;
  };
  std::vector<Child> children_;
  int shownMinute_ = -1;

  Surface screen_;
  RECT screenDamage_{};
  RECT workArea_;
  HICON shownIcon_ = nullptr;  // the icon last handed to the back end
  std::unique_ptr<Backend> fallbackBackend_;
};

// The dialog manager: Tab and Shift+Tab move among the tab stops,
// Ctrl+Tab changes a property sheet's page, Enter presses the focused or
// default push button (else IDOK) and Escape is IDCANCEL, unless the focused
// control keeps the key (WM_GETDLGCODE). The application's main window keeps
// Enter and Escape as plain keys. True when the key was used.
bool TranslateDialogKey(Window* dialog, UINT vk);
bool IsDialogWindow(const Window* w);

// Dispatches to the program's object if one is attached, else to the class.
LRESULT DispatchMessageTo(Window* w, UINT message, WPARAM wParam, LPARAM lParam);
// The class's own procedure (the default processing under a CWnd).
LRESULT CallClassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Rectangle helpers.
RECT Intersect(const RECT& a, const RECT& b);
RECT Union(const RECT& a, const RECT& b);
bool Empty(const RECT& r);
RECT Offset(RECT r, int dx, int dy);

}  // namespace qm
