// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Console output: printing through the C runtime, and the line reader that is not provided.
#include "zrapputil.h"

// The C headers, not <cstdarg> and <cstdio>: with MinGW, any header of libstdc++ would send
// vprintf to MinGW's own implementation instead of the C runtime's.
// NOLINTBEGIN(modernize-deprecated-headers): the C headers on purpose, as said above
#include <stdarg.h>
#include <stdio.h>
// NOLINTEND(modernize-deprecated-headers)

#if defined(__MINGW32__) && __USE_MINGW_ANSI_STDIO
#error "ZrAuPrintf must call the C runtime's vprintf, not MinGW's"
#endif

extern "C" {

ZRAU_API int32_t ZrAuPrintf(const char *format, ...) noexcept {
  va_list arguments;
  va_start(arguments, format);
  int written = vprintf(format, arguments);
  va_end(arguments);
  return written;
}

ZRAU_API ZrError ZrAuReadline(char * /*buffer*/, uint32_t /*size*/) noexcept {
  return ZrError_NotImplemented;
}
}
