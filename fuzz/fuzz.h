// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// What the fuzz targets share: reading choices from the input, texts in buffers of their exact
// size, and stopping at the first disagreement with a model.
#ifndef ZRAPPUTIL_FUZZ_FUZZ_H
#define ZRAPPUTIL_FUZZ_FUZZ_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// A disagreement ends the program: libFuzzer keeps the input as a crash, and a replay test fails.
#define FUZZ_CHECK(condition)                                                                      \
  ((condition) ? static_cast<void>(0) : fuzz::disagree(#condition, __FILE__, __LINE__))

namespace fuzz {

[[noreturn]] inline void disagree(const char *condition, const char *file, int line) {
  std::fprintf(stderr, "%s:%d: the library disagrees with the model: %s\n", file, line, condition);
  std::fflush(stderr);
  std::abort();
}

// The input read front to back as a sequence of choices. Past its end every read gives zeros, so
// that any input, however short, stands for a complete run.
class Input {
public:
  Input(const uint8_t *data, size_t size) : next_(data), end_(data + size) {}

  bool empty() const { return next_ == end_; }
  uint8_t byte() { return next_ != end_ ? *next_++ : 0; }
  uint32_t u32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
      value = value << 8 | byte();
    return value;
  }
  // A length byte (up to maxLength), then that many bytes; the text ends early at a NUL byte, as
  // a C text would.
  std::string text(size_t maxLength) {
    size_t length = byte() % (maxLength + 1);
    std::string result;
    for (size_t i = 0; i < length && next_ != end_; ++i)
      result += static_cast<char>(*next_++);
    return result.substr(0, std::strlen(result.c_str()));
  }
  // What is left, up to the first NUL byte.
  std::string rest() {
    std::string result(reinterpret_cast<const char *>(next_), end_ - next_);
    next_ = end_;
    return result.substr(0, std::strlen(result.c_str()));
  }

private:
  const uint8_t *next_;
  const uint8_t *end_;
};

// A NUL-terminated copy in a heap block of exactly its size, so that AddressSanitizer sees any
// read past the NUL; a std::string's spare capacity would hide one.
class Text {
public:
  explicit Text(const std::string &text) : size_(text.size()), bytes_(new char[text.size() + 1]) {
    std::memcpy(bytes_.get(), text.c_str(), text.size() + 1);
  }
  char *get() const { return bytes_.get(); }
  size_t size() const { return size_; }
  bool unchanged(const std::string &original) const {
    return std::memcmp(bytes_.get(), original.c_str(), original.size() + 1) == 0;
  }

private:
  size_t size_;
  std::unique_ptr<char[]> bytes_;
};

// A text handed to the library offset bytes into a heap block that ends with its NUL, so that the
// library meets texts at every place in an aligned block and AddressSanitizer sees any read past
// the NUL that a function reading whole blocks does not own up to. The bytes before the text are
// filler, no 0: a function that took them for part of the text, or for its end, disagrees with
// the model.
class Placed {
public:
  Placed(const std::string &text, size_t offset, char filler = '\xA5')
      : offset_(offset), text_(std::string(offset, filler) + text) {}
  char *get() const { return text_.get() + offset_; }
  bool unchanged(const std::string &original) const {
    return std::memcmp(get(), original.c_str(), original.size() + 1) == 0;
  }

private:
  size_t offset_;
  Text text_;
};

} // namespace fuzz

#endif
