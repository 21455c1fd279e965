// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The text services of the OS services library, on top of the C runtime.
#include "zros.h"
#include "zros_text.h"

extern "C" {

char *ZrOsStrncpy(char *destination, const char *source, uint32_t size) {
  return zros::strncpy32(destination, source, size);
}

int32_t ZrOsStrcmp(const char *left, const char *right) {
  return zros::strcmp32(left, right);
}

uint32_t ZrUStrtoul(const char *text, char **end, int32_t radix) {
  return zros::strtoul32(text, end, radix);
}
}
