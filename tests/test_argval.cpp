// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Argument values: the whole-text rule, what is written on failure, and the decimal reader's
// exact rounding.
#include "giant_text.h"
#include "zrapputil.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

constexpr ZrError kOk = ZrError_Success;
constexpr ZrError kRefused = ZrError_TestCommandLineError;

template <typename T> struct Case {
  const char *text;
  ZrError status;
  bool written;
  T value; // what the result holds afterwards when written
};

constexpr uint32_t kUntouchedU = 0xDEADBEEF;

TEST(GetArgValU32, WholeTextRuleAndRadixPrefixes) {
  const Case<uint32_t> cases[] = {
      {"0", kOk, true, 0},
      {"42", kOk, true, 42},
      {"4294967295", kOk, true, 4294967295u},
      {"0x1F", kOk, true, 31},
      {"0XfF", kOk, true, 255},
      {"0x9aA", kOk, true, 0x9AA},
      {"017", kOk, true, 15},
      // White space is the bytes \t to \r and the space, and nothing beside them.
      {" \t\n12", kOk, true, 12},
      {"\v\f\r12", kOk, true, 12},
      {"\01012", kRefused, true, 0}, // 0x08, then "12"
      {"\01612", kRefused, true, 0}, // 0x0E
      {"\01712", kRefused, true, 0}, // 0x0F
      {"\03712", kRefused, true, 0}, // 0x1F
      {"!12", kRefused, true, 0},    // 0x21
      {"+7", kOk, true, 7},
      {"-1", kOk, true, 4294967295u},
      {"-4294967295", kOk, true, 1},
      {"12 ", kRefused, true, 12},
      {"12x", kRefused, true, 12},
      {"08", kRefused, true, 0},
      {"0x", kRefused, true, 0},
      {"0xg", kRefused, true, 0},
      {"", kRefused, true, 0},
      {"   ", kRefused, true, 0},
      {"x", kRefused, true, 0},
      {"--1", kRefused, true, 0},
      // Too large for 32 bits: refused as a whole, on every word size.
      {"4294967296", kRefused, true, 4294967295u},
      {"99999999999", kRefused, true, 4294967295u},
      {"0x100000000", kRefused, true, 4294967295u},
      {"-4294967296", kRefused, true, 4294967295u},
      {"000000000000000000000000000000001", kOk, true, 1},
      // Each radix up to its largest 32-bit value and one past it.
      {"0xFFFFFFFF", kOk, true, 4294967295u},
      {"0x0000000000ABCDEF", kOk, true, 0xABCDEF},
      {"037777777777", kOk, true, 4294967295u},
      {"040000000000", kRefused, true, 4294967295u},
      {"0x1FFFFFFFF", kRefused, true, 4294967295u},
  };
  for (const auto &c : cases) {
    uint32_t result = kUntouchedU;
    EXPECT_EQ(ZrAuGetArgValU32(c.text, &result, 0), c.status) << '"' << c.text << '"';
    EXPECT_EQ(result, c.written ? c.value : kUntouchedU) << '"' << c.text << '"';
  }
  // The bytes beside the digits' and the letters' ranges ('/' and ':' beside 0-9, '`' and '@'
  // beside a and A, 'g' and 'G' beside f and F, '{' and '[' beside z and Z) end a number in every
  // radix, and after "0x" they make it no hexadecimal prefix.
  for (char beside : {'/', ':', '`', '@', 'g', 'G', '{', '['}) {
    for (std::string number : {"1", "01", "0x1", "0x"}) {
      const std::string text = number + beside;
      uint32_t result = kUntouchedU;
      EXPECT_EQ(ZrAuGetArgValU32(text.c_str(), &result, 0), kRefused) << '"' << text << '"';
      EXPECT_EQ(result, number == "0x" ? 0u : 1u) << '"' << text << '"';
    }
  }
  uint32_t result = kUntouchedU;
  EXPECT_EQ(ZrAuGetArgValU32(nullptr, &result, 0), kRefused);
  EXPECT_EQ(result, kUntouchedU);
}

