// The registry file: its exact text, and its safety against a crash, a
// second running copy and a file that cannot be parsed.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>

#include <random>

#include "platform/registry/reg_text.h"
#include "tests/registry/registry_fixture.h"
#include "tests/support/answer_within.h"

namespace {

TEST_F(RegistryTest, FileHasTheRegistryEditorsLayout) {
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

// The whole file must parse, and hold the state after some whole number of
// changes: "Blob" uniform and at most one step behind "Counter".
void ExpectCompleteState(const std::string& text) {
  std::string error;
  const auto hive = qm::reg::ParseRegFile(text, &error);
  ASSERT_TRUE(hive.has_value()) << error;
  const qm::reg::Key* key = qm::reg::FindKey(hive->root(qm::reg::Root::CurrentUser), {u"Software", u"Crash"});
  if (key == nullptr) return;  // killed before its first change
  const qm::reg::Value* counter = key->FindValue(u"Counter");
  const qm::reg::Value* blob = key->FindValue(u"Blob");
  // Killed after making the key, before its first value: a whole change too.
  if (counter == nullptr && blob == nullptr) return;
  ASSERT_NE(counter, nullptr);
  if (blob == nullptr) return;
  ASSERT_EQ(blob->data.size(), 3000u);
  EXPECT_EQ(std::count(blob->data.begin(), blob->data.end(), blob->data[0]), 3000);
  const BYTE step = counter->data[0];
  EXPECT_TRUE(blob->data[0] == step || static_cast<BYTE>(blob->data[0] + 1) == step);
}

TEST_F(RegistryTest, FileSurvivesAWriterKilledMidWrite) {
  std::mt19937 random(20261217);
  bool written = false;
  constexpr int kRounds = 12;
  for (int round = 0; round < kRounds; ++round) {
    // The writer tells each change it completed on a pipe: the last round
    // waits for one, so the file holds the counter at the end whatever the
    // machine's speed.
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(told[0]);
      HKEY key = nullptr;
      RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Crash", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
      // Go on from the last step stored, so that every state on disk stays
      // one of this sequence.
      DWORD first = 0;
      QueryDword(key, u"Counter", first);
      for (DWORD step = first;; ++step) {
        SetDword(key, u"Counter", step);
        std::vector<BYTE> blob(3000, static_cast<BYTE>(step));
        RegSetValueEx(key, u"Blob", 0, REG_BINARY, blob.data(), 3000);
        const char done = 1;
        if (write(told[1], &done, 1) != 1) _exit(1);
      }
    }
    close(told[1]);
    if (round == kRounds - 1) {
      char done = 0;
      ASSERT_EQ(read(told[0], &done, 1), 1);
    }
    const timespec pause{0, static_cast<long>(std::uniform_int_distribution<>(1, 40)(random)) * 1000000L};
    nanosleep(&pause, nullptr);
    kill(child, SIGKILL);
    close(told[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Killed before its first change, the writer may have left no file yet;
    // once there, the file never goes away.
    if (std::filesystem::exists(path_)) {
      written = true;
      ExpectCompleteState(FileText());
    } else {
      EXPECT_FALSE(written) << "the file went away in round " << round;
    }
  }
  EXPECT_TRUE(FilesStartingWith("registry.reg.broken").empty());
  // The running registry reads it too.
  DWORD value = 0;
  qm::RegKey key(Create(HKEY_CURRENT_USER, u"Software\\Crash"));
  EXPECT_TRUE(QueryDword(key.Get(), u"Counter", value));
}

TEST_F(RegistryTest, TwoWritersAtOnceLoseNothing) {
  constexpr int kValuesEach = 60;
  // This copy reads the file first, so it must notice the others' changes.
  qm::RegKey mine(Create(HKEY_CURRENT_USER, u"Software\\Shared"));
  ASSERT_EQ(SetDword(mine.Get(), u"Parent", 1), ERROR_SUCCESS);

  pid_t children[2];
  for (int writer = 0; writer < 2; ++writer) {
    children[writer] = fork();
    ASSERT_GE(children[writer], 0);
    if (children[writer] == 0) {
      HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Shared");
      bool ok = key != nullptr;
      for (int i = 0; i < kValuesEach; ++i) {
        const CString name = CString::FromUtf8((writer == 0 ? "A" : "B") + std::to_string(i));
        ok = ok && SetDword(key, name, static_cast<DWORD>(i)) == ERROR_SUCCESS;
      }
      _exit(ok ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (const char* prefix : {"A", "B"}) {
    for (int i = 0; i < kValuesEach; ++i) {
      const CString name = CString::FromUtf8(prefix + std::to_string(i));
      DWORD value = 99;
      EXPECT_TRUE(QueryDword(mine.Get(), name, value) && value == static_cast<DWORD>(i))
          << prefix << i << " was lost";
    }
  }
  DWORD parent = 0;
  EXPECT_TRUE(QueryDword(mine.Get(), u"Parent", parent));
}

// A file that cannot be parsed is kept, byte for byte, under another name;
// the registry starts empty and the next change writes a new file.
TEST_F(RegistryTest, BrokenFileIsKeptAside) {
  const char* broken[] = {
      "not a registry file\n",
      "Windows Registry Editor Version 5.00\n\n\"Size\"=dword:1\n",                       // no section
      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex:0g\n",   // bad hex
      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"open\n",  // no closing quote
      "Windows Registry Editor Version 5.00\n\n[HKEY_NOWHERE\\A]\n",
      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"\xC3\x28\"\n",  // bad UTF-8
  };
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directory(dir_);
    WriteAll(path_, text);

    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"A", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    qm::RegKey created(Create(HKEY_CURRENT_USER, u"Software\\Fresh"));
    ASSERT_EQ(SetDword(created.Get(), u"V", 5), ERROR_SUCCESS);

    const auto aside = FilesStartingWith("registry.reg.broken-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), text);
    EXPECT_TRUE(qm::reg::ParseRegFile(FileText()).has_value());
    DWORD value = 0;
    EXPECT_TRUE(QueryDword(created.Get(), u"V", value) && value == 5);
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
    EXPECT_EQ(qmtest::AnswerWithin([] {
                HKEY key = nullptr;
                return RegOpenKeyEx(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key) ==
                       ERROR_FILE_NOT_FOUND;
              }),
              "no");
    EXPECT_EQ(qmtest::AnswerWithin([] {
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
