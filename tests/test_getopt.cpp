// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The option scanner: whole scans compared with their expected transcripts.
#include "guarded_page.h"
#include "zrapputil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr ZrError kOk = ZrError_Success;
constexpr ZrError kRefused = ZrError_TestCommandLineError;

struct Step {
  ZrError status;
  int32_t option;
  const char *value; // null for no value
  int32_t position;  // after the call
};

// Owns an argument vector of exactly argc elements, without a terminating null and with a null
// program name, so that reading either is a fault the sanitizers and the tests see.
class Vector {
public:
  Vector(std::initializer_list<const char *> arguments) {
    texts_.push_back("");
    for (const char *argument : arguments)
      texts_.push_back(argument);
    pointers_.push_back(nullptr);
    for (size_t i = 1; i < texts_.size(); ++i)
      pointers_.push_back(texts_[i].data());
  }
  int32_t count() const { return static_cast<int32_t>(pointers_.size()); }
  char *const *data() const { return pointers_.data(); }

  // Whether the pointer lies inside one of the arguments' own texts.
  bool pointsInto(const char *p) const {
    for (size_t i = 1; i < texts_.size(); ++i)
      if (p >= texts_[i].data() && p <= texts_[i].data() + texts_[i].size())
        return true;
    return false;
  }

private:
  std::vector<std::string> texts_;
  std::vector<char *> pointers_;
};

void expectScan(const Vector &vector, const char *specification, int32_t start,
                const std::vector<Step> &transcript) {
  int32_t position = start;
  for (size_t i = 0; i < transcript.size(); ++i) {
    const Step &expected = transcript[i];
    int32_t option = 12345;
    char *value = reinterpret_cast<char *>(&option);
    ZrError status =
        ZrAuGetOpt(vector.count(), vector.data(), specification, &position, &option, &value);
    SCOPED_TRACE("call " + std::to_string(i) + " with '" + specification + "'");
    EXPECT_EQ(status, expected.status);
    EXPECT_EQ(option, expected.option);
    if (expected.value == nullptr) {
      EXPECT_EQ(value, nullptr);
    } else {
      ASSERT_NE(value, nullptr);
      EXPECT_STREQ(value, expected.value);
      EXPECT_TRUE(vector.pointsInto(value)) << "the value must point into the vector";
    }
    EXPECT_EQ(position, expected.position);
  }
}

TEST(GetOpt, EmptyCommandLineEndsAtOnce) {
  expectScan(Vector{}, "ab", 0, {{kOk, 0, nullptr, 1}, {kOk, 0, nullptr, 1}});
}

TEST(GetOpt, PlainArgumentsFlagsAndValues) {
  expectScan(Vector{"in.txt", "-a"}, "a", 0,
             {{kOk, 0, "in.txt", 2}, {kOk, 'a', nullptr, 3}, {kOk, 0, nullptr, 3}});
  expectScan(Vector{"-a", "-bfile", "-b", "next", "", "-c"}, "ab:c", 0,
             {{kOk, 'a', nullptr, 2},
              {kOk, 'b', "file", 3},
              {kOk, 'b', "next", 5},
              {kOk, 0, "", 6},
              {kOk, 'c', nullptr, 7},
              {kOk, 0, nullptr, 7}});
}

TEST(GetOpt, TheArgumentAfterAnOptionIsItsValueWhateverItLooksLike) {
  expectScan(Vector{"-b", "-c"}, "b:c", 0, {{kOk, 'b', "-c", 3}, {kOk, 0, nullptr, 3}});
  expectScan(Vector{"-b", "--"}, "b:", 0, {{kOk, 'b', "--", 3}});
}

TEST(GetOpt, RefusalsTellTheCaseAndMoveOnByOne) {
  expectScan(Vector{"-b"}, "b:", 0, {{kRefused, 'b', nullptr, 2}, {kOk, 0, nullptr, 2}});
  expectScan(Vector{"-x", "-"}, "ab", 0, {{kRefused, 0, "-x", 2}, {kRefused, 0, "-", 3}});
  // Grouped flags and a flag with attached text are refused.
  expectScan(Vector{"-ab", "-a"}, "ab", 0, {{kRefused, 'a', nullptr, 2}, {kOk, 'a', nullptr, 3}});
  expectScan(Vector{"--"}, "ab", 0, {{kRefused, 0, "--", 2}});
  expectScan(Vector{"-a"}, "", 0, {{kRefused, 0, "-a", 2}});
}

