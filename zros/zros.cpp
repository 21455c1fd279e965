// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Stand-in for the platform's OS services library: memory and the measuring of texts, on top of the
// C runtime. The other text services are in text.cpp.
#include "zros.h"
#include "zros_text.h"

#include <cstdlib>

extern "C" {

void *ZrOsAlloc(uint32_t size) {
  // malloc(0) may answer null, which callers would take for exhaustion.
  return std::malloc(size != 0 ? size : 1);
}

void ZrOsFree(void *block) {
  std::free(block);
}

uint32_t ZrOsStrlen(const char *text) {
  return zros::strlen32(text);
}
}
