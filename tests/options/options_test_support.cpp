/*
 * Helpers for tests that drive the options sheet: they find the sheet as the active window, give
 * screen points at the centre of a tab, a page control, a list item or a row of an open drop-down
 * list, and read combo and list texts. Each point helper returns {-1, -1} when the sheet, page,
 * control or item cannot be found, so callers can tell there is nothing to tap. OwnName and
 * InstallFileExists name database files for one test process.
 */
#include "tests/options/options_test_support.h"

#include <unistd.h>

#include <filesystem>

#include "db/catalogue.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/controls/tab_control.h"
#include "platform/ui/window/window_system.h"

namespace options_test {

namespace {

// The rectangle is in hwnd's client coordinates; its midpoint is converted to the screen, so a
// client rect of 0,0,100,20 gives (50,10) before the offset of the window is added.
POINT Centre(HWND hwnd, RECT client) {
  POINT p{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  ClientToScreen(hwnd, &p);
  return p;
}

}  // namespace

// Gives null unless the active window has a permanent CWnd that is a property sheet.
CPropertySheet* OpenSheet() { return dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(GetActiveWindow())); }

std::vector<std::u16string> TabLabels() {
  std::vector<std::u16string> labels;
  CPropertySheet* sheet = OpenSheet();
  if (!sheet) return labels;
  for (int i = 0; i < sheet->GetPageCount(); ++i) labels.push_back(sheet->GetPage(i)->GetCaption().str());
  return labels;
}

POINT TabPoint(int index) {
  CPropertySheet* sheet = OpenSheet();
  if (!sheet || !sheet->GetTabControl()) return POINT{-1, -1};
  HWND tabs = sheet->GetTabControl()->m_hWnd;
  RECT r{};
  if (!SendMessage(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r))) {
    return POINT{-1, -1};
  }
  return Centre(tabs, r);
}

POINT ControlPoint(int id) {
  CPropertySheet* sheet = OpenSheet();
  CPropertyPage* page = sheet ? sheet->GetActivePage() : nullptr;
  HWND control = page ? GetDlgItem(page->m_hWnd, id) : nullptr;
  if (!control) return POINT{-1, -1};
  RECT r{};
  GetClientRect(control, &r);
  return Centre(control, r);
}

POINT ListItemPoint(int id, int index) {
  CPropertySheet* sheet = OpenSheet();
  CPropertyPage* page = sheet ? sheet->GetActivePage() : nullptr;
  HWND list = page ? GetDlgItem(page->m_hWnd, id) : nullptr;
  if (!list || index < 0) return POINT{-1, -1};
  // Scrolled into sight first, as a person would.
  SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
  RECT r{};
  if (SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) != LB_OKAY) {
    return POINT{-1, -1};
  }
  return Centre(list, r);
}

// Looks among top-level popup list boxes, the open drop-down list of a combo; the first whose item
// query fails ends the search with no point.
POINT OpenListItemPoint(int index) {
  for (qm::Window* t : qm::WindowSystem::Get().TopLevels()) {
    if (t->band != qm::Band::kPopup || t->windowClass != qm::FindWindowClass(qm::kListBoxClass)) continue;
    RECT r{};
    if (SendMessage(t, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) != LB_OKAY) break;
    return Centre(t, r);
  }
  return POINT{-1, -1};
}

std::u16string ComboText(CComboBox& box) {
  CString text;
  box.GetWindowText(text);
  return text.str();
}

std::vector<std::u16string> ListItems(CListBox& list) {
  std::vector<std::u16string> items;
  for (int i = 0; i < list.GetCount(); ++i) {
    CString text;
    list.GetText(i, text);
    items.push_back(text.str());
  }
  return items;
}

// The process id keeps names apart between test processes running at once.
std::string OwnName(const std::string& name) { return name + "-" + std::to_string(::getpid()); }

bool InstallFileExists(const std::string& name) {
  return std::filesystem::exists(GetInstallDir().ToUtf8() + "/" + name + ".gbd");
}

}  // namespace options_test
