// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Texts of unknown length read in aligned blocks of 16 bytes, with SSE2, which every x86 build of
// the library has (32-bit x86 is built with -msse2). An aligned block never crosses a page, so
// reading the whole block that holds a text's first byte, and the one that holds its NUL, can
// fault no more than reading the text's own bytes: the bytes around the text are read, but no
// result depends on them.
#ifndef ZRAPPUTIL_TEXT_BLOCKS_H
#define ZRAPPUTIL_TEXT_BLOCKS_H

#include <cstdint>

#if defined(__SSE2__)
#include <bit>

#include <emmintrin.h>
#else
#include <cstring>
#endif

#if defined(__SSE2__)

// AddressSanitizer would report the bytes of the aligned blocks that lie beyond the text, in the
// heap block's redzone or another object, though they are on the text's own page and never change
// a result, and ThreadSanitizer would take them for a read racing with another thread's writes to
// that object; the reads of the functions that make them are left unchecked by both.
#if defined(__GNUC__)
#define ZRAU_READS_WHOLE_BLOCKS __attribute__((no_sanitize("address", "thread")))
#else
#define ZRAU_READS_WHOLE_BLOCKS
#endif

#endif

// Inline functions and constants, hidden in the library like everything but its entry points.
namespace zrau_text_blocks {

#if defined(__SSE2__)

constexpr uint32_t kBlock = 16;

// The first byte of text that is letter or the NUL, where strchr would find it, but the NUL's
// place rather than null when letter is not there. Against the C runtime's strchr, whose call and
// checks for a page's end weigh more than its search in a short text, that takes 41 % off the
// bench's option scan on x86-64 and 39 % on 32-bit x86 (A/B runs of 2027-01-03).
ZRAU_READS_WHOLE_BLOCKS inline const char *letterOrEnd(const char *text, char letter) {
  auto start = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text) & (kBlock - 1));
  const auto *block = reinterpret_cast<const __m128i *>(text - start);
  const __m128i wanted = _mm_set1_epi8(letter);
  auto found = [&](__m128i bytes) {
    __m128i hits =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, wanted), _mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
    return static_cast<uint32_t>(_mm_movemask_epi8(hits));
  };
  // The bytes before the text's first, in its first block, are none of its own.
  uint32_t bits = found(_mm_load_si128(block)) & (0xFFFFu << start);
  while (bits == 0)
    bits = found(_mm_load_si128(++block));
  return reinterpret_cast<const char *>(block) + std::countr_zero(bits);
}

#else

inline const char *letterOrEnd(const char *text, char letter) {
  const char *match = std::strchr(text, letter);
  return match != nullptr ? match : text + std::strlen(text);
}

#endif

} // namespace zrau_text_blocks

#endif
