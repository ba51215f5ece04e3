// PostMessage from threads other than the window thread: every message
// arrives, in each thread's order, while the window thread pumps; a message
// for a window gone meanwhile is dropped. Built also with ThreadSanitizer
// (make test-threads), which fails the test on any data race.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/backend/test_driver.h"
#include "platform/ui/window/window_system.h"

namespace {

constexpr const char16_t* kCounterClass = u"CrossThreadCounter";
constexpr UINT kCount = WM_APP + 7;
constexpr int kThreads = 4;
constexpr int kPostsEach = 3000;

// What the window thread saw: (thread, sequence number) in arrival order.
std::vector<std::pair<WPARAM, LPARAM>> g_seen;

class CounterBehaviour final : public qm::WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kCount) return ::DefWindowProc(hwnd, message, wParam, lParam);
    g_seen.emplace_back(wParam, lParam);
    return 0;
  }
};

HWND MakeCounter() {
  static const bool registered = qm::RegisterWindowClass(
      qm::WindowClass{kCounterClass, [] { return std::make_unique<CounterBehaviour>(); }, RGB(255, 255, 255)});
  (void)registered;
  g_seen.clear();
  return CreateWindowEx(0, kCounterClass, u"counter", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                        nullptr, nullptr);
}

TEST(CrossThreadPost, EveryMessageArrivesInEachThreadsOrderWhileTheWindowThreadPumps) {
  qm::TestDriver driver;
  HWND counter = MakeCounter();
  ASSERT_NE(counter, nullptr);
  std::atomic<int> refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&refused, counter, t] {
      for (int i = 0; i < kPostsEach; ++i)
        if (!PostMessage(counter, kCount, static_cast<WPARAM>(t), i)) ++refused;
    });
  }
  // The window thread goes on with its own work meanwhile.
  for (int i = 0; i < 200; ++i) PostMessage(counter, kCount, kThreads, i);
  driver.WaitUntil([] { return g_seen.size() == static_cast<size_t>((kThreads * kPostsEach) + 200); });
  driver.RunUntilIdle();
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(refused.load(), 0);
  ASSERT_EQ(g_seen.size(), static_cast<size_t>(kThreads * kPostsEach + 200));
  std::vector<LPARAM> next(kThreads + 1, 0);
  for (const auto& [thread, sequence] : g_seen) {
    ASSERT_LE(thread, static_cast<WPARAM>(kThreads));
    EXPECT_EQ(sequence, next[thread]) << "thread " << thread;
    next[thread] = sequence + 1;
  }
}

TEST(CrossThreadPost, AMessageForAWindowGoneMeanwhileIsDropped) {
  qm::TestDriver driver;
  HWND gone = MakeCounter();
  HWND kept = MakeCounter();
  ASSERT_NE(gone, nullptr);
  DestroyWindow(gone);
  std::thread poster([gone, kept] {
    PostMessage(gone, kCount, 1, 1);
    PostMessage(kept, kCount, 2, 2);
  });
  poster.join();
  driver.RunUntilIdle();
  EXPECT_EQ(g_seen, (std::vector<std::pair<WPARAM, LPARAM>>{{2, 2}}));
}

}  // namespace
