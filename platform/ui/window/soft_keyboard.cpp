/*
 * Draws and runs the on-screen keyboard window. Fixed tables of keys make two layers of five rows,
 * and SoftKeyboardBehaviour numbers the keys row by row and places each one by adding up the
 * widths of the keys before it. A key is pressed on button-down, follows the pointer as it slides,
 * and acts only when the button is released over that same key. Character keys and editing keys
 * become key-down, text and key-up events injected through WindowSystem. Shift, Caps and the layer
 * are flags in the behaviour, and every press repaints the whole window. SoftKeyRect finds a key's
 * screen rectangle by its character or by its action name.
 */
#include "platform/ui/window/soft_keyboard.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/ui/window/paint_util.h"
#include "platform/ui/window/theme.h"
#include "platform/ui/window/window_system.h"

namespace qm {

namespace {

// kType types the key's character. Every other action is an editing key, a cursor key or a toggle.
enum class Action { kType, kShift, kCaps, kLayer, kSpace, kBack, kEnter, kLeft, kRight };

// width is what RectOf adds up across a row. For keys other than kType, both characters are 0.
struct Key {
  Action action;
  int width;         // pixels
  char16_t normal;   // kType: the character typed
  char16_t shifted;  // kType: with Shift or Caps; 0: the normal one in capitals
};

// With a keyboard height of 80, each of the five rows is 16 pixels high.
constexpr int kRowHeight = kSoftKeyboardHeight / 5;
constexpr int kKey = 16;  // the width of a character key

// Type makes a 16-pixel character key; leaving shifted as 0 sends capitals through ToUpperWide. Do
// makes a key with no character.
constexpr Key Type(char16_t normal, char16_t shifted = 0) { return Key{Action::kType, kKey, normal, shifted}; }
constexpr Key Do(Action action, int width) { return Key{action, width, 0, 0}; }

// Each row is 240 pixels wide.
constexpr std::array kDigits = {Type(u'1', u'!'), Type(u'2', u'@'), Type(u'3', u'#'), Type(u'4', u'$'),
                                Type(u'5', u'%'), Type(u'6', u'^'), Type(u'7', u'&'), Type(u'8', u'*'),
                                Type(u'9', u'('), Type(u'0', u')'), Type(u'-', u'_'), Type(u'=', u'+'),
                                Do(Action::kBack, 48)};
constexpr std::array kLatin1 = {Type(u'q'), Type(u'w'), Type(u'e'), Type(u'r'), Type(u't'),
                                Type(u'y'), Type(u'u'), Type(u'i'), Type(u'o'), Type(u'p'),
                                Type(u'\'', u'\''), Type(u'"', u'"'), Type(u'(', u'['), Type(u')', u']'),
                                Type(u'/', u'\\')};
// 32 for Caps, ten keys of 16 and 48 for Enter add up to 240.
constexpr std::array kLatin2 = {Do(Action::kCaps, 32), Type(u'a'), Type(u's'), Type(u'd'), Type(u'f'),
                                Type(u'g'), Type(u'h'), Type(u'j'), Type(u'k'), Type(u'l'),
                                Type(u';', u':'), Do(Action::kEnter, 48)};
constexpr std::array kLatin3 = {Do(Action::kShift, 40), Type(u'z'), Type(u'x'), Type(u'c'), Type(u'v'),
                                Type(u'b'), Type(u'n'), Type(u'm'), Type(u',', u'<'), Type(u'.', u'>'),
                                Type(u'?', u'!'), Do(Action::kShift, 40)};
// The shifted values are 0, so Shift or Caps types the upper-case form through ToUpperWide.
constexpr std::array kAccents1 = {Type(u'á'), Type(u'é'), Type(u'í'), Type(u'ó'), Type(u'ú'),
                                  Type(u'à'), Type(u'è'), Type(u'ì'), Type(u'ò'), Type(u'ù'),
                                  Type(u'â'), Type(u'ê'), Type(u'î'), Type(u'ô'), Type(u'û')};
constexpr std::array kAccents2 = {Do(Action::kCaps, 32), Type(u'ä'), Type(u'ë'), Type(u'ï'), Type(u'ö'),
                                  Type(u'ü'), Type(u'ñ'), Type(u'ç'), Type(u'ã'), Type(u'õ'),
                                  Type(u'¿', u'¡'), Do(Action::kEnter, 48)};
// ß, « and » give themselves as their shifted value, so Shift types them unchanged.
constexpr std::array kAccents3 = {Do(Action::kShift, 40), Type(u'ý'), Type(u'ÿ'), Type(u'æ'), Type(u'œ'),
                                  Type(u'ø'), Type(u'å'), Type(u'ß', u'ß'), Type(u'«', u'«'),
                                  Type(u'»', u'»'), Type(u'\u2019', u'\u2018'), Do(Action::kShift, 40)};
constexpr std::array kBottom = {Do(Action::kLayer, 40), Do(Action::kSpace, 136), Do(Action::kLeft, 32),
                                Do(Action::kRight, 32)};

using Row = std::span<const Key>;
// Both layers share the digit row and the bottom row. Their row sizes are 13, 15, 12, 12 and 4, so
// each layer has 56 keys and a key index means the same place in either layer.
constexpr std::array<Row, 5> kLatinLayer = {Row(kDigits), Row(kLatin1), Row(kLatin2), Row(kLatin3), Row(kBottom)};
constexpr std::array<Row, 5> kAccentLayer = {Row(kDigits), Row(kAccents1), Row(kAccents2), Row(kAccents3),
                                             Row(kBottom)};

// The labels' font: at this size an accented capital and a descender, on
// one baseline, fit inside a key's frame (LabelLineTop).
constexpr int kLabelHeight = -10;

// The font is created on the first call and kept for the life of the program. The face name is
// copied character by character, cut at LF_FACESIZE - 1, and the rest of the name stays zero from
// lf{}.
HFONT KeyFont() {
  static HFONT font = [] {
    LOGFONT lf{};
    lf.lfHeight = kLabelHeight;
    lf.lfWeight = FW_NORMAL;
    for (int i = 0; theme::kShellFace[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = theme::kShellFace[i];
    return CreateFontIndirect(&lf);
  }();
  return font;
}

// A key without its own shifted character takes its normal character in capitals.
char16_t Shifted(const Key& k) { return k.shifted ? k.shifted : ToUpperWide(k.normal); }

// Space, Back, Left and Right get an empty label: Paint draws the three arrows, and Space stays
// blank. The layer key names the layer it switches to.
std::u16string LabelOf(const Key& k, bool capitals, bool accents) {
  switch (k.action) {
    case Action::kType: return std::u16string(1, capitals ? Shifted(k) : k.normal);
    case Action::kShift: return u"Shift";
    case Action::kCaps: return u"Cap";
    case Action::kLayer: return accents ? u"abc" : u"áü";
    case Action::kEnter: return u"Enter";
    default: return u"";
  }
}

// A label's line of text, centred in its key with a row to spare above
// the font's ascent: the accents of capitals reach that far.
int LabelLineTop(const RECT& face) {
  // The line height is measured once, on a memory DC. The previous object is selected back before
  // the DC is deleted.
  static const int lineHeight = [] {
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, KeyFont());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    return static_cast<int>(tm.tmHeight);
  }();
  constexpr int kAccentRow = 1;
  // Example: a face from 1 to 15 is 14 high. With a line height of 12, (14 - 13) / 2 = 0, and
  // adding the accent row gives a top of 2.
  return face.top + (face.bottom - face.top - (lineHeight + kAccentRow)) / 2 + kAccentRow;
}

// These are the names SoftKeyRect accepts for keys other than characters. Character keys are
// matched by their character, so kType has no name.
const char16_t* ActionName(Action action) {
  switch (action) {
    case Action::kShift: return u"Shift";
    case Action::kCaps: return u"Caps";
    case Action::kLayer: return u"Layer";
    case Action::kSpace: return u"Space";
    case Action::kBack: return u"Back";
    case Action::kEnter: return u"Enter";
    case Action::kLeft: return u"Left";
    case Action::kRight: return u"Right";
    case Action::kType: return u"";
  }
  return u"";
}

// Only the kind and the virtual key are set; every other field keeps its default.
InputEvent KeyEvent(InputEvent::Kind kind, UINT vk) {
  InputEvent e;
  e.kind = kind;
  e.key = vk;
  return e;
}

// The virtual key a physical keyboard sends with a key's character (a
// letter's or a digit's, shifted or not), or 0.
UINT VirtualKeyOf(char16_t normal) {
  // Letters map to the virtual keys 'A'..'Z', for example 'q' to 'Q'. Digits are their own virtual
  // keys. Anything else gives 0, so only a text event is sent for it.
  if (normal >= u'a' && normal <= u'z') return static_cast<UINT>(normal - u'a' + 'A');
  if (normal >= u'0' && normal <= u'9') return static_cast<UINT>(normal);
  return 0;
}

// pressed_ is the index of the key held down, or -1 when none is. shift_, caps_ and accents_ are
// the toggles, and they choose the labels and the layer.
class SoftKeyboardBehaviour final : public WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    Window* w = ToWindow(hwnd);
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        Paint(w);
        return 0;
      case WM_LBUTTONDOWN:
        // KeyAt gives -1 outside every key, so such a press holds nothing.
        SetPressed(w, KeyAt(p));
        return 0;
      case WM_MOUSEMOVE:
        // Moves change the key only while one is held. Sliding off every key sets -1, and after
        // that moves are ignored until the next button-down.
        if (pressed_ >= 0) SetPressed(w, KeyAt(p));  // sliding to another key
        return 0;
      case WM_LBUTTONUP: {
        const int key = pressed_;
        SetPressed(w, -1);
        // The key is remembered before it is cleared. It acts only when released over the same key
        // it was held on, so sliding away cancels the tap.
        if (key >= 0 && key == KeyAt(p)) Press(w, key);
        return 0;
      }
      case WM_MOUSEWHEEL:
        return 0;  // the keyboard does not scroll, nor pass the wheel on
      default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
  }

