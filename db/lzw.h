// The LZW stream of a ".gbd" body: fixed 13-bit codes, most significant bit
// first, codes 256 to 8190 defined as the stream goes, 8191 the end code.
//
// Both ends keep every detail of the format so that streams from any writer
// read back. Unlike the device's expander, a run keeps no state between
// calls, the output capacity is passed in, and a stream that breaks the
// rules is reported rather than expanded out of bounds. LzwExpander
// (db/lzw_expander.h) is the expander itself, for callers that stop early or
// read their input piece by piece.
#pragma once

#include "platform/base/wintypes.h"

inline constexpr int kLzwCodeBits = 13;
inline constexpr DWORD kLzwEndCode = 8191;
inline constexpr DWORD kLzwFirstFreeCode = 256;
inline constexpr DWORD kLzwLastCode = 8190;
inline constexpr int kLzwHashSize = 9029;     // the writer's table, a prime
inline constexpr int kLzwMaxStringLength = 4096;  // the expander's decode stack

enum class LzwStatus {
  kOk,
  kBadArguments,   // a null buffer, a negative length, no count pointer
  kUndefinedCode,  // a code more than one above the next free code
  kStringTooLong,  // a string longer than the decode stack
  kOutputFull,     // the expansion does not fit the output capacity
};

// Expands `input` into `output`, at most `outputCapacity` bytes, and stores
// the number of bytes written in `*outputLength`. Input beyond its end reads
// as one bits, so a cut stream ends cleanly at the code that holds its last
// bits. Returns FALSE (and `*status`, when given, says why) for a corrupt
// stream or one that does not fit; nothing is ever written past the capacity.
BOOL LzwDecode(const BYTE* input, int inputLength, BYTE* output, int outputCapacity,
               int* outputLength, LzwStatus* status = nullptr);

// The most bytes LzwEncode can write for `inputLength` bytes of input.
int LzwEncodeBound(int inputLength);

// Compresses `input` (at least one byte) into `output` and stores the number
// of bytes written in `*outputLength`. FALSE for an empty input or when
// `outputCapacity` is too small; LzwEncodeBound is always enough.
BOOL LzwEncode(const BYTE* input, int inputLength, BYTE* output, int outputCapacity,
               int* outputLength);
