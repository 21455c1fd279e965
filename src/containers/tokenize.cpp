// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The delimiter tokenizer: one private copy of the text, cut in place, and one array of pointers
// into it.
#include "zrapputil.h"
#include "zros.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Both passes over the copy look at a block of bytes at a time, as one bit per byte, so that their
// cost follows the number of tokens and delimiters rather than the number of bytes, and a loop
// over the bits of a block ends, mispredicted, only once per block. The bits fill a machine word,
// so that every operation on them is a plain instruction on 32-bit targets too.
using Bits = uintptr_t;
constexpr uint32_t kBlock = sizeof(Bits) * 8;

// Bit i is set where block[i] is the delimiter, for the first size bytes (at most kBlock). A whole
// block is compared 16 bytes at a time with SSE2, which takes 70 % off the bench's 1 MiB tokenize
// job on x86-64 and 49 % on 32-bit x86, against the byte loop alone (A/B runs of 2026-12-24).
Bits delimiterBits(const char *block, uint32_t size, char delimiter) {
  Bits bits = 0;
#if defined(__SSE2__)
  if (size == kBlock) {
    const __m128i wanted = _mm_set1_epi8(delimiter);
    for (uint32_t i = 0; i < kBlock; i += 16) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + i));
      bits |= Bits{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)))} << i;
    }
    return bits;
  }
#endif
  for (uint32_t i = 0; i < size; ++i)
    bits |= static_cast<Bits>(block[i] == delimiter) << i;
  return bits;
}

// Hands visit each block of the span with its delimiter bits and the bits of the bytes that start
// a token: a byte that is no delimiter and follows one or the start of the span. The bits of a
// block are computed before visit sees it, so visit may overwrite the delimiters.
// The loop counts down the bytes left: a 32-bit position counted up would wrap, and the loop never
// end, for a span less than a block short of 2^32 bytes.
template <typename Visit>
void forEachBlock(char *span, uint32_t size, char delimiter, Visit visit) {
  Bits previous = 1; // the start of the span counts as a delimiter before its first byte
  for (uint32_t left = size; left != 0; span += kBlock) {
    uint32_t inBlock = left < kBlock ? left : kBlock;
    left -= inBlock;
    Bits delimiters = delimiterBits(span, inBlock, delimiter);
    Bits starts = ~delimiters & (delimiters << 1 | previous);
    // cppcheck-suppress knownConditionTrueFalse ; false: only the last block may be short
    if (inBlock < kBlock)
      starts &= (Bits{1} << inBlock) - 1;
    previous = delimiters >> (kBlock - 1);
    visit(span, delimiters, starts);
  }
}

} // namespace

extern "C" {

ZRAU_API ZrError ZrAuTokenize(const char *text, char delimiter, uint32_t *count,
                              char ***tokens) noexcept {
  uint32_t length = ZrOsStrlen(text);
  if (length == 0) {
    *count = 0;
    *tokens = nullptr;
    return ZrError_Success;
  }
  if (length == UINT32_MAX)
    return ZrError_InsufficientMemory;
  auto *buffer = static_cast<char *>(ZrOsAlloc(length + 1));
  if (buffer == nullptr)
    return ZrError_InsufficientMemory;

  const char *first = text;
  const char *stop = text + length;
  while (first < stop && *first == delimiter)
    ++first;
  if (first == stop) {
    ZrOsFree(buffer);
    *count = 0;
    *tokens = nullptr;
    return ZrError_Success;
  }
  const char *last = stop - 1;
  while (*last == delimiter) // stops at *first at the latest
    --last;
  auto span = static_cast<uint32_t>(last - first + 1);
  ZrOsStrncpy(buffer, first, span);
  buffer[span] = '\0';

  uint32_t found = 0;
  // Without the processor's instruction std::popcount calls a helper of GCC's runtime library,
  // linked into this one. The bench's tokenize job took 0 to 5 % more time with it than with a
  // hand-written count on 32-bit x86 and none on x86-64 (A/B runs of 2026-12-24): within the
  // spread, and below what would pay for the hand-written one.
  forEachBlock(buffer, span, delimiter, [&](char *, Bits, Bits starts) {
    found += static_cast<uint32_t>(std::popcount(starts));
  });
  // An array whose size does not fit the allocator's 32 bits fails as one that could not be had.
  if (found > UINT32_MAX / sizeof(char *) - 1) {
    ZrOsFree(buffer);
    *count = 0;
    *tokens = nullptr;
    return ZrError_InsufficientMemory;
  }
  *count = found;
  auto *array =
      static_cast<char **>(ZrOsAlloc((found + 1) * static_cast<uint32_t>(sizeof(char *))));
  *tokens = array;
  if (array == nullptr) {
    ZrOsFree(buffer);
    *count = 0;
    return ZrError_InsufficientMemory;
  }

  array[found] = nullptr;
  char **next = array;
  forEachBlock(buffer, span, delimiter, [&](char *block, Bits delimiters, Bits starts) {
    for (; starts != 0; starts &= starts - 1)
      *next++ = block + std::countr_zero(starts);
    for (; delimiters != 0; delimiters &= delimiters - 1)
      block[std::countr_zero(delimiters)] = '\0';
  });
  return ZrError_Success;
}

ZRAU_API void ZrAuTokenFree(uint32_t /*count*/, char **tokens) noexcept {
  if (tokens != nullptr && tokens[0] != nullptr) {
    ZrOsFree(tokens[0]);
    ZrOsFree(tokens);
  }
}
}
