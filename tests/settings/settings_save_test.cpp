// Storing the settings at "ok": all 13 values or none, whatever runs beside
// it or stops it, and a store that failed is known, with its reason.
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <random>
#include <string>

#include "platform/registry/registry.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/full_disk.h"
#include "tests/support/killed_saving.h"

namespace {

// A set of settings in which every one of the 13 values differs from those
// of the sets with other numbers and from the first-start values.
ReaderSettings Numbered(int n) {
  ReaderSettings s;
  std::fill(std::begin(s.m_logFont.lfFaceName), std::end(s.m_logFont.lfFaceName), 0);
  s.m_logFont.lfHeight = -20 - n;
  s.m_nFontColor = 10 + n;
  s.m_logFont.lfWeight = 100 + n;
  s.m_logFont.lfItalic = n % 2;
  s.m_logFont.lfUnderline = n % 2;
  s.m_logFont.lfStrikeOut = n % 2;
  const std::u16string face = u"Face " + std::u16string(1, static_cast<char16_t>(u'A' + n));
  std::copy(face.begin(), face.end(), s.m_logFont.lfFaceName);
  s.m_nBgColor = 20 + n;
  s.m_nBgImage = 30 + n;
  s.m_bIsImage = n % 2;
  s.m_bRandom = n % 2;
  s.m_nVerseIndex = 1000 + n;
  s.m_strDBName = CString(u"db" + std::u16string(1, static_cast<char16_t>(u'a' + n)));
  return s;
}

std::string Describe(const ReaderSettings& s) {
  return std::to_string(s.m_logFont.lfHeight) + " " + std::to_string(s.m_nFontColor) + " " +
         std::to_string(s.m_logFont.lfWeight) + " " + std::to_string(s.m_logFont.lfItalic) +
         std::to_string(s.m_logFont.lfUnderline) + std::to_string(s.m_logFont.lfStrikeOut) + " " +
         CString(s.m_logFont.lfFaceName).ToUtf8() + " " + std::to_string(s.m_nBgColor) + " " +
         std::to_string(s.m_nBgImage) + " " + std::to_string(s.m_bIsImage) +
         std::to_string(s.m_bRandom) + " " + std::to_string(s.m_nVerseIndex) + " " +
         s.m_strDBName.ToUtf8();
}

bool Same(const ReaderSettings& a, const ReaderSettings& b) { return Describe(a) == Describe(b); }

ReaderSettings Loaded() {
  ReaderSettings s;
  s.LoadSettings();
  return s;
}

// Two programs press "ok" at once, over and over, each with a set of its
// own; whenever it is read, the registry holds one whole set.
TEST_F(SettingsTest, TwoProgramsSavingAtOnceLeaveOneWholeSet) {
  constexpr int kSaves = 40;
  pid_t children[2];
  for (int n = 0; n < 2; ++n) {
    children[n] = fork();
    ASSERT_GE(children[n], 0);
    if (children[n] == 0) {
      bool ok = true;
      for (int i = 0; i < kSaves; ++i) ok = Numbered(n).SaveSettings() && ok;
      _exit(ok ? 0 : 1);
    }
  }
  const std::string first = Describe(ReaderSettings()), a = Describe(Numbered(0)),
                    b = Describe(Numbered(1));
  int running = 2, reads = 0;
  int status[2] = {0, 0};
  while (running > 0) {
    const std::string seen = Describe(Loaded());
    ++reads;
    ASSERT_TRUE(seen == first || seen == a || seen == b) << "a mixed set: " << seen;
    for (int n = 0; n < 2; ++n) {
      if (children[n] != 0 && waitpid(children[n], &status[n], WNOHANG) == children[n]) {
        children[n] = 0;
        --running;
      }
    }
  }
  for (int n = 0; n < 2; ++n) EXPECT_TRUE(WIFEXITED(status[n]) && WEXITSTATUS(status[n]) == 0);
  const std::string last = Describe(Loaded());
  EXPECT_TRUE(last == a || last == b) << last << " after " << reads << " reads";
}

// A program killed at any point of an "ok" leaves the set stored before it
// or the new one, never a part of each.
TEST_F(SettingsTest, AProgramKilledInTheMiddleOfASaveLeavesTheOldOrTheNewSet) {
  std::mt19937 random(1217);
  int reported = -1;
  for (int round = 0; round < 10; ++round) {
    const auto last =
        qmtest::KillWhileSaving(reported + 1, std::uniform_int_distribution<>(1, 8)(random),
                                [](int n) { return Numbered(n % 5).SaveSettings() != FALSE; });
    ASSERT_TRUE(last.has_value()) << "the saving program failed on its own";
    reported = *last;
    const ReaderSettings stored = Loaded();
    EXPECT_TRUE(Same(stored, Numbered(reported % 5)) || Same(stored, Numbered((reported + 1) % 5)))
        << Describe(stored) << " after save " << reported;
  }
  // Whatever the killed saves left beside the file goes with the next one.
  ASSERT_TRUE(Numbered(1).SaveSettings());
  for (const auto& entry : fs::directory_iterator(registry_.parent_path())) {
    EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();
  }
}

// "ok" through a settings path that is a symbolic link stores into the
// link's target and keeps the link.
TEST_F(SettingsTest, ASymbolicLinkToTheSettingsIsKept) {
  fs::create_directories(dir_ / "elsewhere");
  fs::create_symlink(dir_ / "elsewhere" / "settings.reg", registry_);
  ASSERT_TRUE(Numbered(2).SaveSettings());
  EXPECT_TRUE(fs::is_symlink(registry_));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "elsewhere" / "settings.reg"));
  EXPECT_TRUE(Same(Loaded(), Numbered(2)));
  ASSERT_TRUE(Numbered(3).SaveSettings()) << "the second save goes through the link too";
  EXPECT_TRUE(fs::is_symlink(registry_));
  EXPECT_TRUE(Same(Loaded(), Numbered(3)));
}

