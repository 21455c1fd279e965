// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The tokenizer at the sizes where 32-bit positions and counts run out: texts of nearly 4 GiB and
// of more tokens than a 32-bit array size can hold. A text is one chunk of bytes mapped again and
// again into consecutive address space, and the fault-injecting OS services make its copy the same
// way, so that each test costs a few megabytes of memory however far its text reaches.
#include "fault_control.h"
#include "giant_text.h"
#include "zrapputil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

using giant::kChunk;
using giant::whyNoGiantTexts;

class GiantTokenize : public testing::Test {
protected:
  void SetUp() override {
    if (const char *why = whyNoGiantTexts())
      GTEST_SKIP() << why;
    ZrFaultDisarm();
    // Blocks of a gigabyte and more, the copies of these texts, cost next to nothing.
    ASSERT_TRUE(ZrFaultMapLargeBlocks(uint32_t{1} << 28));
  }
  void TearDown() override {
    ZrFaultMapLargeBlocks(0);
    ZrFaultDisarm();
  }
};

// A span of the text (first to last non-delimiter) from 63 to 2 bytes short of 2^32 ends in the
// last, short block of 64 bytes: a 32-bit position stepping a block at a time wraps there and never
// passes the end. The copy's repeated part is alike in every repetition only when the text before
// the tail is the repeated byte, so that is where the delimiters before the span go.
TEST_F(GiantTokenize, SpansJustShortOf4GiBAreSplit) {
#if defined(ZRAPPUTIL_TEST_GIANT_TEXTS)
  const struct {
    std::string head;
    size_t tailBytes; // of 'a', before the tail's own text
    std::string tail;
    size_t span;
    const char *last; // the last token
  } cases[] = {
      {"", kChunk - 63, "", (size_t{1} << 32) - 63, nullptr},
      // The longest text there can be, delimiters at both ends, a token of its own at the end.
      {",", kChunk - 10, ",,end,,", (size_t{1} << 32) - 5, "end"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("span " + std::to_string(c.span));
    const giant::GiantText text(c.head, "a", 4095, std::string(c.tailBytes, 'a') + c.tail);
    ASSERT_NE(text.text(), nullptr) << text.why();
    ASSERT_LE(text.length(), size_t{UINT32_MAX} - 1);
    ZrFaultDisarm();
    uint32_t count = 0;
    char **tokens = nullptr;
    ASSERT_EQ(ZrAuTokenize(text.text(), ',', &count, &tokens), ZrError_Success);
    EXPECT_EQ(ZrFaultRequestedSize(0), text.length() + 1) << "a copy of the text's size";
    const uint32_t expected = c.last != nullptr ? 2 : 1;
    ASSERT_EQ(count, expected);
    EXPECT_EQ(ZrFaultRequestedSize(1), (expected + 1) * sizeof(char *));
    ASSERT_EQ(tokens[count], nullptr);
    if (c.last != nullptr) {
      EXPECT_STREQ(tokens[1], c.last);
      EXPECT_EQ(static_cast<size_t>(tokens[1] - tokens[0]), c.span - std::strlen(c.last));
    }
    ZrAuTokenFree(count, tokens);
  }
#endif
}

// A text of 2^32 bytes or more has a length that 32 bits cannot hold, and is refused before
// anything is asked for, with the results left alone, however few bytes past 2^32 it ends.
TEST_F(GiantTokenize, TextsOf4GiBAndLongerAreRefusedBeforeAnyAllocation) {
#if defined(ZRAPPUTIL_TEST_GIANT_TEXTS)
  for (const char *tail : {"", "a,b"}) {
    SCOPED_TRACE(std::string("tail \"") + tail + '"');
    const giant::GiantText text("", "a", 4096, tail);
    ASSERT_NE(text.text(), nullptr) << text.why();
    ASSERT_EQ(text.length(), (size_t{1} << 32) + std::strlen(tail));
    ZrFaultDisarm();
    uint32_t count = 5;
    char **tokens = reinterpret_cast<char **>(&count);
    EXPECT_EQ(ZrAuTokenize(text.text(), ',', &count, &tokens), ZrError_InsufficientMemory);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(tokens, reinterpret_cast<char **>(&count));
    EXPECT_EQ(ZrFaultAllocations(), 0u);
  }
#endif
}

// "a,a,...,a": one token more than an array of 32-bit size can point to is refused with 0 and null
// before the array is asked for, and the copy goes back; at the largest count that fits, the array
// is asked for at its full size (made to fail here, as it would be 4 GiB).
TEST_F(GiantTokenize, MoreTokensThanAnArrayOf32BitSizeHoldsAreRefused) {
#if defined(ZRAPPUTIL_TEST_GIANT_TEXTS)
  constexpr uint32_t kMostTokens = UINT32_MAX / sizeof(char *) - 1;
  const struct {
    uint32_t tokens;
    uint32_t allocations; // asked for: the copy, then the array if its size fits
  } cases[] = {{kMostTokens + 1, 1}, {kMostTokens, 2}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.tokens) + " tokens");
    // 1023 chunks of "a," hold 1023 * 2^19 tokens; the tail the rest, and ends on a token.
    const uint32_t inChunks = 1023 * (kChunk / 2);
    std::string tail;
    for (uint32_t i = inChunks; i < c.tokens; ++i)
      tail += i + 1 < c.tokens ? "a," : "a";
    const giant::GiantText text("", "a,", 1023, tail);
    ASSERT_NE(text.text(), nullptr) << text.why();
    ZrFaultArm(1, false); // the array fails
    uint32_t count = 5;
    char **tokens = reinterpret_cast<char **>(&count);
    EXPECT_EQ(ZrAuTokenize(text.text(), ',', &count, &tokens), ZrError_InsufficientMemory);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(tokens, nullptr);
    EXPECT_EQ(ZrFaultAllocations(), c.allocations);
    EXPECT_EQ(ZrFaultRequestedSize(0), text.length() + 1);
    if (c.allocations == 2) {
      EXPECT_EQ(ZrFaultRequestedSize(1), (uint64_t{c.tokens} + 1) * sizeof(char *));
    }
    ZrFaultDisarm();
  }
#endif
}

} // namespace
