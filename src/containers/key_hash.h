// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The hash table's key hash, apart from the table so that the benchmarks can time it alone, and the
// bucket that it gives, apart so that the tests can check its remainder against the division:
// start from 0 and, for each byte before the NUL taken as a signed number, hash = hash * 31 + byte,
// in 32-bit unsigned arithmetic. The bucket of every key, and so the order of iteration, follows
// from it bit for bit on every target.
//
// With SSE2 the key is read in aligned blocks of 16 bytes, the bytes around it included, which is
// safe for the reason text_blocks.h gives; those weigh nothing in the hash. A block's bytes are
// summed with precomputed powers of 31 in independent products, and the blocks are chained by one
// multiplication each, so that no byte is tested for the NUL on its own and a key's end costs no
// branch of its own: the last block's bytes take the weights for as many bytes as the key has left
// there, from a table in which the bytes from the NUL on weigh 0. Against four bytes per step (the
// form below, for other processors), that takes 39 % off the hash of the bench's keys of 15 and 16
// bytes on x86-64 (5.43 to 3.31 ns) and 40 % on 32-bit x86 (5.68 to 3.38 ns), 70 % off keys of 100
// bytes on both (30.1 to 8.98 ns, 30.3 to 8.94 ns), and 11 % off the bench's finds in 1,000 entries
// on x86-64 and 31 % on 32-bit x86 (A/B runs of 2027-01-03).
#ifndef ZRAPPUTIL_CONTAINERS_KEY_HASH_H
#define ZRAPPUTIL_CONTAINERS_KEY_HASH_H

#include <cstdint>

#if defined(__SSE2__)
#include "../text_blocks.h"

#include <array>
#include <bit>

#include <emmintrin.h>
#endif

// Inline functions and constants, hidden in the library like everything but its entry points.
namespace zrau_key_hash {

#if defined(__SSE2__)

using zrau_text_blocks::kBlock;

// powers[k] = 31^k modulo 2^32, for k from 0 to kBlock.
constexpr std::array<uint32_t, kBlock + 1> powers = [] {
  std::array<uint32_t, kBlock + 1> p{};
  p[0] = 1;
  for (uint32_t k = 1; k <= kBlock; ++k)
    p[k] = p[k - 1] * 31;
  return p;
}();

// The weights of a block's bytes when its first count bytes belong to the key: 31^(count - 1 - i)
// for byte i below count and 0 for the rest, so that the bytes from the NUL on weigh nothing. Each
// weight is split as high * 65536 + low, both halves 16-bit numbers taken as signed, so that the
// multiply-and-add of pairs of 16-bit numbers makes exact 32-bit sums of a byte's products with
// each half. Only the high half's sum modulo 2^16 matters: it is shifted up by 16 bits.
struct alignas(16) Weights {
  std::array<int16_t, kBlock> low;
  std::array<int16_t, kBlock> high;
};
constexpr std::array<Weights, kBlock + 1> weightsFor = [] {
  std::array<Weights, kBlock + 1> rows{};
  for (uint32_t count = 0; count <= kBlock; ++count) {
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t weight = powers[count - 1 - i];
      auto low = static_cast<int16_t>(weight & 0xFFFF);
      rows[count].low[i] = low;
      rows[count].high[i] = static_cast<int16_t>((weight - static_cast<uint32_t>(low)) >> 16);
    }
  }
  return rows;
}();

// masks[count]: all bits set in the 16-bit numbers of the first count bytes, 0 in the rest. The
// bytes from the NUL on weigh nothing, but they are also set to 0, as valgrind's memcheck follows a
// value's definedness exactly through an and but not through a product: a byte past the NUL that
// was never written, times 0, would make the whole hash undefined for it. The mask is taken to the
// bytes once they are 16-bit numbers, so that it is fetched while they are widened.
struct alignas(16) Mask {
  std::array<int16_t, kBlock> lanes;
};
constexpr std::array<Mask, kBlock + 1> masks = [] {
  std::array<Mask, kBlock + 1> rows{};
  for (uint32_t count = 0; count <= kBlock; ++count)
    for (uint32_t i = 0; i < count; ++i)
      rows[count].lanes[i] = -1;
  return rows;
}();

inline __m128i load(const int16_t *values) {
  return _mm_load_si128(reinterpret_cast<const __m128i *>(values));
}

// The lane-wise sums of two vectors of four 32-bit numbers, modulo 2^32. The compilers' own vector
// arithmetic makes the same instruction as the intrinsic, which clang-tidy 14 reports at no place
// in the source, so that no comment there can tell it that the intrinsic is meant.
inline __m128i add32(__m128i a, __m128i b) {
  using Lanes [[gnu::vector_size(16)]] = uint32_t;
  return std::bit_cast<__m128i>(std::bit_cast<Lanes>(a) + std::bit_cast<Lanes>(b));
}