// A settings file that cannot be written: the save says so, with the file
// and the system's reason, and what was stored before stays.
TEST_F(SettingsTest, AFailedSaveIsToldAndKeepsWhatWasStored) {
  ASSERT_TRUE(Numbered(1).SaveSettings());
  const std::string before = RegistryText();
  fs::remove(registry_);
  fs::create_directory(registry_);  // a folder where the file belongs
  EXPECT_FALSE(Numbered(2).SaveSettings());
  qm::RegistryFailure failure = qm::LastRegistryFailure();
  EXPECT_EQ(failure.file, registry_.string());
  EXPECT_EQ(failure.reason, std::strerror(EISDIR));

  // A full disk.
  fs::remove(registry_);
  fs::create_directory(dir_ / "full");
  ::setenv("QUILLMERE_REGISTRY", (dir_ / "full" / "registry.reg").c_str(), 1);
  const std::string answer = qmtest::WithFullDisk(
      (dir_ / "full").string(), [](const std::string&) { Numbered(1).SaveSettings(); },
      [](const qmtest::FullDisk& disk) -> std::string {
        const std::string file = disk.folder + "/registry.reg";
        const std::string stored = qmtest::ReadWhole(file);
        if (Numbered(2).SaveSettings()) return "the save on a full disk said it was stored";
        const qm::RegistryFailure failure = qm::LastRegistryFailure();
        if (failure.file != file) return "the failure names " + failure.file;
        if (failure.reason != std::strerror(disk.error)) return "the reason given: " + failure.reason;
        if (qmtest::ReadWhole(file) != stored) return "the file changed";
        if (!Same(Loaded(), Numbered(1))) return "the stored set is not the one before";
        for (const auto& entry : fs::directory_iterator(disk.folder)) {
          if (entry.path().filename().string().find(".new-") != std::string::npos)
            return "a temporary file was left: " + entry.path().string();
        }
        return {};
      });
  EXPECT_EQ(answer, "");
  EXPECT_FALSE(before.empty());
}

}  // namespace
