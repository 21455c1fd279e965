// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Argument values: whole-text conversion to 32-bit numbers, and the decimal reader behind the
// float conversion.
#include "zrapputil.h"
#include "zros.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The decimal reader's results are defined by rounding each step to double. Arithmetic carried in
// wider registers, as on the x87 unit, would round twice and give other results.
static_assert(
    FLT_EVAL_METHOD == 0,
    "double arithmetic must round to double: on 32-bit x86 build with -msse2 -mfpmath=sse");

namespace {

bool usedWholeText(const char *text, const char *end) {
  return end != nullptr && end != text && *end == '\0';
}

constexpr std::array kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;

// Past 10^22 the power is applied in steps. Once the value has become infinite, or zero, no further
// step changes it, so the steps stop there and an exponent from billions of digits costs no more
// than one of a few hundred.
double scaleUp(double value, size_t exponent) {
  for (; exponent > kLargestExactPower; exponent -= kLargestExactPower) {
    value *= kPowersOfTen[kLargestExactPower];
    if (value == HUGE_VAL)
      return value;
  }
  return value * kPowersOfTen[exponent];
}

double scaleDown(double value, size_t exponent) {
  for (; exponent > kLargestExactPower; exponent -= kLargestExactPower) {
    value /= kPowersOfTen[kLargestExactPower];
    if (value == 0.0)
      return value;
  }
  return value / kPowersOfTen[exponent];
}

bool isDigit(char byte) {
  return static_cast<unsigned char>(byte - '0') < 10;
}

// Digits are gathered in 64 bits; once nineteen significant ones are held, further digits only
// count as a power of ten, which keeps texts of any length within the precision of a double. The
// counts are as wide as a text can be long, so that no number of digits wraps them.
struct Digits {
  uint64_t value = 0;
  size_t count = 0;   // digits read
  size_t dropped = 0; // digits read but not held in value
};

// The digits past the nineteenth, of long numbers only, out of line so that the loop which short
// numbers reach stays small enough to be inlined. Zeros ahead of the first significant digit, and
// every digit once the value is full, leave the value as it is: the C runtime's scan passes over
// such runs, however long.
[[gnu::noinline]] const char *readMoreDigits(const char *p, uint64_t &value, size_t &dropped) {
  if (value == 0)
    p += std::strspn(p, "0");
  for (; isDigit(*p) && value < UINT64_MAX / 10 - 1; ++p)
    value = value * 10 + static_cast<uint64_t>(*p - '0');
  dropped = std::strspn(p, "0123456789");
  return p + dropped;
}

// The first nineteen digits always fit, so the loop that takes them, the only one that short
// numbers reach, needs no check of its own on the value.
const char *readDigits(const char *p, Digits &digits) {
  const char *start = p;
  uint64_t value = 0;
  for (; isDigit(*p) && p - start < 19; ++p)
    value = value * 10 + static_cast<uint64_t>(*p - '0');
  if (isDigit(*p))
    p = readMoreDigits(p, value, digits.dropped);
  digits.value = value;
  digits.count = static_cast<size_t>(p - start);
  return p;
}

double readDecimal(const char *text, char **end) {
  const char *p = text;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+')
    ++p;
  Digits whole;
  p = readDigits(p, whole);
  if (*p != '.') {
    if (whole.count == 0)
      return 0.0;
    *end = const_cast<char *>(p);
    double magnitude = scaleUp(static_cast<double>(whole.value), whole.dropped);
    return negative ? -magnitude : magnitude;
  }
  Digits fraction;
  p = readDigits(p + 1, fraction);
  if (whole.count + fraction.count == 0)
    return 0.0;
  *end = const_cast<char *>(p);

  double magnitude;
  if (whole.value <= UINT32_MAX && whole.dropped == 0 && fraction.count <= 9) {
    // Within 32-bit accumulators the result is defined by this exact sequence of roundings:
    // the quotient of numerator and denominator first, then its sum with the integer part. The
    // denominator, 10^count with count at most 9, is exact in a double, so the table serves.
    magnitude =
        static_cast<double>(static_cast<uint32_t>(fraction.value)) / kPowersOfTen[fraction.count] +
        static_cast<double>(static_cast<uint32_t>(whole.value));
  } else {
    double wholePart = scaleUp(static_cast<double>(whole.value), whole.dropped);
    double fractionPart =
        scaleDown(static_cast<double>(fraction.value), fraction.count - fraction.dropped);
    magnitude = wholePart + fractionPart;
  }
  return negative ? -magnitude : magnitude;
}

} // namespace

extern "C" {

ZRAU_API double ZrAuStrtod(const char *text, char **end) noexcept {
  char *ignored;
  if (end == nullptr)
    end = &ignored;
  *end = const_cast<char *>(text);
  return text == nullptr ? 0.0 : readDecimal(text, end);
}

ZRAU_API ZrError ZrAuGetArgValU32(const char *text, uint32_t *result, uint32_t /*extra*/) noexcept {
  if (text == nullptr)
    return ZrError_TestCommandLineError;
  char *end = nullptr;
  *result = ZrUStrtoul(text, &end, 0);
  return usedWholeText(text, end) ? ZrError_Success : ZrError_TestCommandLineError;
}

ZRAU_API ZrError ZrAuGetArgValS32(const char *text, int32_t *result, uint32_t extra) noexcept {
  bool negative = false;
  if (text != nullptr && (*text == '-' || *text == '+')) {
    negative = *text == '-';
    ++text;
  }
  uint32_t magnitude;
  if (ZrAuGetArgValU32(text, &magnitude, extra) != ZrError_Success)
    return ZrError_TestCommandLineError;
  *result = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
  return ZrError_Success;
}

ZRAU_API ZrError ZrAuGetArgValF32(const char *text, float *result) noexcept {
  if (text == nullptr)
    return ZrError_TestCommandLineError;
  char *end = nullptr;
  *result = static_cast<float>(ZrAuStrtod(text, &end));
  return usedWholeText(text, end) ? ZrError_Success : ZrError_TestCommandLineError;
}
}
