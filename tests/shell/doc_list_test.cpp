// The document list: the program's way to send, and the notice that says
// where a file went when no sending command is installed.
#include "platform/shell/doc_list.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>

#include "platform/afx.h"
#include "platform/base/inherited_state.h"
#include "platform/backend/test_driver.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/window/notice.h"
#include "platform/ui/window/window_system.h"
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

// Blocks until a child of this process has ended, without reaping it: the
// window system's loop is to do that.
void WaitForAChildToEnd() {
  siginfo_t info{};
  while (::waitid(P_ALL, 0, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
}

void ExpectNoChildLeft() {
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child was left unreaped";
  EXPECT_EQ(errno, ECHILD);
  EXPECT_EQ(qm::WindowSystem::Get().WatchedChildren(), 0u);
}

// A sending command that fails is not taken for sent: once it has ended
// (learned without blocking the window) the file is copied to the Outbox
// and a notice says why; when that copy cannot be made either, the notice
// says why not.
TEST(DocList, ACommandThatFailsLeadsToTheOutboxWithANotice) {
  qmtest::TempDir dir;
  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  ::setenv("HOME", dir.path().c_str(), 1);
  dir.Write("niv.gbd", "body");
  StandInPath path(dir);
  path.AddFailing("xdg-email", 4);
  path.AddFailing("bluetooth-sendto", 1);
  struct Case {
    bool email;
    const char* systemDir;  // in the scratch folder; "file" is a file there
    std::u16string notice;
  } cases[] = {
      {true, "system", u"The e-mail program failed (xdg-email, exit status 4), so niv.gbd was copied to "
                       u"~/system/Outbox."},
      {false, "system", u"Bluetooth sending failed (bluetooth-sendto, exit status 1), so niv (2).gbd was "
                        u"copied to ~/system/Outbox."},
      {true, "file", u"The e-mail program failed (xdg-email, exit status 4), and niv.gbd could not be "
                     u"copied to ~/file/Outbox: Not a directory."},
  };
  dir.Write("file", "not a folder");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.systemDir);
    ::setenv("QUILLMERE_SYSTEM_DIR", (dir / c.systemDir).c_str(), 1);
    qm::TestDriver driver;
    CDialog window;
    window.InitModalIndirect(&kWindow);
    std::u16string atOnce, afterTheEnd;
    driver
        .Then([&] {
          CCeDocList list;
          list.Create(&window, u"123", u"123", 1);
          CString file = CString::FromUtf8(dir / "niv.gbd");
          EXPECT_TRUE(c.email ? list.SendEMail(file.GetBuffer(0)) : list.SendIR(file.GetBuffer(0)));
          atOnce = NoticeText();
          EXPECT_EQ(qm::WindowSystem::Get().WatchedChildren(), 1u);
        })
        .Then([] { WaitForAChildToEnd(); })
        .Then([&] {
          afterTheEnd = NoticeText();
          ExpectNoChildLeft();
        });
    window.DoModal();
    EXPECT_EQ(atOnce, u"") << "nothing is told while the command runs";
    EXPECT_EQ(afterTheEnd, c.notice);
  }
  EXPECT_EQ(dir.Read("system/Outbox/niv.gbd"), "body");
  EXPECT_EQ(dir.Read("system/Outbox/niv (2).gbd"), "body");
  EXPECT_FALSE(std::filesystem::exists(dir / "file/Outbox"));

  // No command at all, and no Outbox: told at once, with the reason.
  std::filesystem::remove(dir / "bin/xdg-email");
  qm::TestDriver driver;
  CDialog window;
  window.InitModalIndirect(&kWindow);
  std::u16string told;
  driver.Then([&] {
    CCeDocList list;
    list.Create(&window, u"123", u"123", 1);
    CString file = CString::FromUtf8(dir / "niv.gbd");
    EXPECT_FALSE(list.SendEMail(file.GetBuffer(0)));
    told = NoticeText();
    ExpectNoChildLeft();
  });
  window.DoModal();
  EXPECT_EQ(told, u"No e-mail program was found, and niv.gbd could not be copied to ~/file/Outbox: Not a "
                  u"directory.");
  ::unsetenv("QUILLMERE_SYSTEM_DIR");
  ::setenv("HOME", savedHome.c_str(), 1);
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
  // The started command is reaped by the loop once it has ended.
  driver.Then([] { WaitForAChildToEnd(); }).Then([] { ExpectNoChildLeft(); });
  window.DoModal();
  EXPECT_EQ(path.WaitForRecord(), dir / "niv.gbd" + "\n");
  EXPECT_EQ(afterInfrared, u"");
  EXPECT_EQ(afterEmail, u"No e-mail program was found, so niv.gbd was copied to ~/system/Outbox.");
  ::unsetenv("QUILLMERE_SYSTEM_DIR");
  ::setenv("HOME", savedHome.c_str(), 1);
}