// The sum of the block's signed bytes times their weights, modulo 2^32; of the bytes in the mask
// only, if there is one.
inline uint32_t weighted(__m128i bytes, const Weights &weights, const Mask *mask = nullptr) {
  // Each byte to a signed 16-bit number: the byte twice in a 16-bit lane, shifted down by 8.
  __m128i first = _mm_srai_epi16(_mm_unpacklo_epi8(bytes, bytes), 8);
  __m128i second = _mm_srai_epi16(_mm_unpackhi_epi8(bytes, bytes), 8);
  if (mask != nullptr) {
    first = _mm_and_si128(first, load(mask->lanes.data()));
    second = _mm_and_si128(second, load(mask->lanes.data() + 8));
  }
  __m128i low = add32(_mm_madd_epi16(first, load(weights.low.data())),
                      _mm_madd_epi16(second, load(weights.low.data() + 8)));
  __m128i high = add32(_mm_madd_epi16(first, load(weights.high.data())),
                       _mm_madd_epi16(second, load(weights.high.data() + 8)));
  __m128i sums = add32(low, _mm_slli_epi32(high, 16));
  sums = add32(sums, _mm_shuffle_epi32(sums, 0x4E)); // lanes 2, 3, 0, 1
  sums = add32(sums, _mm_shuffle_epi32(sums, 0xB1)); // lanes 1, 0, 3, 2
  return static_cast<uint32_t>(_mm_cvtsi128_si32(sums));
}

// Bit i is set where byte i of the block is 0.
inline uint32_t nulBits(__m128i bytes) {
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
}

ZRAU_READS_WHOLE_BLOCKS inline uint32_t keyHash(const char *key) {
  auto start = static_cast<int>(reinterpret_cast<uintptr_t>(key) & (kBlock - 1));
  const auto *block = reinterpret_cast<const __m128i *>(key - start);
  const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  // The bytes before the key's first, in its first block, are set to 0.
  __m128i bytes = _mm_and_si128(_mm_load_si128(block),
                                _mm_cmpgt_epi8(index, _mm_set1_epi8(static_cast<char>(start - 1))));
  // A 0 before the key's first byte is none of its bytes, and no NUL of it either.
  uint32_t nuls = nulBits(bytes) & (0xFFFFu << start);
  uint32_t hash = 0;
  while (nuls == 0) {
    hash = hash * powers[kBlock] + weighted(bytes, weightsFor[kBlock]);
    bytes = _mm_load_si128(++block);
    nuls = nulBits(bytes);
  }
  auto end = static_cast<uint32_t>(std::countr_zero(nuls));
  return hash * powers[end] + weighted(bytes, weightsFor[end], &masks[end]);
}

#else

// Elsewhere four bytes are taken per step, hash * 31^4 + b0 * 31^3 + b1 * 31^2 + b2 * 31 + b3,
// which is four steps of hash * 31 + byte with a quarter of the dependent multiplications, and
// only the key's own bytes are read. Against one byte per step, that took 17 to 28 % off the
// bench's finds in 1,000 entries on x86-64 and 16 % on 32-bit x86 (A/B runs of 2026-12-24), before
// SSE2 took its place there. A machine word at a time, with aligned loads and the weights of the
// SSE2 form, gave the same hashes but took 35 % more time than this for the bench's keys when
// built for x86-64 without SSE2, and 26 % more for 32-bit x86 (6 % less and 2 % more for keys of
// 100 bytes), so it went (A/B runs of 2027-01-03).
inline uint32_t keyHash(const char *key) {
  uint32_t hash = 0;
  // NOLINTBEGIN(bugprone-signed-char-misuse,cert-str34-c): the bytes are signed, as said above
  for (const auto *p = reinterpret_cast<const signed char *>(key);; p += 4) {
    auto b0 = static_cast<uint32_t>(p[0]);
    if (b0 == 0)
      return hash;
    auto b1 = static_cast<uint32_t>(p[1]);
    if (b1 == 0)
      return hash * 31 + b0;
    auto b2 = static_cast<uint32_t>(p[2]);
    if (b2 == 0)
      return (hash * 31 + b0) * 31 + b1;
    auto b3 = static_cast<uint32_t>(p[3]);
    if (b3 == 0)
      return ((hash * 31 + b0) * 31 + b1) * 31 + b2;
    hash = hash * (31 * 31 * 31 * 31) + b0 * (31 * 31 * 31) + b1 * (31 * 31) + b2 * 31 + b3;
  }
  // NOLINTEND(bugprone-signed-char-misuse,cert-str34-c)
}

#endif

#if defined(__SIZEOF_INT128__)

// The bucket, hash % count, without a division where 64 x 64-bit products to 128 bits are at hand:
// the product of the hash and the reciprocal, modulo 2^64, is the fraction of the way to the next
// multiple of count, which times count gives the remainder in its high 64 bits. Lemire, Kaser and
// Kurz ("Faster remainder by direct computation", 2019, theorem 1) prove it exact for every 32-bit
// hash and count from 1 with this 64-bit reciprocal, 2^64 / count rounded up (0 for 1, whose
// remainder is 0). Against the division it took 3 % off the bench's finds in 1,000 entries on
// x86-64 (25 rounds; 1 % in another run of 15), and it was kept with the walk of its own in
// ZrAuHashtableFind, since only both together bring the finds to std::unordered_map's time, below
// it in most runs (A/B runs of 2027-01-03). 32-bit x86 has no such product and keeps the division,
// whose 32 bits take about ten cycles there.
constexpr uint64_t reciprocalOf(uint32_t count) {
  return UINT64_MAX / count + 1;
}

inline uint32_t remainder(uint32_t hash, uint32_t count, uint64_t reciprocal) {
  uint64_t fraction = reciprocal * hash;
  return static_cast<uint32_t>((static_cast<unsigned __int128>(fraction) * count) >> 64);
}

#endif

} // namespace zrau_key_hash

#endif
