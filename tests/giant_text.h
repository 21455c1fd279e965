// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Texts of gigabytes that cost a few megabytes: one chunk of bytes mapped again and again into
// consecutive address space, between a head and a tail of pages of their own. Where such a text
// cannot be laid out, or reading it would take minutes, whyNoGiantTexts says why.
#ifndef ZRAPPUTIL_TESTS_GIANT_TEXT_H
#define ZRAPPUTIL_TESTS_GIANT_TEXT_H

#include <cstddef>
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

namespace giant {

[[maybe_unused]] constexpr size_t kChunk = size_t{1} << 20; // used where giant texts can be tried

// Why giant texts cannot be tried here, or null where they can.
inline const char *whyNoGiantTexts() {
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

} // namespace giant

#endif