TEST(GetOpt, SpecificationBytesAreSearchedLiterally) {
  expectScan(Vector{"--"}, "-", 0, {{kOk, '-', nullptr, 2}});
  expectScan(Vector{"-:", "-:x"}, "a:", 0, {{kRefused, 0, nullptr, 2}, {kRefused, 0, nullptr, 3}});
  expectScan(Vector{"-:"}, "ab", 0, {{kRefused, 0, "-:", 2}});
  // Only the first occurrence of a letter counts.
  expectScan(Vector{"-b", "v"}, "bab:", 0, {{kOk, 'b', nullptr, 2}, {kOk, 0, "v", 3}});
}

// The scanner reads the specification in aligned blocks, bytes before its first and past its NUL
// included. Specifications of every length up to three blocks, of distinct letters from 1 to 0xFF,
// start at every offset in a block of up to 32 bytes; the letter that the specification lacks lies
// right before and after it, and the specification whose NUL is the page's last byte is followed by
// a page that faults. Each of its letters must be found, and the missing one refused.
TEST(GetOpt, EveryLetterIsFoundAtEveryLengthAndAlignmentUpToAFaultingPage) {
  zrtest::GuardedPage page;
  ASSERT_TRUE(page.guarded());
  std::string letters;
  for (int byte = 1; byte < 256; ++byte)
    if (byte != ':')
      letters += static_cast<char>(byte);
  std::shuffle(letters.begin(), letters.end(), std::mt19937(11));
  constexpr size_t kLongest = 48;
  constexpr size_t kOffsets = 32; // the NUL that many bytes before the page's last byte, and less
  for (size_t length = 0; length <= kLongest; ++length) {
    const char missing = letters[length];
    for (size_t offset = 0; offset < kOffsets; ++offset) {
      std::string text = std::string(16, missing) + letters.substr(0, length);
      if (offset != 0)
        text += '\0' + std::string(offset - 1, missing);
      const char *specification = page.atEnd(text) + 16;
      for (size_t i = 0; i <= length; ++i) {
        char argument[] = {'-', i < length ? letters[i] : missing, '\0'};
        char *argv[] = {nullptr, argument};
        int32_t position = 0, option = 12345;
        char *value = nullptr;
        ZrError status = ZrAuGetOpt(2, argv, specification, &position, &option, &value);
        SCOPED_TRACE(std::to_string(length) + " letters, " + std::to_string(offset) +
                     " before the end, letter " + std::to_string(i));
        ASSERT_EQ(status, i < length ? kOk : kRefused);
        ASSERT_EQ(option, i < length ? static_cast<signed char>(letters[i]) : 0);
        ASSERT_EQ(value, i < length ? nullptr : argument);
        ASSERT_EQ(position, 2);
      }
    }
  }
}

TEST(GetOpt, LettersAreWidenedAsSignedBytes) {
  expectScan(Vector{"-\xE9", "-\xE9v"}, "a\xE9:", 0, {{kOk, -23, "-\xE9v", 3}});
  expectScan(Vector{"-\xE9"}, "\xE9", 0, {{kOk, -23, nullptr, 2}});
}

TEST(GetOpt, PositionsBeyondTheStart) {
  // Resuming at an index, and at or past the end, which leaves the position alone.
  expectScan(Vector{"-a", "x"}, "a", 2, {{kOk, 0, "x", 3}, {kOk, 0, nullptr, 3}});
  expectScan(Vector{"-a"}, "a", 2, {{kOk, 0, nullptr, 2}});
  expectScan(Vector{"-a"}, "a", 9, {{kOk, 0, nullptr, 9}});
}

TEST(GetOpt, NegativePositionIsRefusedWithoutReadingTheVector) {
  int32_t position = -1;
  int32_t option = 'z';
  char text[] = "x";
  char *value = text;
  EXPECT_EQ(ZrAuGetOpt(5, nullptr, "ab", &position, &option, &value), kRefused);
  EXPECT_EQ(position, -1);
  EXPECT_EQ(option, 0);
  EXPECT_EQ(value, nullptr);
}

} // namespace
