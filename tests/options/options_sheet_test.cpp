// The options sheet run from the main window: "Options..." with its three
// pages and "Select Bible" with one, the title, the ways the sheet ends and
// what comes back to the main window.
#include <functional>

#include "db/catalogue.h"
#include "res/resource.h"
#include "tests/app/fixture_databases.h"
#include "tests/options/options_test_support.h"

using namespace options_test;

namespace {

class OptionsSheetTest : public reader_test::ReaderTest {};

std::u16string ActiveCaption() {
  CString text;
  CWnd::GetActiveWindow()->GetWindowText(text);
  return text.str();
}

// On each page one value changes: by keys, the colour box (Tab from the
// face box) to "Lime" and the picture box to "Image 2"; by a tap, the
// database to "short". Then the sheet ends.
TEST_F(OptionsSheetTest, ValuesComeBackOnlyWithOk) {
  struct Case {
    const char* name;
    std::function<void(qm::TestDriver&)> end;
    bool ok;
  };
  const Case cases[] = {
      {"OK in the menu bar", [](qm::TestDriver& d) { d.TapMenuBarButton(2); }, true},
      {"Enter", [](qm::TestDriver& d) { d.Key(VK_RETURN); }, true},
      {"Cancel in the menu bar", [](qm::TestDriver& d) { d.TapMenuBarButton(0); }, false},
      {"Escape", [](qm::TestDriver& d) { d.Key(VK_ESCAPE); }, false},
  };
  for (const Case& c : cases) {
    qm::TestDriver driver;
    CReaderDlg dlg;
    bool ended = false;
    driver.Then([&] { dlg.m_nFirstLine = 2; })
        .Command(ID_OPTIONS)
        .Key(VK_TAB)
        .Key(VK_DOWN)
        .KeyDown(VK_CONTROL).Key(VK_TAB).KeyUp(VK_CONTROL)
        .Key(VK_DOWN)
        .KeyDown(VK_CONTROL).Key(VK_TAB).KeyUp(VK_CONTROL)
        .TapWhere([] {
          CDBPage* page = ShownPage<CDBPage>();
          return ListItemPoint(IDC_DATABASES, page ? page->m_listDatabases.FindStringExact(-1, u"short") : -1);
        });
    c.end(driver);
    driver.Then([&] { ended = OpenSheet() == nullptr; });
    dlg.DoModal();
    EXPECT_TRUE(ended) << c.name;
    EXPECT_EQ(driver.UnresolvedTaps(), 0) << c.name;
    EXPECT_EQ(dlg.m_nFontColor, c.ok ? 5 : 4) << c.name;
    EXPECT_EQ(dlg.m_nBgImage, c.ok ? 1 : 0) << c.name;
    EXPECT_EQ(dlg.m_strDBName, CString(c.ok ? u"short" : u"niv")) << c.name;
    EXPECT_EQ(dlg.GetVerseCount(), c.ok ? fixtures::kShortCount : fixtures::kNivCount) << c.name;
    EXPECT_EQ(dlg.m_nFirstLine, c.ok ? 0 : 2) << c.name;
    EXPECT_EQ(dlg.m_logFont.lfHeight, -16) << c.name;
  }
}

TEST_F(OptionsSheetTest, OptionsShowsThreePagesAndSelectBibleOneUnderTheTitleOption) {
  CReaderDlg dlg;
  std::vector<std::u16string> options, select;
  std::u16string optionsTitle, selectTitle;
  bool fontFirst = false, noOk = false;
  driver_.Command(ID_OPTIONS)
      .Then([&] {
        options = TabLabels();
        optionsTitle = ActiveCaption();
        fontFirst = ShownPage<CFontPage>() != nullptr;
        noOk = (CWnd::GetActiveWindow()->GetStyle() & WS_NONAVDONEBUTTON) != 0;
      })
      .TapMenuBarButton(0)
      .Command(ID_SELECT_BIBLE)
      .Then([&] {
        select = TabLabels();
        selectTitle = ActiveCaption();
      })
      .TapMenuBarButton(0);
  dlg.DoModal();
  EXPECT_EQ(options, (std::vector<std::u16string>{u"Font", u"Background", u"Database"}));
  EXPECT_EQ(select, (std::vector<std::u16string>{u"Database"}));
  EXPECT_EQ(optionsTitle, u"Option");
  EXPECT_EQ(selectTitle, u"Option");
  EXPECT_TRUE(fontFirst);
  EXPECT_TRUE(noOk);
  EXPECT_EQ(driver_.UnresolvedTaps(), 0);
}

// "Option" whatever the caption; every callback message still reaches the
// callback the sheet replaced, and its answer comes back.
TEST_F(OptionsSheetTest, TheTitleCallbackIsChainedToTheFrameworksOwn) {
  for (const char16_t* caption : {u"Caption", u"Anything else"}) {
    CMyPropertySheet sheet(caption);
    EXPECT_EQ(CMyPropertySheet::s_pfnPrevCallback, &CPropertySheet::DefaultCallback);
    EXPECT_EQ(sheet.m_psh.pfnCallback, &CMyPropertySheet::SheetCallback);
    WCHAR title[kSheetTitleLength] = u"Caption";
    EXPECT_EQ(sheet.m_psh.pfnCallback(nullptr, PSCB_GETTITLE, reinterpret_cast<LPARAM>(title)),
              CPropertySheet::DefaultCallback(nullptr, PSCB_GETTITLE, 0));
    EXPECT_EQ(std::u16string(title), u"Option");
    EXPECT_EQ(sheet.m_psh.pfnCallback(nullptr, PSCB_GETVERSION, 0), kPropertySheetVersion);
  }
}

// "Select Bible" opens the chosen database even when its name is the
// current one: a file replaced since is read anew; the verse index stays
// below the count.
TEST_F(OptionsSheetTest, SelectBibleReopensTheSameDatabase) {
  const std::string name = OwnName("reopen");
  fixtures::WriteDatabaseNamed(name, 3);
  Store([&](ReaderSettings& s) {
    s.m_strDBName = CString::FromUtf8(name);
    s.m_nVerseIndex = 2;
  });
  CReaderDlg dlg;
  int before = 0;
  driver_.Then([&] {
        before = dlg.GetVerseCount();
        fixtures::WriteDatabaseNamed(name, 7);
        dlg.m_nFirstLine = 1;
      })
      .Command(ID_SELECT_BIBLE)
      .TapMenuBarButton(2);
  dlg.DoModal();
  EXPECT_EQ(before, 3);
  EXPECT_EQ(dlg.GetVerseCount(), 7);
  EXPECT_EQ(dlg.m_nVerseIndex, 2);
  EXPECT_EQ(dlg.m_nFirstLine, 0);
  std::remove((GetInstallDir().ToUtf8() + "/" + name + ".gbd").c_str());
}

}  // namespace
