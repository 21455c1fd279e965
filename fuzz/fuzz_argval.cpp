// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The argument converters against models of their descriptions, on random texts: the unsigned
// reading of the OS services and the whole-text rule, the signed conversion's one sign, the decimal
// reader's exact algorithm inside its 32-bit accumulators and a correctly rounded reading beyond
// them, and which results each conversion writes.
#include "fuzz.h"
#include "zrapputil.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace {

bool isSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
  return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

struct Reading {
  uint32_t value;
  size_t end; // bytes read; 0 when nothing was
};

// The OS services' strtoul with radix 0: white space, one sign, then a hexadecimal, octal or
// decimal number. A number beyond 32 bits is not read at all.
Reading unsignedReading(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && isSpace(text[at]))
    ++at;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+'))
    ++at;
  int base = 10;
  if (text.substr(at).starts_with('0')) {
    base = 8;
    if (at + 2 < text.size() && (text[at + 1] | 0x20) == 'x' && isHexDigit(text[at + 2])) {
      base = 16;
      at += 2;
    }
  }
  uint32_t magnitude = 0;
  const char *digits = text.data() + at;
  const auto [stop, error] = std::from_chars(digits, text.data() + text.size(), magnitude, base);
  if (error == std::errc::result_out_of_range)
    return {UINT32_MAX, 0};
  if (error != std::errc())
    return {0, 0};
  return {negative ? 0u - magnitude : magnitude, static_cast<size_t>(stop - text.data())};
}

// The decimal reader's grammar: a sign, digits, and a '.' with more digits, one digit at least.
struct Decimal {
  bool negative = false;
  bool point = false;
  std::string_view whole;
  std::string_view fraction;
  size_t end = 0; // 0 when no number is there
};

Decimal decimalIn(std::string_view text) {
  Decimal decimal;
  size_t at = 0;
  decimal.negative = text.starts_with('-');
  if (text.starts_with('-') || text.starts_with('+'))
    at = 1;
  const size_t wholeStart = at;
  while (at < text.size() && isDigit(text[at]))
    ++at;
  decimal.whole = text.substr(wholeStart, at - wholeStart);
  if (at < text.size() && text[at] == '.') {
    decimal.point = true;
    const size_t fractionStart = ++at;
    while (at < text.size() && isDigit(text[at]))
      ++at;
    decimal.fraction = text.substr(fractionStart, at - fractionStart);
  }
  if (!decimal.whole.empty() || !decimal.fraction.empty())
    decimal.end = at;
  return decimal;
}

// Inside the accumulators' range the result is defined bit for bit: the fraction's digits divided
// by their power of ten, then the integer part added, each step rounded to double. Returns false
// beyond that range.
bool exactResult(const Decimal &decimal, double &result) {
  uint32_t whole = 0;
  if (!decimal.whole.empty() &&
      std::from_chars(decimal.whole.data(), decimal.whole.data() + decimal.whole.size(), whole)
              .ec != std::errc())
    return false;
  if (decimal.fraction.size() > 9)
    return false;
  uint32_t numerator = 0;
  uint32_t denominator = 1;
  for (char digit : decimal.fraction) {
    numerator = numerator * 10 + static_cast<uint32_t>(digit - '0');
    denominator *= 10;
  }
  // Stored through volatile, so that each step is rounded to double even on a processor that
  // computes with more precision.
  const volatile double quotient =
      static_cast<double>(numerator) / static_cast<double>(denominator);
  const volatile double magnitude = quotient + static_cast<double>(whole);
  result = decimal.negative ? -magnitude : magnitude;
  return true;
}

// Beyond the accumulators' range the result must lie within a relative 1e-9 of the text's value.
// A double cannot keep that promise at the ends of its range, so there the rule is: below the
// normal range the bound is the one that holds at its bottom (1e-9 of DBL_MIN, in absolute
// terms), and an infinite result is right exactly when the value is within the bound of DBL_MAX
// or above it.
bool closeEnough(double result, const std::string &number, bool negative) {
  const long double value = std::strtold(number.c_str(), nullptr);
  if (std::signbit(result) != negative)
    return false;
  if (std::isinf(value)) // too large even for long double
    return std::isinf(result);
  const long double magnitude = std::fabs(value);
  if (std::isinf(result))
    return magnitude >= static_cast<long double>(DBL_MAX) * (1 - 1e-9L);
  const long double bound = 1e-9L * std::max(magnitude, static_cast<long double>(DBL_MIN));
  return std::fabs(static_cast<long double>(result) - value) <= bound;
}

template <typename T> bool sameBits(T left, T right) {
  return std::memcmp(&left, &right, sizeof(T)) == 0;
}

constexpr uint32_t kUntouched[] = {0xDEADBEEF, 0x12345678};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::Input input(data, size);
  const std::string original = input.rest();
  const fuzz::Text text(original);
  const std::string_view view(text.get(), text.size());
  auto wholeText = [&](size_t end) {
    return end != 0 && end == view.size() ? ZrError_Success : ZrError_TestCommandLineError;
  };

  // Unsigned: the value read is stored whatever follows it.
  const Reading reading = unsignedReading(view);
  uint32_t u32 = kUntouched[0];
  FUZZ_CHECK(ZrAuGetArgValU32(text.get(), &u32, 0) == wholeText(reading.end));
  FUZZ_CHECK(u32 == reading.value);

  // Signed: one sign byte, the rest as unsigned, and nothing stored on failure.
  const bool negative = view.starts_with('-');
  const size_t signLength = negative || view.starts_with('+');
  const Reading magnitude = unsignedReading(view.substr(signLength));
  const bool accepted = magnitude.end != 0 && magnitude.end + signLength == view.size();
  for (uint32_t untouched : kUntouched) {
    int32_t s32 = static_cast<int32_t>(untouched);
    const ZrError status = ZrAuGetArgValS32(text.get(), &s32, untouched);
    FUZZ_CHECK(status == (accepted ? ZrError_Success : ZrError_TestCommandLineError));
    uint32_t expected = untouched;
    if (accepted)
      expected = negative ? 0u - magnitude.value : magnitude.value;
    FUZZ_CHECK(static_cast<uint32_t>(s32) == expected);
  }

  // The decimal reader, with and without an end pointer.
  const Decimal decimal = decimalIn(view);
  char *end = nullptr;
  const double value = ZrAuStrtod(text.get(), &end);
  FUZZ_CHECK(end == text.get() + decimal.end);
  FUZZ_CHECK(sameBits(ZrAuStrtod(text.get(), nullptr), value));
  double exact;
  if (decimal.end == 0)
    FUZZ_CHECK(sameBits(value, 0.0));
  else if (exactResult(decimal, exact))
    FUZZ_CHECK(sameBits(value, exact));
  else
    FUZZ_CHECK(closeEnough(value, original.substr(0, decimal.end), decimal.negative));

  // Single precision: the decimal reader's result rounded, stored whatever follows it.
  float f32 = -1.0f;
  FUZZ_CHECK(ZrAuGetArgValF32(text.get(), &f32) == wholeText(decimal.end));
  FUZZ_CHECK(sameBits(f32, static_cast<float>(value)));

  FUZZ_CHECK(text.unchanged(original));
  return 0;
}
