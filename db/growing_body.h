// GrowingBody: the expanded body of an open database (its verse table, then
// its text block, in one block that never moves), whole or still growing.
//
// A large database is not expanded before its first verse can be read: its
// header and verse table are read and checked, and a thread of its own
// expands the rest front to back, in steps, while readers take what is
// already there and wait only for what is not yet. The bytes before
// available() never change again, so readers need no lock to read them.
// The thread stops and is joined when the body is destroyed.
//
// A child of fork has no thread to grow the body: there, a body that was
// still growing ends where it was (with kLeftInParent), so that its reader
// gets what was there rather than waiting for ever.
//
// A body whose rest proves damaged (a corrupt stream, a text block shorter
// than its table says) ends with that error; what was read before stays
// valid, and its holders learn of the damage from Status.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "db/gbd_expansion.h"
#include "db/gbd_format.h"

class GrowingBody {
 public:
  // A body already whole and sound, `size` bytes.
  GrowingBody(const GbdHeader& header, HeapBlock<BYTE[]> block, size_t size);
  // A body still to be expanded by `expansion`, opened with its table
  // checked; its thread starts at once. When no thread can be started, the
  // body is expanded whole here instead, and has ended when this returns.
  explicit GrowingBody(std::unique_ptr<GbdExpansion> expansion);
  ~GrowingBody();
  GrowingBody(const GrowingBody&) = delete;
  GrowingBody& operator=(const GrowingBody&) = delete;

  const GbdHeader& header() const { return header_; }
  // The verse table (header().dwVerseCount entries), then the text block.
  const BYTE* data() const { return data_; }
  // How many bytes of data() are there; they never change again.
  size_t available() const { return available_.load(std::memory_order_acquire); }

  // Waits until the first `end` bytes are there; false when the body ended
  // short of them (damaged, or smaller).
  bool WaitFor(size_t end) const;
  // Waits until the body has ended: kNone when it is whole and sound.
  GbdError WaitUntilWhole() const;
  // Without waiting: whether the body has ended, and with which result.
  bool Ended(GbdError& error) const;
  // Whether no thread could be had and the body was expanded whole in the
  // constructor.
  bool ExpandedInPlace() const { return expandedInPlace_; }

 private:
  void Grow();
  void End(GbdError error);

  struct Registry;

  GbdHeader header_{};
  HeapBlock<BYTE[]> whole_;                 // a body given whole
  std::unique_ptr<GbdExpansion> expansion_;  // or one still growing, only touched by its thread
  const BYTE* data_ = nullptr;
  std::atomic<size_t> available_{0};
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable grown_;
  bool ended_ = false;              // under mutex_
  GbdError error_ = GbdError::kNone;  // under mutex_
  bool inForkedChild_ = false;        // this process is a child of fork
  bool expandedInPlace_ = false;
  std::thread thread_;
};
