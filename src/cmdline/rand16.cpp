// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The 16-bit pseudo-random generator: a linear congruential step on the caller's seed.
#include "zrapputil.h"

extern "C" ZRAU_API uint32_t ZrAuRand16(uint32_t *seed) noexcept {
  *seed = *seed * 1103515245u + 12345u;
  return *seed >> 16;
}
