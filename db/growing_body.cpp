#include "db/growing_body.h"

#include <pthread.h>

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// The thread makes what it expanded available in steps of this size: small
// enough that a reader waits little for a verse just ahead, large enough
// that publishing costs nothing against expanding.
constexpr size_t kGrowthStep = 64 * 1024;

}  // namespace

// The bodies that have a thread, for the fork handlers: a child of fork has
// none of their threads, so a reader there would wait for growth that never
// comes. Around a fork every body's lock is held (so that the child gets
// each in a known state), and in the child every body still growing ends
// where it is.
struct GrowingBody::Registry {
  std::mutex mutex;
  std::vector<GrowingBody*> bodies;

  static Registry& The() {
    static Registry registry;
    return registry;
  }
  static void BeforeFork() {
    Registry& registry = The();
    registry.mutex.lock();
    for (GrowingBody* body : registry.bodies) body->mutex_.lock();
  }
  static void AfterForkInParent() {
    Registry& registry = The();
    for (GrowingBody* body : registry.bodies) body->mutex_.unlock();
    registry.mutex.unlock();
  }
  static void AfterForkInChild() {
    Registry& registry = The();
    for (GrowingBody* body : registry.bodies) {
      body->inForkedChild_ = true;
      if (!body->ended_) {
        body->ended_ = true;
        body->error_ = GbdError::kLeftInParent;
      }
      body->mutex_.unlock();
    }
    registry.mutex.unlock();
  }
  void Add(GrowingBody* body) {
    static std::once_flag handlers;
    std::call_once(handlers, [] { ::pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild); });
    std::lock_guard lock(mutex);
    bodies.push_back(body);
  }
  void Remove(GrowingBody* body) {
    std::lock_guard lock(mutex);
    std::erase(bodies, body);
  }
};

GrowingBody::GrowingBody(const GbdHeader& header, HeapBlock<BYTE[]> block, size_t size)
    : header_(header), whole_(std::move(block)), data_(whole_.get()), available_(size), ended_(true) {}

GrowingBody::GrowingBody(std::unique_ptr<GbdExpansion> expansion)
    : header_(expansion->header()),
      expansion_(std::move(expansion)),
      data_(expansion_->block()),
      available_(expansion_->expanded()) {
  // Registered before the thread starts, so that no fork finds it running
  // unregistered.
  Registry::The().Add(this);
  try {
    thread_ = std::thread([this] { Grow(); });
  } catch (const std::system_error&) {
    // No thread to be had (a limit on threads or address space): the body
    // is expanded here, whole, before the open returns.
    Registry::The().Remove(this);
    expandedInPlace_ = true;
    Grow();
  }
}

GrowingBody::~GrowingBody() {
  stopping_.store(true, std::memory_order_relaxed);
  if (thread_.joinable()) {
    // In a child of fork the thread is the parent's: there is none to join.
    if (inForkedChild_) {
      thread_.detach();
    } else {
      thread_.join();
    }
  }
  if (expansion_) Registry::The().Remove(this);
}

void GrowingBody::Grow() {
  GbdError error = GbdError::kNone;
  size_t end = expansion_->expanded();
  while (!stopping_.load(std::memory_order_relaxed)) {
    end += kGrowthStep;
    error = expansion_->ExpandUpTo(end);
    const size_t expanded = expansion_->expanded();
    if (error != GbdError::kNone || expanded < end) break;  // damaged, or the stream ended
    {
      std::lock_guard lock(mutex_);
      available_.store(expanded, std::memory_order_release);
    }
    grown_.notify_all();
  }
  if (stopping_.load(std::memory_order_relaxed)) return End(GbdError::kNone);
  // The stream has ended (or failed): the checks of the whole body.
  if (error == GbdError::kNone) error = expansion_->Finish();
  {
    std::lock_guard lock(mutex_);
    // Damaged bytes are never given: only a sound end adds the last step.
    if (error == GbdError::kNone) available_.store(expansion_->expanded(), std::memory_order_release);
  }
  End(error);
}

void GrowingBody::End(GbdError error) {
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
    error_ = error;
  }
  grown_.notify_all();
}

bool GrowingBody::WaitFor(size_t end) const {
  if (available() >= end) return true;
  std::unique_lock lock(mutex_);
  grown_.wait(lock, [&] { return ended_ || available_.load(std::memory_order_relaxed) >= end; });
  return available_.load(std::memory_order_relaxed) >= end;
}

GbdError GrowingBody::WaitUntilWhole() const {
  std::unique_lock lock(mutex_);
  grown_.wait(lock, [&] { return ended_; });
  return error_;
}

bool GrowingBody::Ended(GbdError& error) const {
  std::lock_guard lock(mutex_);
  error = error_;
  return ended_;
}
