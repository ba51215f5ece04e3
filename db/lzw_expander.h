// LzwExpander: the expander of a ".gbd" body as an object that can stop and
// go on. It expands as far as its caller asks, so that a reader can stop at
// the verse it wants, or print verses while the rest still waits; and it
// takes its input either whole from memory or piece by piece from a reader,
// so that a file need not be held whole.
//
// The result, byte for byte and failure for failure, is that of unfolding
// every code's prefix chain onto the 4096-byte decode stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "db/lzw.h"

class LzwExpander {
 public:
  // Gives up to `count` bytes of the stream in `buffer`; fewer only at the
  // end of the stream. Returns how many it gave.
  using ReadFunction = size_t (*)(void* context, BYTE* buffer, size_t count);

  // Over a stream held whole in memory (`input` may be null when `length`
  // is 0). `output` has room for `capacity` bytes; nothing is written past
  // it.
  LzwExpander(const BYTE* input, size_t length, BYTE* output, size_t capacity);
  // Over a stream given piece by piece by `read`.
  LzwExpander(ReadFunction read, void* context, BYTE* output, size_t capacity);
  ~LzwExpander();
  LzwExpander(const LzwExpander&) = delete;
  LzwExpander& operator=(const LzwExpander&) = delete;

  // Expands until at least `wanted` bytes of output exist, the end code is
  // read, or the stream proves corrupt. Returns kOk, or why the stream was
  // refused; after a failure every call returns the same failure.
  LzwStatus ExpandTo(size_t wanted);
  LzwStatus ExpandAll() { return ExpandTo(SIZE_MAX); }

  // Where the output goes on: the bytes written so far, less those let go.
  size_t expanded() const { return pos_; }
  // All the bytes expanded so far, those let go included.
  size_t total() const { return pos_ + shift_; }

  // Once every code is defined, the expansion reads back only from the
  // output before settled(): later output may be let go. LetGo moves the
  // output from `from` on back to `to` (settled() <= to <= from <=
  // expanded()), and the expansion goes on after it; the bytes between are
  // gone. So a reader that takes the output as it comes needs no more memory
  // than the settled part and what it has not yet taken. Before every code
  // is defined, settled() is SIZE_MAX and nothing can be let go. The output
  // capacity counts all the bytes expanded, those let go included.
  size_t settled() const;
  void LetGo(size_t from, size_t to);
  // Whether the end code has been read: the output is complete.
  bool finished() const { return finished_; }
  // How many bits of the stream have been read as codes, from its start;
  // once finished, the end code is the last 13 of them.
  std::uint64_t bitsRead() const { return bitsBefore_ + bitPos_; }
  LzwStatus status() const { return status_; }

 private:

  void Define();
  void Refill();
  DWORD NextCodeCarefully();
  bool Step(DWORD code);
  size_t Room() const { return capacity_ - pos_ - shift_; }
  size_t FastPathLimit(size_t wanted) const;
  bool FastPathOpen();
  bool ExpandWhileGrowing(size_t wanted);
  bool ExpandWithFullDictionary(size_t wanted);
  // Records why the stream is refused; false, to end the expansion.
  bool Fail(LzwStatus why);

  // The input window: the whole stream, or the piece read last.
  const BYTE* window_ = nullptr;
  size_t windowLength_ = 0;
  size_t bitPos_ = 0;  // of the next code, in the window
  std::uint64_t bitsBefore_ = 0;  // of the stream, before the window
  ReadFunction read_ = nullptr;
  void* readContext_ = nullptr;
  bool inputEnded_ = false;  // the reader has nothing more to give
  std::unique_ptr<BYTE[]> buffer_;  // the window's storage when reading

  BYTE* output_;
  size_t capacity_;
  size_t pos_ = 0;
  size_t shift_ = 0;    // bytes let go
  size_t oldPos_ = 0, oldLength_ = 0;  // the previous code's string
  DWORD nextFree_ = kLzwFirstFreeCode;
  bool started_ = false;
  bool finished_ = false;
  LzwStatus status_ = LzwStatus::kOk;
  // Where each code's string starts in the output, 256 to nextFree_ (the
  // start of the code to be defined next).
  std::unique_ptr<std::uint32_t[]> starts_;
};