  // Keys are searched row by row and the first match wins. A character matches a key's normal or
  // shifted character; for example "!" finds the '1' key before the '?' key. The result is
  // relative to the window, or empty when nothing matches.
  RECT KeyRect(std::u16string_view name) const {
    for (int i = 0; i < KeyCount(); ++i) {
      const Key& k = KeyOf(i);
      const bool match = k.action == Action::kType
                             ? name.size() == 1 && (name[0] == k.normal || name[0] == Shifted(k))
                             : name == ActionName(k.action);
      if (match) return RectOf(i);
    }
    return RECT{};
  }

 private:
  const std::array<Row, 5>& Layer() const { return accents_ ? kAccentLayer : kLatinLayer; }
  int KeyCount() const {
    int n = 0;
    for (Row row : Layer()) n += static_cast<int>(row.size());
    return n;
  }
  // Keys are numbered row by row.
  const Key& KeyOf(int index) const {
    for (Row row : Layer()) {
      if (index < static_cast<int>(row.size())) return row[static_cast<size_t>(index)];
      index -= static_cast<int>(row.size());
    }
    return Layer()[0][0];
  }
  // x grows by each key's width along a row, and y by kRowHeight for each row. Example: index 13
  // is the first key of the second row, {0, 16, 16, 32}. An index out of range gives an empty
  // rectangle.
  RECT RectOf(int index) const {
    int y = 0;
    for (Row row : Layer()) {
      int x = 0;
      for (const Key& k : row) {
        if (index-- == 0) return RECT{x, y, x + k.width, y + kRowHeight};
        x += k.width;
      }
      y += kRowHeight;
    }
    return RECT{};
  }
  int KeyAt(POINT p) const {
    for (int i = 0; i < KeyCount(); ++i) {
      const RECT r = RectOf(i);
      if (PtInRect(&r, p)) return i;
    }
    return -1;
  }
  bool Capitals() const { return shift_ || caps_; }
  std::u16string Label(const Key& k) const { return LabelOf(k, Capitals(), accents_); }
  bool Toggled(const Key& k) const {
    return (k.action == Action::kShift && shift_) || (k.action == Action::kCaps && caps_) ||
           (k.action == Action::kLayer && accents_);
  }

