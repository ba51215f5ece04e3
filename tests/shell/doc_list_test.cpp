// The document list: the program's way to send, and the notice that says
// where a file went when no sending command is installed.
#include "platform/shell/doc_list.h"

#include <gtest/gtest.h>

#include "platform/afx.h"
#include "platform/backend/test_driver.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/window/notice.h"
#include "tests/shell/stand_in.h"

namespace {

using shell_test::StandInPath;

constexpr qm::DialogTemplate kWindow{WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 160, 160, u"Sender", 8,
                                     u"System", {}};

std::u16string NoticeText() {
  HWND notice = FindWindow(qm::kNoticeClass, nullptr);
  if (!notice) return u"";
  CString text;
  CWnd::FromHandle(notice)->GetWindowText(text);
  return text.str();
}

TEST(DocList, SendsThroughTheCommandOrSaysWhereTheCopyWent) {
  qmtest::TempDir dir;
  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  ::setenv("QUILLMERE_SYSTEM_DIR", (dir / "system").c_str(), 1);
  ::setenv("HOME", dir.path().c_str(), 1);
  dir.Write("niv.gbd", "body");
  StandInPath path(dir);
  path.AddRecorder("bluetooth-sendto");

  qm::TestDriver driver;
  CDialog window;
  window.InitModalIndirect(&kWindow);
  std::u16string afterInfrared, afterEmail;
  driver
      .Then([&] {
        CCeDocList list;
        EXPECT_TRUE(list.Create(&window, u"123", u"123", 1));
        CString file = CString::FromUtf8(dir / "niv.gbd");
        EXPECT_TRUE(list.SendIR(file.GetBuffer(0)));
        afterInfrared = NoticeText();
        EXPECT_TRUE(list.SendEMail(file.GetBuffer(0)));
        afterEmail = NoticeText();
      })
      .Then([&] { EXPECT_NE(FindWindow(qm::kNoticeClass, nullptr), nullptr); })
      .Wait(static_cast<int>(qm::kNoticeMilliseconds) + 10)
      .Then([&] { EXPECT_EQ(FindWindow(qm::kNoticeClass, nullptr), nullptr); });
  window.DoModal();
  EXPECT_EQ(path.WaitForRecord(), dir / "niv.gbd" + "\n");
  EXPECT_EQ(afterInfrared, u"");
  EXPECT_EQ(afterEmail, u"No e-mail program was found, so niv.gbd was copied to ~/system/Outbox.");
  ::unsetenv("QUILLMERE_SYSTEM_DIR");
  ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
