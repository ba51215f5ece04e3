// What the options tests share: the page shown in the open sheet, its
// controls, taps on tabs and list items, and a database name of the test's
// own (so tests running at once never touch each other's files).
#pragma once

#include <string>
#include <vector>

#include "options/bg_page.h"
#include "options/db_page.h"
#include "options/font_page.h"
#include "options/my_property_sheet.h"
#include "tests/app/reader_test_support.h"

namespace options_test {

// The sheet open now (the active window's object), or null.
CPropertySheet* OpenSheet();
// The page shown in it, as the class the test expects; null otherwise.
template <typename Page>
Page* ShownPage() {
  CPropertySheet* sheet = OpenSheet();
  return sheet ? dynamic_cast<Page*>(sheet->GetActivePage()) : nullptr;
}
// The labels of the open sheet's tabs.
std::vector<std::u16string> TabLabels();
// Screen points: the middle of tab `index`, of a control of the page
// shown, and of item `index` of that page's list box (scrolled into sight)
// or of the open combo list.
POINT TabPoint(int index);
POINT ControlPoint(int id);
POINT ListItemPoint(int id, int index);
POINT OpenListItemPoint(int index);
// A combo box's shown text, and its items.
std::u16string ComboText(CComboBox& box);
std::vector<std::u16string> ListItems(CListBox& list);
// "name-<pid>": a database name no other test process uses.
std::string OwnName(const std::string& name);
bool InstallFileExists(const std::string& name);

}  // namespace options_test
