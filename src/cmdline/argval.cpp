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

// Digits are gathered in 64 bits while the value is below kFull, so that the next one surely fits;
// every digit after that only counts as a power of ten, which keeps texts of any length within the
// precision of a double. The counts are as wide as a text can be long, so that no number of digits
// wraps them.
struct Digits {
  uint64_t value = 0;
  size_t count = 0;   // digits read
  size_t dropped = 0; // digits read but not held in value
};

constexpr uint64_t kFull = UINT64_MAX / 10 - 1; // the value at which digits stop being gathered

// The digit's value, or 10 or more for a byte that is no digit.
uint32_t digitOf(char byte) {
  return static_cast<unsigned char>(byte) - uint32_t{'0'};
}

const char *readDigits(const char *p, Digits &digits) {
  const char *start = p;
  uint64_t value = 0;
  // The first nineteen digits always fit (10^19 - 1 < kFull * 10), so their loop tests nothing
  // else. One loop for all digits, testing the count or the value at each, took 23 to 28 % more
  // time on the bench's decimal job on x86-64 and 0 to 7 % more on 32-bit x86 (A/B runs of
  // 2026-12-24).
  for (uint32_t digit; (digit = digitOf(*p)) < 10 && p - start < 19; ++p)
    value = value * 10 + digit;
  for (uint32_t digit; (digit = digitOf(*p)) < 10; ++p) {
    if (value < kFull)
      value = value * 10 + digit;
    else
      ++digits.dropped;
  }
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

  // The result is defined by this sequence of roundings to double: the quotient of the fraction's
  // digits and their power of ten first, then its sum with the integer part. Both branches compute
  // exactly that. The first one serves where both parts fit in 32 bits and nothing was dropped:
  // there each part converts to double in one instruction, where a 64-bit one takes a sequence
  // (through the x87 unit and memory on 32-bit x86), and no power needs steps. It takes 18 % off
  // the bench's decimal job on x86-64 and 24 % on 32-bit x86 (A/B runs of 2026-12-24).
  double magnitude;
  if (whole.value <= UINT32_MAX && whole.dropped == 0 && fraction.count <= 9) {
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
