// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The stand-in OS services, called directly: the rules that zros.h gives them and the library
// relies on, including the radixes and corners of the unsigned reading that the library never
// reaches through its own calls.
#include "zros.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

TEST(StandInMemory, EveryRequestGetsItsOwnBlockAndNullIsReleasedAsNothing) {
  void *empty = ZrOsAlloc(0);
  void *other = ZrOsAlloc(0);
  void *block = ZrOsAlloc(100);
  ASSERT_NE(empty, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_NE(block, nullptr);
  EXPECT_NE(empty, other);
  std::memset(block, 0x5A, 100); // the whole block is the caller's
  ZrOsFree(block);
  ZrOsFree(other);
  ZrOsFree(empty);
  ZrOsFree(nullptr);
}

TEST(StandInText, CopyStopsAtTheNulOrTheSizeAndPadsNothing) {
  struct Case {
    const char *source;
    uint32_t size;
    const char *expected; // the destination's 8 bytes afterwards, from 8 '#'s
  } cases[] = {
      {"abc", 8, "abc\0####"},   // the NUL is copied, nothing after it is touched
      {"abc", 4, "abc\0####"},   // exactly room for the NUL
      {"abcdef", 3, "abc#####"}, // exactly size bytes, no NUL
      {"", 8, "\0#######"},      // the empty text
      {"abc", 0, "########"},    // nothing at all
  };
  for (const Case &c : cases) {
    char destination[8];
    std::memset(destination, '#', sizeof destination);
    EXPECT_EQ(ZrOsStrncpy(destination, c.source, c.size), destination);
    EXPECT_EQ(std::string(destination, 8), std::string(c.expected, 8))
        << '"' << c.source << "\" " << c.size;
  }
}

TEST(StandInText, LengthAndComparison) {
  EXPECT_EQ(ZrOsStrlen(""), 0u);
  EXPECT_EQ(ZrOsStrlen("a\xff\x01z"), 4u); // every byte counts, high ones too
  EXPECT_EQ(ZrOsStrcmp("abc", "abc"), 0);
  for (const char *other : {"ab", "abcd", "abd", "abC", "ab\xe3", ""})
    EXPECT_NE(ZrOsStrcmp("abc", other), 0) << other;
}

TEST(StandInStrtoul, ReadsAsAThirtyTwoBitRuntimeAndRefusesWhatDoesNotFit) {
  struct Case {
    const char *text;
    int32_t radix;
    uint32_t value;
    size_t read; // bytes up to *end; 0 when nothing was read
  } cases[] = {
      {"42", 10, 42, 2},
      {" \t\n+42x", 10, 42, 6},
      {"-1", 10, UINT32_MAX, 2},
      {"4294967295", 10, UINT32_MAX, 10},
      {"4294967296", 10, UINT32_MAX, 0}, // too large: not read at all
      {"99999999999999999999", 10, UINT32_MAX, 0},
      {"0x1F", 0, 31, 4},
      {"0X1f", 16, 31, 4},
      {"0xFFFFFFFF", 0, UINT32_MAX, 10},
      {"0x100000000", 0, UINT32_MAX, 0},
      {"0x", 0, 0, 1}, // no hexadecimal digit: the 0 alone
      {"0xg", 16, 0, 1},
      {"0777", 0, 511, 4},
      {"037777777777", 0, UINT32_MAX, 12},
      {"040000000000", 0, UINT32_MAX, 0},
      {"37777777777", 8, UINT32_MAX, 11},
      {"102002022201221111210", 3, UINT32_MAX, 21}, // the largest value, and one more
      {"102002022201221111211", 3, UINT32_MAX, 0},
      {"211301422353", 7, UINT32_MAX, 12},
      {"211301422354", 7, UINT32_MAX, 0},
      {"08", 0, 0, 1}, // octal: 8 is no digit
      {"101", 2, 5, 3},
      {"12", 2, 1, 1},
      {"zZ", 36, 1295, 2},
      {"1z", 35, 1, 1},
      {"11111111111111111111111111111111", 2, UINT32_MAX, 32},
      {"100000000000000000000000000000000", 2, UINT32_MAX, 0},
      {"1z141z3", 36, 0xFFFFFFFFu, 7},
      {"1z141z4", 36, UINT32_MAX, 0},
      {"", 10, 0, 0},
      {"-", 10, 0, 0},
      {" x", 0, 0, 0},
      {"12", 1, 0, 0}, // no such radix: nothing read
      {"00", 1, 0, 0}, // not even the zeros that every radix has
      {"12", 37, 0, 0},
      {"12", -1, 0, 0},
  };
  for (const Case &c : cases) {
    char *end = nullptr;
    EXPECT_EQ(ZrUStrtoul(c.text, &end, c.radix), c.value) << '"' << c.text << "\" " << c.radix;
    EXPECT_EQ(end, c.text + c.read) << '"' << c.text << "\" " << c.radix;
  }
}

} // namespace
