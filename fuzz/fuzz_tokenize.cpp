// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The tokenizer against a plain split that drops empty tokens, on random texts and delimiter
// bytes (the NUL and bytes from 0x80 up included): the tokens, the shape of the result, the
// private copy that may be written to, and the input left as it was.
#include "fuzz.h"
#include "zrapputil.h"

#include <vector>

namespace {

std::vector<std::string> split(const std::string &text, char delimiter) {
  std::vector<std::string> tokens;
  std::string token;
  for (char byte : text) {
    if (byte != delimiter) {
      token += byte;
    } else if (!token.empty()) {
      tokens.push_back(token);
      token.clear();
    }
  }
  if (!token.empty())
    tokens.push_back(token);
  return tokens;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::Input input(data, size);
  const char delimiter = static_cast<char>(input.byte());
  const std::string original = input.rest();
  const fuzz::Text text(original);
  const std::vector<std::string> expected = split(original, delimiter);

  uint32_t count = 0xDEADBEEF;
  char **tokens = reinterpret_cast<char **>(&count);
  FUZZ_CHECK(ZrAuTokenize(text.get(), delimiter, &count, &tokens) == ZrError_Success);
  FUZZ_CHECK(text.unchanged(original));
  FUZZ_CHECK(count == expected.size());
  if (count == 0) {
    FUZZ_CHECK(tokens == nullptr);
    return 0;
  }
  FUZZ_CHECK(tokens != nullptr && tokens[count] == nullptr);

  // The tokens lie in order in one copy that entry 0 starts, each followed by its NUL; the
  // caller may write to them without touching the input.
  for (uint32_t i = 0; i < count; ++i) {
    FUZZ_CHECK(tokens[i] != nullptr && expected[i] == tokens[i]);
    FUZZ_CHECK(tokens[i] < text.get() || tokens[i] > text.get() + text.size());
    if (i > 0)
      FUZZ_CHECK(tokens[i] > tokens[i - 1] + expected[i - 1].size());
    std::memset(tokens[i], 'w', expected[i].size());
  }
  FUZZ_CHECK(text.unchanged(original));
  ZrAuTokenFree(count, tokens);
  return 0;
}
