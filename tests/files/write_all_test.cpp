// Writing a whole buffer: across the short writes of a pipe that a slow
// reader empties, and with the errno of a write that cannot be done.
#include "platform/files/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

namespace {

// A pipe's two ends, closed at the end.
class Pipe {
 public:
  Pipe() {
    if (::pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int read() const { return fds_[0]; }
  int write() const { return fds_[1]; }
  void CloseRead() { Close(fds_[0]); }
  void CloseWrite() { Close(fds_[1]); }

 private:
  static void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  int fds_[2];
};

TEST(WriteAll, WritesEveryByteThroughAPipeFarSmallerThanTheBuffer) {
  Pipe pipe;
  ASSERT_GE(pipe.write(), 0);
  std::string bytes(4 << 20, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  std::string received;
  std::thread reader([&] {
    char buffer[1000];  // small reads: the writer meets a full pipe again and again
    for (;;) {
      const ssize_t n = ::read(pipe.read(), buffer, sizeof buffer);
      if (n <= 0) break;
      received.append(buffer, static_cast<size_t>(n));
    }
  });
  EXPECT_EQ(qm::WriteAll(pipe.write(), bytes), 0);
  pipe.CloseWrite();
  reader.join();
  EXPECT_TRUE(received == bytes) << received.size() << " of " << bytes.size() << " bytes arrived";
}

TEST(WriteAll, GivesTheErrnoOfTheWriteThatFailed) {
  {
    Pipe pipe;
    pipe.CloseRead();
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &old);
    EXPECT_EQ(qm::WriteAll(pipe.write(), "verse"), EPIPE);
    ::sigaction(SIGPIPE, &old, nullptr);
  }
  EXPECT_EQ(qm::WriteAll(-1, "verse"), EBADF);
  EXPECT_EQ(qm::WriteAll(-1, ""), 0) << "nothing to write is no write";
}

}  // namespace
