// Console output and the 16-bit pseudo-random generator.
#include "zrapputil.h"

#include <cstdarg>
#include <cstdio>

extern "C" {

ZRAU_API int32_t ZrAuPrintf(const char *format, ...) noexcept {
  va_list arguments;
  va_start(arguments, format);
  int written = std::vprintf(format, arguments);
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
