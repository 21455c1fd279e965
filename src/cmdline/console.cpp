// Console output and the 16-bit pseudo-random generator.
#include "zrapputil.h"

// The C headers, not <cstdarg> and <cstdio>: with MinGW, any header of libstdc++ would send
// vprintf to MinGW's own implementation instead of the C runtime's.
#include <stdarg.h>
#include <stdio.h>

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

ZRAU_API ZrError ZrAuReadline(char *, uint32_t) noexcept {
  return ZrError_NotImplemented;
}

ZRAU_API uint32_t ZrAuRand16(uint32_t *seed) noexcept {
  *seed = *seed * 1103515245u + 12345u;
  return *seed >> 16;
}
}