  // Only a real change repaints, and the repaint covers the whole window without erasing.
  void SetPressed(Window* w, int key) {
    if (key == pressed_) return;
    pressed_ = key;
    WindowSystem::Get().Invalidate(w, nullptr, false);
  }

  // The events go down, text, up, the order a physical key produces. A vk of 0 skips both key
  // events, and empty text skips the text event.
  static void Type(UINT vk, std::u16string text) {
    WindowSystem& ws = WindowSystem::Get();
    if (vk != 0) ws.InjectInput(KeyEvent(InputEvent::Kind::kKeyDown, vk));
    if (!text.empty()) {
      InputEvent e;
      e.kind = InputEvent::Kind::kText;
      e.text = std::move(text);
      ws.InjectInput(std::move(e));
    }
    if (vk != 0) ws.InjectInput(KeyEvent(InputEvent::Kind::kKeyUp, vk));
  }

  void Press(Window* w, int index) {
    const Key& k = KeyOf(index);
    switch (k.action) {
      case Action::kType: {
        // The character follows the current capitals state, but the virtual key always comes from
        // the normal character. So a shifted '!' still sends the '1' key.
        const char16_t ch = Capitals() ? Shifted(k) : k.normal;
        Type(VirtualKeyOf(k.normal), std::u16string(1, ch));
        // Caps is not cleared here, so it stays on until it is pressed again.
        shift_ = false;  // Shift holds for one key
        break;
      }
      case Action::kShift: shift_ = !shift_; break;
      case Action::kCaps: caps_ = !caps_; break;
      case Action::kLayer: accents_ = !accents_; break;
      case Action::kSpace: Type(VK_SPACE, u" "); break;
      // Backspace and Enter type their characters through the window
      // system, as from the physical keyboard.
      case Action::kBack: Type(VK_BACK, u""); break;
      case Action::kEnter: Type(VK_RETURN, u""); break;
      case Action::kLeft: Type(VK_LEFT, u""); break;
      case Action::kRight: Type(VK_RIGHT, u""); break;
    }
    // Every press repaints, because toggles change the labels, the toggled fills and even the
    // layer shown.
    WindowSystem::Get().Invalidate(w, nullptr, false);
  }