// A program started with SIGCHLD ignored (a shell's "trap '' CHLD", a
// service manager) puts it back to its default first thing, as the
// programs' main does: else the kernel reaps the command at once, its end
// cannot be learned, and a database that was sent is told as not sent and
// copied to the Outbox.
TEST(DocList, ACommandThatSucceedsIsToldAsSentWhenSigchldWasInheritedIgnored) {
  qmtest::TempDir dir;
  ::setenv("QUILLMERE_SYSTEM_DIR", (dir / "system").c_str(), 1);
  dir.Write("niv.gbd", "body");
  StandInPath path(dir);
  path.AddRecorder("xdg-email");
  ASSERT_NE(::signal(SIGCHLD, SIG_IGN), SIG_ERR);
  qm::ResetInheritedState();

  qm::TestDriver driver;
  CDialog window;
  window.InitModalIndirect(&kWindow);
  std::u16string afterTheEnd = u"not reached";
  driver
      .Then([&] {
        CCeDocList list;
        list.Create(&window, u"123", u"123", 1);
        CString file = CString::FromUtf8(dir / "niv.gbd");
        EXPECT_TRUE(list.SendEMail(file.GetBuffer(0)));
      })
      .Then([] { WaitForAChildToEnd(); })
      .Then([&] {
        afterTheEnd = NoticeText();
        ExpectNoChildLeft();
      });
  window.DoModal();
  ::signal(SIGCHLD, SIG_DFL);
  EXPECT_EQ(path.WaitForRecord(), "--attach\n" + dir / "niv.gbd" + "\n");
  EXPECT_EQ(afterTheEnd, u"");
  EXPECT_FALSE(std::filesystem::exists(dir / "system/Outbox"));
  ::unsetenv("QUILLMERE_SYSTEM_DIR");
}

// A notice breaks a path too long for a line after a separator, between
// names: it paints as the same text with the line broken there by hand.
TEST(DocList, ANoticeBreaksALongPathBetweenNames) {
  const std::u16string folder = u"~/.config/quillmere/";
  const std::u16string name = u"registry-of-the-reader.reg";
  qm::TestDriver driver;
  CDialog window;
  window.InitModalIndirect(&kWindow);
  // The work area, below the navigation bar and its clock.
  auto workArea = [&] {
    std::vector<std::uint32_t> pixels;
    for (int y = 26; y < 294; ++y) {
      for (int x = 0; x < 240; ++x) pixels.push_back(driver.Pixel(x, y));
    }
    return pixels;
  };
  std::vector<std::uint32_t> asPath, byHand;
  driver.Then([&] { qm::ShowNotice(window.m_hWnd, folder + name); })
      .Then([&] { asPath = workArea(); })
      .Then([&] { qm::ShowNotice(window.m_hWnd, folder + u"\n" + name); })
      .Then([&] { byHand = workArea(); });
  window.DoModal();
  ASSERT_FALSE(asPath.empty());
  EXPECT_TRUE(asPath == byHand);
}

}  // namespace
