// Changes kept with their key handle: seen through it at once, written in
// one rewrite when it is closed or flushed, never half.
#include <signal.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/registry/reg_text.h"
#include "tests/registry/registry_fixture.h"

namespace {

using qm::reg::Root;

// The keys of a registry file's text.
class FileView {
 public:
  explicit FileView(const std::string& text) {
    std::string error;
    auto parsed = qm::reg::ParseRegFile(text.empty() ? qm::reg::FormatRegFile({}) : text, &error);
    EXPECT_TRUE(parsed.has_value()) << error;
    if (parsed) hive_ = std::move(*parsed);
  }
  const qm::reg::Key* Key(const qm::reg::KeyPath& path) const {
    return qm::reg::FindKey(hive_.root(Root::CurrentUser), path);
  }

 private:
  qm::reg::Hive hive_;
};

TEST_F(RegistryTest, ChangesWaitForTheCloseOrAFlushOfTheirHandle) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Pending");
  ASSERT_EQ(SetDword(key, u"A", 1), ERROR_SUCCESS);
  ASSERT_EQ(SetString(key, u"B", u"two"), ERROR_SUCCESS);
  DWORD value = 0;
  EXPECT_TRUE(QueryDword(key, u"A", value) && value == 1) << "the handle sees its own change";
  EXPECT_FALSE(std::filesystem::exists(path_)) << "a new key is written with its values, not before";
  HKEY other = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Pending", 0, KEY_READ, &other),
            ERROR_FILE_NOT_FOUND);

  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  const FileView afterFlush(FileText());
  const qm::reg::Key* written = afterFlush.Key({u"Software", u"Pending"});
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->values.size(), 2u);
  qm::RegKey(Create(key, u"Sub"));  // closed at once: in the file
  const std::string before = FileText();

  // A value deleted, a subkey deleted, a value set: seen through the handle,
  // not through another, not in the file.
  ASSERT_EQ(RegDeleteValue(key, u"A"), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKey(key, u"Sub"), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key, u"C", 3), ERROR_SUCCESS);
  EXPECT_FALSE(QueryDword(key, u"A", value));
  EXPECT_EQ(RegOpenKeyEx(key, u"Sub", 0, KEY_READ, &other), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValue(key, u"A"), ERROR_FILE_NOT_FOUND) << "already deleted through it";
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Pending", 0, KEY_READ, &other), ERROR_SUCCESS);
  qm::RegKey otherHolder(other);
  EXPECT_TRUE(QueryDword(other, u"A", value) && value == 1);
  EXPECT_FALSE(QueryDword(other, u"C", value));
  EXPECT_EQ(FileText(), before);

  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  const FileView afterClose(FileText());
  written = afterClose.Key({u"Software", u"Pending"});
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->FindValue(u"A"), nullptr);
  EXPECT_NE(written->FindValue(u"B"), nullptr);
  EXPECT_NE(written->FindValue(u"C"), nullptr);
  EXPECT_EQ(written->FindSubkey(u"Sub"), nullptr);
  EXPECT_TRUE(QueryDword(other, u"C", value) && value == 3) << "others see it once written";
}

TEST_F(RegistryTest, AKeyDeletedThroughItsHandleGoesAtTheClose) {
  qm::RegKey(Create(HKEY_CURRENT_USER, u"Software\\Doomed"));
  HKEY doomed = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Doomed", 0, KEY_ALL_ACCESS, &doomed),
            ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKey(doomed, u""), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(doomed, u"X", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(SetDword(doomed, u"X", 1), ERROR_KEY_DELETED);
  EXPECT_NE(FileView(FileText()).Key({u"Software", u"Doomed"}), nullptr);
  ASSERT_EQ(RegCloseKey(doomed), ERROR_SUCCESS);
  EXPECT_EQ(FileView(FileText()).Key({u"Software", u"Doomed"}), nullptr);

  // A key made and deleted before it was written never reaches the file.
  const std::string before = FileText();
  HKEY passing = Create(HKEY_CURRENT_USER, u"Software\\Passing");
  ASSERT_EQ(SetDword(passing, u"X", 1), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKey(passing, u""), ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(passing), ERROR_SUCCESS);
  EXPECT_EQ(FileText(), before);
}

// A program killed while it holds changes leaves the file as it was: the
// key it was making is not there at all, rather than there without values.
TEST_F(RegistryTest, AProgramKilledBeforeItClosesItsKeyLeavesTheFileAsItWas) {
  qm::RegKey earlier(Create(HKEY_CURRENT_USER, u"Software\\Earlier"));
  ASSERT_EQ(SetDword(earlier.Get(), u"Kept", 7), ERROR_SUCCESS);
  earlier.Reset();
  const std::string before = FileText();

  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Half");
    for (LPCWSTR name : {u"One", u"Two", u"Three"}) SetDword(key, name, 1);
    SetDword(key, u"Kept", 8);
    const char done = 'd';
    (void)!write(ready[1], &done, 1);
    pause();  // killed here, its key still open
    _exit(0);
  }
  close(ready[1]);
  char done = 0;
  ASSERT_EQ(read(ready[0], &done, 1), 1);
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(FileText(), before);
}

// A write that fails is told by the flush or the close. A flush keeps the
// changes for another try; a close ends the handle all the same.
TEST_F(RegistryTest, AFailedWriteIsToldAndAFlushCanBeTriedAgain) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Kept");
  ASSERT_EQ(SetDword(key, u"A", 1), ERROR_SUCCESS);
  std::filesystem::create_directory(path_);  // a folder where the file belongs
  EXPECT_EQ(RegFlushKey(key), ERROR_CANTREAD);
  const qm::RegistryFailure failure = qm::LastRegistryFailure();
  EXPECT_EQ(failure.file, path_.string());
  EXPECT_EQ(failure.reason, std::strerror(EISDIR));

  std::filesystem::remove(path_);
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  const FileView file(FileText());
  const qm::reg::Key* written = file.Key({u"Software", u"Kept"});
  ASSERT_NE(written, nullptr);
  EXPECT_NE(written->FindValue(u"A"), nullptr) << "the change was kept for the second flush";

  ASSERT_EQ(SetDword(key, u"B", 2), ERROR_SUCCESS);
  std::filesystem::remove(path_);
  std::filesystem::create_directory(path_);
  EXPECT_EQ(RegCloseKey(key), ERROR_CANTREAD);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE) << "closed all the same";
}

}  // namespace