TEST(GetArgValS32, OneSignThenTheUnsignedRules) {
  constexpr int32_t kUntouched = 0x5EED;
  const Case<int32_t> cases[] = {
      {"-12", kOk, true, -12},
      {"+12", kOk, true, 12},
      {"12", kOk, true, 12},
      {"-0x10", kOk, true, -16},
      {"2147483647", kOk, true, INT32_MAX},
      {"-2147483648", kOk, true, INT32_MIN},
      {"4294967295", kOk, true, -1},
      {"-4294967295", kOk, true, 1},
      {"2147483648", kOk, true, INT32_MIN},
      {"--5", kOk, true, 5}, // the second sign is the unsigned reader's: minus minus five
      {"-", kRefused, false, 0},
      {"+", kRefused, false, 0},
      {"", kRefused, false, 0},
      {"-12 ", kRefused, false, 0},
      {"4294967296", kRefused, false, 0},
      {"-4294967296", kRefused, false, 0},
  };
  for (const auto &c : cases) {
    int32_t result = kUntouched;
    EXPECT_EQ(ZrAuGetArgValS32(c.text, &result, 0), c.status) << '"' << c.text << '"';
    EXPECT_EQ(result, c.written ? c.value : kUntouched) << '"' << c.text << '"';
  }
  int32_t result = kUntouched;
  EXPECT_EQ(ZrAuGetArgValS32(nullptr, &result, 0), kRefused);
  EXPECT_EQ(result, kUntouched);
}

