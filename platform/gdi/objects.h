// The platform objects behind the GDI handles, and the table of live handles
// that every call checks its arguments against.
#pragma once

#include <memory>

#include "platform/gdi/gdi.h"

namespace qm {

class FontInstance;

// Bookkeeping shared by brushes, pens, fonts and bitmaps.
struct ObjectState {
  bool stock = false;
  int selections = 0;          // device contexts it is selected into
  bool deletePending = false;  // deleted while selected: freed when let go
};

struct BrushObject : HBRUSH__, ObjectState {
  UINT style = BS_SOLID;
  COLORREF color = 0;
};

struct PenObject : HPEN__, ObjectState {
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct FontObject : HFONT__, ObjectState {
  LOGFONT logFont{};
  // Resolved on first use; shared with every font of the same description.
  std::shared_ptr<FontInstance> instance;
  FontInstance& Instance();
};

struct BitmapObject : HBITMAP__, ObjectState {
  Surface surface;
};

struct IconObject : HICON__ {
  std::vector<IconImage> images;  // largest first
};

// True while `obj` is a handle this platform gave out and has not freed.
bool IsLiveObject(HGDIOBJ obj);
template <typename T>
T* LiveObject(HGDIOBJ obj) {
  return IsLiveObject(obj) ? dynamic_cast<T*>(obj) : nullptr;
}
ObjectState* StateOf(HGDIOBJ obj);
// Adds a newly created object to the live table and hands out its handle.
template <typename T>
T* Register(std::unique_ptr<T> obj);
void RegisterObject(std::unique_ptr<HGDIOBJ__> obj);
// Frees a live object now (its selections must be 0).
void FreeObject(HGDIOBJ obj);

// Selection bookkeeping used by device contexts.
void NoteSelected(HGDIOBJ obj);
void NoteDeselected(HGDIOBJ obj);

template <typename T>
T* Register(std::unique_ptr<T> obj) {
  T* raw = obj.get();
  RegisterObject(std::move(obj));
  return raw;
}

// The framework's temporary wrappers live as long as their handle.
void ForgetTemporaryObject(HGDIOBJ obj);
void ForgetTemporaryDC(HDC hdc);

}  // namespace qm