  // A small arrow for Back, Left and Right.
  static void Arrow(HDC hdc, const RECT& r, bool left, bool withTail, COLORREF color) {
    // The tip sits 5 pixels from the centre toward the arrow's direction. Back's tail runs from 4
    // to 11 pixels behind the tip.
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    const int tip = left ? cx - 5 : cx + 5;
    const int dir = left ? 1 : -1;
    FillArrowHead(hdc, POINT{tip, cy}, left ? Pointing::kLeft : Pointing::kRight, 4, color);
    if (withTail) Line(hdc, tip + dir * 4, cy, tip + dir * 11, cy, color);
  }

  void Paint(Window* w) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(w, &ps);
    FillSolid(hdc, RECT{0, 0, w->Width(), w->Height()}, theme::kMenuBar);
    for (int i = 0; i < KeyCount(); ++i) {
      const Key& k = KeyOf(i);
      const RECT r = RectOf(i);
      // Each face is inset by one pixel, so neighbouring keys are two pixels apart and the strip's
      // fill shows between them.
      const RECT face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
      const bool down = i == pressed_;
      // A key held down shows the highlight even when it is also toggled on.
      FillSolid(hdc, face, down ? theme::kHighlight : Toggled(k) ? theme::kSoftKeyToggled : theme::kSoftKey);
      FrameSolid(hdc, face, theme::kSoftKeyEdge);
      const COLORREF ink = down ? theme::kHighlightText : theme::kText;
      if (k.action == Action::kBack || k.action == Action::kLeft || k.action == Action::kRight) {
        Arrow(hdc, face, k.action != Action::kRight, k.action == Action::kBack, ink);
        continue;
      }
      const int lineTop = LabelLineTop(face);
      // DT_NOCLIP lets the accent above a capital draw above the line's rectangle.
      DrawLabel(hdc, Label(k), RECT{face.left + 1, lineTop, face.right - 1, face.bottom},
                DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOCLIP, KeyFont(), ink);
    }
    EndPaint(w, &ps);
  }

  int pressed_ = -1;
  bool shift_ = false;
  bool caps_ = false;
  bool accents_ = false;
};

}  // namespace

void RegisterSoftKeyboardClass() {
  RegisterWindowClass(WindowClass{kSoftKeyboardClass, [] { return std::make_unique<SoftKeyboardBehaviour>(); },
                                  theme::kMenuBar});
}

// The window's class is checked before its behaviour is cast. The key's rectangle is offset by the
// window's own origin, and an empty result is returned as it is.
RECT SoftKeyRect(HWND keyboard, std::u16string_view key) {
  Window* w = ToWindow(keyboard);
  if (w == nullptr || w->windowClass->name != kSoftKeyboardClass) return RECT{};
  RECT r = static_cast<const SoftKeyboardBehaviour*>(w->behaviour.get())->KeyRect(key);
  if (IsRectEmpty(&r)) return r;
  return Offset(r, w->rect.left, w->rect.top);
}

}  // namespace qm