uint64_t bitsOf(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The value that the fraction-then-sum algorithm gives, written out for the tests' literals.
double fractionThenSum(uint32_t whole, uint32_t numerator, uint32_t denominator) {
  return static_cast<double>(numerator) / static_cast<double>(denominator) +
         static_cast<double>(whole);
}

TEST(Strtod, ExactRoundingInsideTheAccumulators) {
  struct StrtodCase {
    const char *text;
    double value;
    size_t consumed;
  } cases[] = {
      {"12.5x", 12.5, 4},
      {"5.", 5.0, 2},
      {".5", 0.5, 2},
      {"1e3", 1.0, 1},
      {"-0.25", -0.25, 5},
      {"+3", 3.0, 2},
      {"4294967295", 4294967295.0, 10},
      {"-4294967295", -4294967295.0, 11},
      {"4294967295.999999999", fractionThenSum(4294967295u, 999999999u, 1000000000u), 20},
      {"1.5.5", 1.5, 3},
      // The bytes beside the digits end a number, past the accumulators' nineteen digits too.
      {"1:", 1.0, 1},
      {"9/", 9.0, 1},
      {"0.5:", 0.5, 3},
      {"0.5/", 0.5, 3},
      {"00000000000000000000001:", 1.0, 23},
      {"100000000000000000000/", 1e20, 21},
      {"100000000000000000000:", 1e20, 21},
      {"007.0700", fractionThenSum(7, 700, 10000), 8},
      // Not the double nearest to the text: one unit in the last place above it.
      {"1.14", std::nextafter(1.14, 2.0), 4},
      {"0.000000001", 1e-9, 11},
      {"123456789.123456789", fractionThenSum(123456789u, 123456789u, 1000000000u), 19},
      // Each step is rounded to double: computed in x87 extended precision and rounded at the
      // end, these come out one unit in the last place off.
      {"1.63363", 0x1.a235935fc3b50p+0, 7},
      {"1.989", 0x1.fd2f1a9fbe76cp+0, 5},
      {"3.295312679", 0x1.a5ccce4d33174p+1, 11},
      // Leading zeros beyond nineteen digits still leave the integer part within 32 bits.
      {"0000000000000000000012.5", 12.5, 24},
  };
  for (const auto &c : cases) {
    char *end = nullptr;
    double value = ZrAuStrtod(c.text, &end);
    EXPECT_EQ(bitsOf(value), bitsOf(c.value)) << '"' << c.text << "\" gave " << value;
    EXPECT_EQ(end, c.text + c.consumed) << '"' << c.text << '"';
  }
  EXPECT_EQ(ZrAuStrtod("1.14", nullptr), 1.1400000000000001);
  EXPECT_NE(ZrAuStrtod("1.14", nullptr), 1.14);
}

TEST(Strtod, FractionThenSumOnRandomTexts) {
  std::mt19937 random(11);
  for (int i = 0; i < 100000; ++i) {
    uint32_t whole = static_cast<uint32_t>(random()) >> (random() % 32);
    uint32_t digits = random() % 10, denominator = 1;
    for (uint32_t d = 0; d < digits; ++d)
      denominator *= 10;
    uint32_t numerator = static_cast<uint32_t>(random()) % denominator;
    char text[32];
    std::snprintf(text, sizeof text, "%u.%0*u", whole, static_cast<int>(digits), numerator);
    if (digits == 0)
      text[std::strlen(text) - 1] = random() % 2 ? '.' : '\0'; // "12." and "12" alike
    double expected = digits == 0 ? whole : fractionThenSum(whole, numerator, denominator);
    ASSERT_EQ(bitsOf(ZrAuStrtod(text, nullptr)), bitsOf(expected)) << '"' << text << '"';
  }
}

TEST(Strtod, NoNumberLeavesTheEndAtTheStart) {
  for (const char *text : {"", ".", "-", "+", "-.", "+.", " 7", "x1", "-x", "..5", "e5"}) {
    char *end = nullptr;
    double value = ZrAuStrtod(text, &end);
    EXPECT_EQ(bitsOf(value), bitsOf(0.0)) << '"' << text << '"';
    EXPECT_EQ(end, text) << '"' << text << '"';
  }
  char *end = reinterpret_cast<char *>(&end);
  EXPECT_EQ(ZrAuStrtod(nullptr, &end), 0.0);
  EXPECT_EQ(end, nullptr);
  EXPECT_EQ(ZrAuStrtod(nullptr, nullptr), 0.0);
}

TEST(Strtod, SignOfZero) {
  EXPECT_TRUE(std::signbit(ZrAuStrtod("-0", nullptr)));
  EXPECT_TRUE(std::signbit(ZrAuStrtod("-0.0", nullptr)));
  EXPECT_TRUE(std::signbit(ZrAuStrtod("-.0", nullptr)));
  EXPECT_FALSE(std::signbit(ZrAuStrtod("-", nullptr)));
  EXPECT_FALSE(std::signbit(ZrAuStrtod("-.", nullptr)));
  EXPECT_FALSE(std::signbit(ZrAuStrtod("0", nullptr)));
}

TEST(Strtod, BeyondTheAccumulatorsNothingWraps) {
  struct Near {
    const char *text;
    double value;
  } cases[] = {
      {"12345678901", 12345678901.0},
      {"4294967296", 4294967296.0},
      {"-99999999999999999999", -1e20},
      {"18446744073709551616", 18446744073709551616.0},
      {"123456789012345678901234567890", 1.2345678901234568e29},
      {"0.1234567890123", 0.1234567890123},
      {"0.00000000000000000000000000012345", 1.2345e-28},
      {"3.14159265358979323846264338327950288", 3.14159265358979323846},
      {"4294967296.5", 4294967296.5},
      {"99999999999.99999999999", 1e11},
      // Ten and eleven fraction digits, more than 32 bits hold.
      {"0.9999999999", 0.9999999999},
      {"1.99999999999", 1.99999999999},
      // Past nineteen digits: zeros ahead of the first significant digit count for nothing, and
      // after it each one for a power of ten.
      {"000000000000000000100000", 1e5},
      {"10000000000000000000000000", 1e25},
  };
  for (const auto &c : cases) {
    char *end = nullptr;
    double value = ZrAuStrtod(c.text, &end);
    EXPECT_NEAR(value, c.value, std::fabs(c.value) * 1e-9) << '"' << c.text << '"';
    EXPECT_EQ(end, c.text + std::strlen(c.text)) << '"' << c.text << '"';
  }
  EXPECT_EQ(ZrAuStrtod("12345678901", nullptr), 12345678901.0);
  // Digits are gathered while the value is below 1844674407370955160; from there on each one only
  // counts as a power of ten. Either side of that value, exactly:
  EXPECT_EQ(bitsOf(ZrAuStrtod("0.18446744073709551597", nullptr)),
            bitsOf(static_cast<double>(UINT64_C(18446744073709551597)) / 1e20));
  EXPECT_EQ(bitsOf(ZrAuStrtod("0.18446744073709551607", nullptr)),
            bitsOf(static_cast<double>(UINT64_C(1844674407370955160)) / 1e19));
  // Far more digits than any accumulator holds still read to the end.
  std::string many = "1" + std::string(400, '0') + "." + std::string(400, '0') + "1";
  char *end = nullptr;
  EXPECT_EQ(ZrAuStrtod(many.c_str(), &end), HUGE_VAL);
  EXPECT_EQ(end, many.c_str() + many.size());
  std::string tiny = "0." + std::string(300, '0') + "25";
  EXPECT_NEAR(ZrAuStrtod(tiny.c_str(), nullptr), 2.5e-301, 2.5e-301 * 1e-9);
}

// Where doubles run out: below the smallest normal one the result is a subnormal or zero, within an
// absolute bound rather than a relative one, and past the largest it is infinite.
TEST(Strtod, BelowTheSmallestNormalAndPastTheLargestDouble) {
  const auto fraction = [](size_t zeros, const char *digits) {
    return "0." + std::string(zeros, '0') + digits;
  };
  const struct {
    std::string text;
    double value;
  } subnormal[] = {
      {fraction(309, "1"), 1e-310},
      {fraction(315, "123456789"), 1.23456789e-316},
      {fraction(323, "5"), 5e-324},
      {fraction(323, "2"), 0.0},
      {std::string("-").append(fraction(323, "2")), -0.0},
  };
  for (const auto &c : subnormal) {
    const double value = ZrAuStrtod(c.text.c_str(), nullptr);
    EXPECT_NEAR(value, c.value, 1e-9 * DBL_MIN) << c.text.size() << " bytes";
    EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text.size() << " bytes";
  }
  EXPECT_EQ(ZrAuStrtod(std::string("18").append(307, '0').c_str(), nullptr), HUGE_VAL);
  EXPECT_EQ(ZrAuStrtod(std::string("-18").append(307, '0').append(".5").c_str(), nullptr),
            -HUGE_VAL);
  const double largest =
      ZrAuStrtod(std::string("17976931348623157").append(292, '0').c_str(), nullptr);
  EXPECT_NEAR(largest, DBL_MAX, DBL_MAX * 1e-9);
}

// Texts of more than 2^32 digits, which 32-bit counts of digits would wrap: the run of zeros is one
// chunk of '0' bytes mapped again and again, so that it costs a megabyte however far it reaches.
TEST(Strtod, MoreDigitsThanA32BitCountHolds) {
  if (const char *why = giant::whyNoGiantTexts())
    GTEST_SKIP() << why;
#if defined(ZRAPPUTIL_TEST_GIANT_TEXTS)
  constexpr size_t kZeros = size_t{1} << 32;
  const struct {
    const char *before, *after;
    double value;
  } cases[] = {
      // Digits past 2^32 zeros of fraction are far below the smallest double. (A count of 32 bits
      // takes this for 0.5, and "." with 2^32 zeros for no number at all.)
      {"0.", "5", 0.0},
      // An integer of more than 2^32 digits is far beyond the largest double.
      {"10000000000000000000", "", HUGE_VAL},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string("\"") + c.before + "\", 2^32 zeros, \"" + c.after + '"');
    const giant::GiantText text(c.before, "0", kZeros / giant::kChunk, c.after);
    if (text.text() == nullptr)
      GTEST_SKIP() << text.why();
    char *end = nullptr;
    double value = ZrAuStrtod(text.text(), &end);
    EXPECT_EQ(bitsOf(value), bitsOf(c.value)) << "gave " << value;
    EXPECT_EQ(end, text.text() + text.length());
  }
#endif
}

