// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The text primitives of the OS services, shared by the stand-in library and the tests'
// fault-injecting copy of it so that both read text exactly alike.
#ifndef ZROS_TEXT_H
#define ZROS_TEXT_H

#include <cstdint>
#include <cstring>

namespace zros {

inline uint32_t strlen32(const char *text) {
  size_t length = std::strlen(text);
  return length > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(length);
}

inline char *strncpy32(char *destination, const char *source, uint32_t size) {
  // Unlike strncpy, nothing is padded after the NUL: callers rely only on the copy itself.
  const void *nul = std::memchr(source, 0, size);
  size_t count = nul != nullptr ? static_cast<const char *>(nul) - source + 1 : size;
  std::memcpy(destination, source, count);
  return destination;
}

// Only the test against zero is part of the contract, so the C runtime's answer is passed on as
// it is and the call becomes a plain jump into strcmp.
inline int32_t strcmp32(const char *left, const char *right) {
  return std::strcmp(left, right);
}

// The digit's value in any radix up to 36, or 36 for a byte that is no digit.
inline uint32_t digitValue(unsigned char byte) {
  uint32_t decimal = byte - uint32_t{'0'};
  if (decimal < 10)
    return decimal;
  uint32_t letter = (byte | 0x20u) - uint32_t{'a'};
  return letter < 26 ? letter + 10 : 36;
}

inline bool isSpace(unsigned char byte) {
  return byte == ' ' || byte - uint32_t{'\t'} < 5;
}

// Reads the digits at p into result and returns the first byte after them, or null once the
// number no longer fits in 32 bits. With the base a constant, multiplying by it costs a shift or
// two additions rather than a multiplication on every digit's dependent path: against one loop for
// every base, that takes 14 % off the bench's unsigned conversion on x86-64 and on 32-bit x86,
// which is mostly this function (A/B runs of 2026-12-24). The number is gathered in a machine
// word. One of 64 bits holds any 32-bit value times the radix plus a digit, so the test for
// overflow can follow the multiplication. With 32 bits it comes first, against the largest value
// that leaves room for one more digit, so that a 32-bit target never carries the number in a pair
// of registers: against a 64-bit value there, that takes 14 to 17 % off the bench's unsigned
// conversion on 32-bit x86 (7.45 to 6.41 ns and 7.33 to 6.05 ns, two A/B runs of 2027-01-03).
template <uint32_t kBase>
inline const unsigned char *accumulate(const unsigned char *p, uint32_t &result, uint32_t base) {
  const uint32_t radix = kBase != 0 ? kBase : base;
  // With 32 bits, the largest value that one more digit leaves in range, and the largest digit
  // that may follow it.
  // cppcheck-suppress zerodiv ; false: radix is kBase, or for kBase 0 a base from 2 to 36
  [[maybe_unused]] const uint32_t largest = UINT32_MAX / radix;
  [[maybe_unused]] const uint32_t last = UINT32_MAX - largest * radix;
  uintptr_t value = 0;
  for (;; ++p) {
    uint32_t digit = kBase != 0 && kBase <= 10 ? *p - uint32_t{'0'} : digitValue(*p);
    if (digit >= radix) {
      result = static_cast<uint32_t>(value);
      return p;
    }
    if constexpr (UINTPTR_MAX > UINT32_MAX) {
      value = value * radix + digit;
      if (value > UINT32_MAX)
        return nullptr;
    } else {
      if (value >= largest && (value > largest || digit > last))
        return nullptr;
      value = value * radix + digit;
    }
  }
}

// strtoul of a 32-bit C runtime, except that a number too large for 32 bits is not read at all,
// so that no caller ever sees a wrapped or saturated value as if it had been written.
inline uint32_t strtoul32(const char *text, char **end, int32_t radix) {
  const auto *p = reinterpret_cast<const unsigned char *>(text);
  *end = const_cast<char *>(text);
  if (radix < 0 || radix == 1 || radix > 36)
    return 0;
  while (isSpace(*p))
    ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+')
    ++p;
  auto base = static_cast<uint32_t>(radix);
  if ((base == 0 || base == 16) && p[0] == '0' && (p[1] | 0x20) == 'x' && digitValue(p[2]) < 16) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    base = p[0] == '0' ? 8 : 10;
  }
  uint32_t value = 0;
  const unsigned char *stop = base == 10   ? accumulate<10>(p, value, base)
                              : base == 16 ? accumulate<16>(p, value, base)
                              : base == 8  ? accumulate<8>(p, value, base)
                                           : accumulate<0>(p, value, base);
  if (stop == nullptr)
    return UINT32_MAX;
  if (stop == p)
    return 0;
  *end = reinterpret_cast<char *>(const_cast<unsigned char *>(stop));
  return negative ? 0u - value : value;
}

} // namespace zros

#endif
