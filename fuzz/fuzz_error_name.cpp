// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Status names against a plain map of the named codes: any 32-bit value gives a text, a named
// code its own name, every other value "Unknown error code", and the same text every time.
#include "fuzz.h"
#include "zrapputil.h"

#include <map>

namespace {

const std::map<uint32_t, std::string> &names() {
  static const std::map<uint32_t, std::string> named{
#define ZR_ERROR_NAME(name, code) {code, #name},
      ZR_ERROR_MAP(ZR_ERROR_NAME)
#undef ZR_ERROR_NAME
  };
  return named;
}

void check(uint32_t code) {
  const char *name = ZrAuErrorName(static_cast<ZrError>(static_cast<int32_t>(code)));
  FUZZ_CHECK(name != nullptr);
  const auto named = names().find(code);
  FUZZ_CHECK(name == (named != names().end() ? named->second : "Unknown error code"));
  FUZZ_CHECK(ZrAuErrorName(static_cast<ZrError>(static_cast<int32_t>(code))) == name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::Input input(data, size);
  // Each four bytes are a code, and the codes next to it, which share all but its lowest bits.
  while (!input.empty()) {
    const uint32_t code = input.u32();
    for (uint32_t low = 0; low < 4; ++low)
      check((code & ~3u) | low);
  }
  return 0;
}