TEST(GetArgValF32, WholeTextRuleAndWhatIsWritten) {
  constexpr float kUntouched = -777.0f;
  const Case<float> cases[] = {
      {"12.5", kOk, true, 12.5f},
      {"5.", kOk, true, 5.0f},
      {".5", kOk, true, 0.5f},
      {"-0.25", kOk, true, -0.25f},
      {"16777217", kOk, true, 16777216.0f},
      {"1.14", kOk, true, 1.14f},
      {"12.5x", kRefused, true, 12.5f},
      {"1:", kRefused, true, 1.0f},
      {"1e3", kRefused, true, 1.0f},
      {" 7", kRefused, true, 0.0f},
      {".", kRefused, true, 0.0f},
      {"-", kRefused, true, 0.0f},
      {"", kRefused, true, 0.0f},
  };
  for (const auto &c : cases) {
    float result = kUntouched;
    EXPECT_EQ(ZrAuGetArgValF32(c.text, &result), c.status) << '"' << c.text << '"';
    EXPECT_EQ(result, c.written ? c.value : kUntouched) << '"' << c.text << '"';
  }
  float result = kUntouched;
  EXPECT_EQ(ZrAuGetArgValF32("-0", &result), kOk);
  EXPECT_TRUE(std::signbit(result));
  result = kUntouched;
  EXPECT_EQ(ZrAuGetArgValF32(nullptr, &result), kRefused);
  EXPECT_EQ(result, kUntouched);
}

} // namespace
