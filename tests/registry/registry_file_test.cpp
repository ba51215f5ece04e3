// The registry file: its exact text, and its safety against a crash, a
// second running copy and a file that cannot be parsed.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <random>

#include "platform/registry/reg_store.h"
#include "platform/registry/reg_text.h"
#include "tests/registry/registry_fixture.h"
#include "tests/support/answer_unless_stuck.h"
#include "tests/support/killed_saving.h"

namespace {

TEST_F(RegistryTest, FileHasTheRegistryEditorsLayout) {
  {  // the keys are written as their handles close
    qm::RegKey init(Create(HKEY_CURRENT_USER, u"Software\\Tarnwick\\Quillmere\\Init"));
    ASSERT_EQ(SetDword(init.Get(), u"Size", static_cast<DWORD>(-16)), ERROR_SUCCESS);
    ASSERT_EQ(SetString(init.Get(), u"FontName", u"Courier New"), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(init.Get(), u"Bold", 700), ERROR_SUCCESS);
    ASSERT_EQ(SetString(init.Get(), u"Path \"q\"", u"C:\\Program Files\\Quillmere"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(init.Get(), nullptr, u"default"), ERROR_SUCCESS);
    std::vector<BYTE> blob(30);
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<BYTE>(i * 9);
    ASSERT_EQ(RegSetValueEx(init.Get(), u"Blob", 0, REG_BINARY, blob.data(), 30), ERROR_SUCCESS);
    const char16_t multi[] = u"ab\0c\0";
    ASSERT_EQ(RegSetValueEx(init.Get(), u"List", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), 12),
              ERROR_SUCCESS);
    qm::RegKey search(Create(HKEY_CURRENT_USER, u"Software\\Tarnwick\\Quillmere\\Search"));
    ASSERT_EQ(SetDword(search.Get(), u"MatchCase", 0), ERROR_SUCCESS);
    qm::RegKey machine(Create(HKEY_LOCAL_MACHINE, u"Software\\Übung"));
    ASSERT_EQ(SetString(machine.Get(), u"Grüße", u"é"), ERROR_SUCCESS);
  }
  EXPECT_EQ(FileText(),
            "Windows Registry Editor Version 5.00\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software]\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Tarnwick]\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Tarnwick\\Quillmere]\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Tarnwick\\Quillmere\\Init]\n"
            "\"Size\"=dword:fffffff0\n"
            "\"FontName\"=\"Courier New\"\n"
            "\"Bold\"=dword:000002bc\n"
            "\"Path \\\"q\\\"\"=\"C:\\\\Program Files\\\\Quillmere\"\n"
            "@=\"default\"\n"
            "\"Blob\"=hex:00,09,12,1b,24,2d,36,3f,48,51,5a,63,6c,75,7e,87,90,99,a2,ab,b4,bd,\\\n"
            "  c6,cf,d8,e1,ea,f3,fc,05\n"
            "\"List\"=hex(7):61,00,62,00,00,00,63,00,00,00,00,00\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Tarnwick\\Quillmere\\Search]\n"
            "\"MatchCase\"=dword:00000000\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\Software]\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Übung]\n"
            "\"Grüße\"=\"é\"\n"
            "\n");
}

// The whole file must parse and hold the values of one whole save: "Blob"
// filled with the byte of "Counter", one step on from `reported` at most.
void ExpectWholeSave(const std::string& text, DWORD reported) {
  std::string error;
  const auto hive = qm::reg::ParseRegFile(text, &error);
  ASSERT_TRUE(hive.has_value()) << error;
  const qm::reg::Key* key = qm::reg::FindKey(hive->root(qm::reg::Root::CurrentUser), {u"Software", u"Crash"});
  ASSERT_NE(key, nullptr) << "a save was reported, so the key is there";
  const qm::reg::Value* counter = key->FindValue(u"Counter");
  const qm::reg::Value* blob = key->FindValue(u"Blob");
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(blob, nullptr);
  ASSERT_EQ(counter->data.size(), 4u);
  DWORD step = 0;
  std::memcpy(&step, counter->data.data(), 4);
  EXPECT_TRUE(step == reported || step == reported + 1) << step << " after " << reported;
  ASSERT_EQ(blob->data.size(), 3000u);
  EXPECT_EQ(std::count(blob->data.begin(), blob->data.end(), static_cast<BYTE>(step)), 3000);
}

// A writer saves two values through one key, again and again, and is killed
// at a random point of a save: the file always holds one whole save.
TEST_F(RegistryTest, FileHoldsWholeSavesWhenTheWriterIsKilled) {
  std::mt19937 random(20261217);
  int reported = 0;
  for (int round = 0; round < 12; ++round) {
    const auto last = qmtest::KillWhileSaving(
        reported + 1, std::uniform_int_distribution<>(1, 20)(random), [](int step) {
          HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Crash");
          SetDword(key, u"Counter", static_cast<DWORD>(step));
          std::vector<BYTE> blob(3000, static_cast<BYTE>(step));
          RegSetValueEx(key, u"Blob", 0, REG_BINARY, blob.data(), 3000);
          return RegCloseKey(key) == ERROR_SUCCESS;
        });
    ASSERT_TRUE(last.has_value()) << "the writer failed on its own";
    reported = *last;
    ExpectWholeSave(FileText(), static_cast<DWORD>(reported));
  }
  EXPECT_TRUE(FilesStartingWith("registry.reg.broken").empty());
  // The running registry reads it too.
  DWORD value = 0;
  qm::RegKey key(Create(HKEY_CURRENT_USER, u"Software\\Crash"));
  EXPECT_TRUE(QueryDword(key.Get(), u"Counter", value));
}

TEST_F(RegistryTest, TwoWritersAtOnceLoseNothing) {
  constexpr int kValuesEach = 60;
  // This copy wrote the file first, so it must notice the others' changes.
  qm::RegKey mine(Create(HKEY_CURRENT_USER, u"Software\\Shared"));
  ASSERT_EQ(SetDword(mine.Get(), u"Parent", 1), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(mine.Get()), ERROR_SUCCESS);

  pid_t children[2];
  for (int writer = 0; writer < 2; ++writer) {
    children[writer] = fork();
    ASSERT_GE(children[writer], 0);
    if (children[writer] == 0) {
      HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Shared");
      bool ok = key != nullptr;
      for (int i = 0; i < kValuesEach; ++i) {
        const CString name = CString::FromUtf8((writer == 0 ? "A" : "B") + std::to_string(i));
        ok = ok && SetDword(key, name, static_cast<DWORD>(i)) == ERROR_SUCCESS &&
             RegFlushKey(key) == ERROR_SUCCESS;
      }
      ok = ok && RegCloseKey(key) == ERROR_SUCCESS;
      _exit(ok ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // A key opened now sees what both wrote, and what was there before.
  qm::RegKey now;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Shared", 0, KEY_READ, now.Put()), ERROR_SUCCESS);
  for (const char* prefix : {"A", "B"}) {
    for (int i = 0; i < kValuesEach; ++i) {
      const CString name = CString::FromUtf8(prefix + std::to_string(i));
      DWORD value = 99;
      EXPECT_TRUE(QueryDword(now.Get(), name, value) && value == static_cast<DWORD>(i))
          << prefix << i << " was lost";
    }
  }
  DWORD parent = 0;
  EXPECT_TRUE(QueryDword(now.Get(), u"Parent", parent));
}

// Files the registry cannot understand: not its syntax, or too large.
std::vector<std::string> UnderstoodNot() {
  const std::string head = "Windows Registry Editor Version 5.00\n\n";
  std::string tooLarge = head + "[HKEY_CURRENT_USER\\A]\n\"x\"=dword:1\n";
  const std::string filler = "; a comment line that only takes room in the file\n";
  while (tooLarge.size() <= qm::reg::kMaxFileBytes) tooLarge += filler;
  return {
      "not a registry file\n",
      head + "\"Size\"=dword:1\n",                          // no key
      head + "[HKEY_CURRENT_USER\\A]\n\"x\"=hex:0g\n",      // bad hex
      head + "[HKEY_CURRENT_USER\\A]\n\"x\"=\"open\n",      // no closing quote
      head + "[HKEY_NOWHERE\\A]\n",
      head + "[HKEY_CURRENT_USER\\A]\n\"x\"=\"\xC3\x28\"\n",  // bad UTF-8
      head + "[HKEY_CURRENT_USER\\A]\nx=1\n",               // not a line of the syntax
      tooLarge,                                             // valid, but past the limit
  };
}

// A program that only reads never moves a file it cannot understand: it
// reads the registry as empty and says so once.
TEST_F(RegistryTest, ReadingLeavesAFileItCannotUnderstandWhereItIs) {
  for (const std::string& text : UnderstoodNot()) {
    SCOPED_TRACE(text.substr(0, 80));
    UseFile(dir_ / ("unread-" + std::to_string(text.size()) + ".reg"));
    WriteAll(path_, text);
    testing::internal::CaptureStderr();
    for (int read = 0; read < 3; ++read) {
      HKEY key = nullptr;
      EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"A", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(FileText(), text) << "the file was changed by reading";
    EXPECT_TRUE(FilesStartingWith(path_.filename().string() + ".broken").empty());
    const std::string message = "the registry file " + path_.string() + " was not understood";
    ASSERT_NE(said.find(message), std::string::npos) << said;
    EXPECT_EQ(said.find(message, said.find(message) + 1), std::string::npos) << "said more than once";
  }
}

// A change to be written keeps such a file, byte for byte, under the name
// said when it was found (once, on stderr, and once to the program that
// asks), and writes a new file.
TEST_F(RegistryTest, WritingKeepsAFileItCannotUnderstandAside) {
  for (const std::string& text : UnderstoodNot()) {
    SCOPED_TRACE(text.substr(0, 80));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directory(dir_);
    WriteAll(path_, text);

    testing::internal::CaptureStderr();
    qm::RegKey created(Create(HKEY_CURRENT_USER, u"Software\\Fresh"));
    ASSERT_EQ(SetDword(created.Get(), u"V", 5), ERROR_SUCCESS);
    EXPECT_TRUE(FilesStartingWith("registry.reg.broken-").empty()) << "moved before a write";
    const std::optional<qm::RegistryNotUnderstood> told = qm::TakeRegistryNotUnderstood();
    EXPECT_FALSE(qm::TakeRegistryNotUnderstood().has_value()) << "given twice";
    ASSERT_EQ(RegFlushKey(created.Get()), ERROR_SUCCESS);
    const std::string said = testing::internal::GetCapturedStderr();

    const auto aside = FilesStartingWith("registry.reg.broken-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadAll(aside[0]) == text) << "the file kept aside is not the file as it was";
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->file, path_.string());
    EXPECT_FALSE(told->reason.empty());
    EXPECT_EQ(told->keptAs, aside[0].string());
    const std::string where = "will be kept as " + aside[0].string();
    ASSERT_NE(said.find(where), std::string::npos) << said;
    EXPECT_EQ(said.find("was not understood", said.find("was not understood") + 1), std::string::npos)
        << "said more than once: " << said;
    EXPECT_TRUE(qm::reg::ParseRegFile(FileText()).has_value());
    DWORD value = 0;
    EXPECT_TRUE(QueryDword(created.Get(), u"V", value) && value == 5);
  }
}

// A registry file reached through a symbolic link: the link's target is
// written, and the link stays, also when the target is not there yet.
TEST_F(RegistryTest, ASymbolicLinkIsWrittenThroughAndKept) {
  std::filesystem::create_directory(dir_ / "real");
  for (const bool targetExists : {true, false}) {
    SCOPED_TRACE(targetExists ? "target there" : "target missing");
    const std::filesystem::path target = dir_ / "real" / (targetExists ? "kept.reg" : "new.reg");
    if (targetExists) WriteAll(target, "Windows Registry Editor Version 5.00\n\n");
    const std::filesystem::path link = dir_ / (targetExists ? "link.reg" : "dangling.reg");
    std::filesystem::create_symlink(std::filesystem::path("real") / target.filename(), link);
    UseFile(link);

    qm::RegKey key(Create(HKEY_CURRENT_USER, u"Software\\Linked"));
    ASSERT_EQ(SetDword(key.Get(), u"V", 9), ERROR_SUCCESS);
    ASSERT_EQ(RegFlushKey(key.Get()), ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link was replaced";
    EXPECT_EQ(std::filesystem::read_symlink(link), std::filesystem::path("real") / target.filename());
    EXPECT_NE(ReadAll(target).find("\"V\"=dword:00000009"), std::string::npos) << ReadAll(target);
  }
}

// Something other than a file where the registry file belongs (a folder, a
// pipe) is an error to report at once; it is neither waited on nor replaced.
TEST_F(RegistryTest, NotAFileIsReportedAndLeftAlone) {
  enum class Kind { kFolder, kPipe };
  for (Kind kind : {Kind::kFolder, Kind::kPipe}) {
    SCOPED_TRACE(kind == Kind::kFolder ? "folder" : "pipe");
    std::filesystem::remove_all(path_);
    if (kind == Kind::kFolder) {
      std::filesystem::create_directory(path_);
    } else {
      ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    }
    EXPECT_EQ(qmtest::AnswerUnlessStuck([] {
                HKEY key = nullptr;
                return RegOpenKeyEx(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key) ==
                       ERROR_FILE_NOT_FOUND;
              }),
              "no");
    EXPECT_EQ(qmtest::AnswerUnlessStuck([] {
                HKEY key = nullptr;
                const LONG created = RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Fresh", 0,
                                                    nullptr, REG_OPTION_NON_VOLATILE,
                                                    KEY_ALL_ACCESS, nullptr, &key, nullptr);
                if (created != ERROR_SUCCESS) return false;
                const DWORD value = 5;
                const LONG set = RegSetValueEx(key, u"V", 0, REG_DWORD,
                                               reinterpret_cast<const BYTE*>(&value), 4);
                RegCloseKey(key);
                return set == ERROR_SUCCESS;
              }),
              "no");
    EXPECT_EQ(std::filesystem::is_directory(path_), kind == Kind::kFolder);
    EXPECT_EQ(std::filesystem::is_fifo(path_), kind == Kind::kPipe);
    EXPECT_TRUE(FilesStartingWith("registry.reg.broken-").empty());
  }
}

}  // namespace
