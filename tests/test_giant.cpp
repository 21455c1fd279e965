// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The tokenizer at the sizes where 32-bit positions and counts run out: texts of nearly 4 GiB and
// of more tokens than a 32-bit array size can hold. A text is one chunk of bytes mapped again and
// again into consecutive address space, and the fault-injecting OS services make its copy the same
// way, so that each test costs a few megabytes of memory however far its text reaches.
#include "fault_control.h"
#include "zrapputil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#if defined(__linux__) && UINTPTR_MAX > UINT32_MAX
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#define ZRAPPUTIL_TEST_GIANT_TEXTS 1
#endif
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif
#if defined(__SANITIZE_THREAD__)
#define ZRAPPUTIL_TEST_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZRAPPUTIL_TEST_THREAD_SANITIZER 1
#endif
#endif

namespace {

[[maybe_unused]] constexpr size_t kChunk = size_t{1} << 20; // used where giant texts can be tried

// Why giant texts cannot be tried here, or null where they can.
const char *whyNoGiantTexts() {
#if !defined(ZRAPPUTIL_TEST_GIANT_TEXTS)
  return "needs 64-bit Linux: a 32-bit host has no room for so long a text, and elsewhere the test "
         "has no cheap way to lay one out";
#elif defined(ZRAPPUTIL_TEST_THREAD_SANITIZER)
  return "under ThreadSanitizer, which records each byte that the C runtime reads, 4 GiB of text "
         "take minutes";
#else
#if defined(RUNNING_ON_VALGRIND)
  if (RUNNING_ON_VALGRIND)
    return "under valgrind, reading 4 GiB of text would take many minutes";
#endif
  return nullptr;
#endif
}

#if defined(ZRAPPUTIL_TEST_GIANT_TEXTS)
// head, then `chunks` chunks of `unit` repeated, then tail and a NUL. The chunks are one block of
// memory mapped again and again; head ends a page of its own, and tail has pages of its own.
class GiantText {
public:
  GiantText(const std::string &head, const std::string &unit, size_t chunks,
            const std::string &tail) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t headRoom = (head.size() + page) / page * page;
    const size_t body = chunks * kChunk;
    size_ = headRoom + body + (tail.size() + 1 + page - 1) / page * page;
    void *base =
        mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) {
      why_ = std::string("no room for the text's address space: ") + std::strerror(errno);
      return;
    }
    base_ = static_cast<char *>(base);
    block_ = memfd_create("giant-text", 0);
    std::string chunk;
    while (chunk.size() < kChunk)
      chunk += unit;
    chunk.resize(kChunk);
    if (block_ < 0 || write(block_, chunk.data(), kChunk) != static_cast<ssize_t>(kChunk)) {
      why_ = std::string("no block to map: ") + std::strerror(errno);
      return;
    }
    char *at = base_ + headRoom;
    for (size_t i = 0; i < chunks; ++i, at += kChunk) {
      if (mmap(at, kChunk, PROT_READ, MAP_SHARED | MAP_FIXED | MAP_POPULATE, block_, 0) ==
          MAP_FAILED) {
        why_ = "cannot map the block " + std::to_string(chunks) + " times: " + std::strerror(errno);
        return;
      }
    }
    if (mprotect(base_, headRoom, PROT_READ | PROT_WRITE) != 0 ||
        mprotect(at, base_ + size_ - at, PROT_READ | PROT_WRITE) != 0) {
      why_ = std::string("cannot write the ends: ") + std::strerror(errno);
      return;
    }
    text_ = base_ + headRoom - head.size();
    std::memcpy(text_, head.data(), head.size());
    std::memcpy(at, tail.c_str(), tail.size() + 1);
    length_ = head.size() + body + tail.size();
  }
  ~GiantText() {
    if (base_ != nullptr)
      munmap(base_, size_);
    if (block_ >= 0)
      close(block_);
  }
  GiantText(const GiantText &) = delete;
  GiantText &operator=(const GiantText &) = delete;

  const char *text() const { return text_; }
  size_t length() const { return length_; }
  const std::string &why() const { return why_; }

private:
  char *base_ = nullptr;
  size_t size_ = 0;
  int block_ = -1;
  char *text_ = nullptr; // null until the whole text is in place
  size_t length_ = 0;
  std::string why_;
};
#endif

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
    const GiantText text(c.head, "a", 4095, std::string(c.tailBytes, 'a') + c.tail);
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
    const GiantText text("", "a,", 1023, tail);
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
