// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Console output, the line-reader placeholder and the 16-bit generator.
#include "zrapputil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

TEST(Rand16, GoldenSequences) {
  struct Step {
    // In each row this is the upper half of the seed stored beside it: 3554416254 >> 16 is 54236.
    uint32_t result;
    uint32_t seed;
  };
  const struct {
    uint32_t seed;
    Step steps[4];
  } sequences[] = {
      {0, {{0, 12345u}, {54236, 3554416254u}, {42756, 2802067423u}, {54885, 3596950572u}}},
      {1, {{16838, 1103527590u}, {38526, 2524885223u}, {10113, 662824084u}, {50283, 3295386429u}}},
      {0xFFFFFFFF,
       {{48697, 3191464396u}, {4409, 288979989u}, {9862, 646343466u}, {59486, 3898514715u}}},
  };
  for (const auto &sequence : sequences) {
    // The generator advances the seed in place, so each step continues from the one before; the
    // copy leaves the starting seed intact for the failure messages.
    uint32_t seed = sequence.seed;
    for (const Step &step : sequence.steps) {
      EXPECT_EQ(ZrAuRand16(&seed), step.result) << "from seed " << sequence.seed;
      EXPECT_EQ(seed, step.seed) << "from seed " << sequence.seed;
    }
  }
}

TEST(Rand16, ReachesTheWholeSixteenBitRange) {
  uint32_t seed = 42;
  uint32_t lowest = UINT32_MAX, highest = 0;
  // 2^20 draws are 16 times the 65536 possible results, and the fixed seed makes every run the
  // same.
  for (int i = 0; i < 1 << 20; ++i) {
    uint32_t value = ZrAuRand16(&seed);
    lowest = value < lowest ? value : lowest;
    highest = value > highest ? value : highest;
  }
  EXPECT_EQ(lowest, 0u);
  EXPECT_EQ(highest, 65535u);
}

TEST(Printf, WritesWhatTheRuntimeWritesAndReturnsItsCount) {
  testing::internal::CaptureStdout();
  int32_t first = ZrAuPrintf("%d-%s", 7, "x");
  int32_t second = ZrAuPrintf("%s", "");
  int32_t third = ZrAuPrintf("[%5.2f|%-3c|%04x]\n", 3.14159, 'z', 0xBEEFu);
  std::fflush(stdout);
  std::string written = testing::internal::GetCapturedStdout();
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(third, 17);
  EXPECT_EQ(written, "7-x[ 3.14|z  |beef]\n");
}

// A write that fails: standard output becomes a descriptor open for reading only, and the text is
// longer than any buffer, so the write happens within the call. Returns 0 for a negative count, 1
// for any other, 2 when no such output could be had. Run in a child process, whose output is
// nobody's.
#if !defined(_WIN32)
int printToAnOutputThatFails() {
  std::fflush(stdout);
  const int readOnly = open("/dev/null", O_RDONLY);
  if (readOnly < 0 || dup2(readOnly, 1) != 1)
    return 2;
  return ZrAuPrintf("%*d", 1 << 16, 1) < 0 ? 0 : 1;
}
#endif

TEST(Printf, ReturnsTheRuntimesNegativeCountWhenTheWriteFails) {
#if defined(_WIN32)
  GTEST_SKIP() << "under Wine no descriptor was found (read-only file, null device, broken pipe) "
                  "whose failed writes the C runtime's printf reports";
#else
  EXPECT_EXIT(std::_Exit(printToAnOutputThatFails()), testing::ExitedWithCode(0), "");
#endif
}

TEST(Readline, IsNotImplementedAndTouchesNothing) {
  // Known text, so that a write to these bytes would show in the comparison below.
  char buffer[4] = {'a', 'b', 'c', '\0'};
  EXPECT_EQ(ZrAuReadline(buffer, sizeof buffer), ZrError_NotImplemented);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(ZrAuReadline(nullptr, 0), ZrError_NotImplemented);
}

} // namespace
