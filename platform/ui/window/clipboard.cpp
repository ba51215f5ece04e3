#include "platform/ui/window/clipboard.h"

#include "platform/backend/backend.h"

namespace qm {

namespace {

// Before a back end is installed (and after): the program's own.
std::u16string& Unattached() {
  static auto* text = new std::u16string();
  return *text;
}

}  // namespace

std::u16string GetClipboardText() {
  Backend* backend = GetBackend();
  return backend != nullptr ? backend->ClipboardText() : Unattached();
}

void SetClipboardText(std::u16string_view text) {
  Backend* backend = GetBackend();
  if (backend != nullptr) {
    backend->SetClipboardText(std::u16string(text));
  } else {
    Unattached() = text;
  }
}

}  // namespace qm
