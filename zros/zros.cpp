// Stand-in for the platform's OS services library: the six operations that libzrapputil imports,
// on top of the C runtime.
#include "os/zros.h"
#include "zros_text.h"

#include <cstdlib>

extern "C" {

void *ZrOsAlloc(uint32_t size) {
  // malloc(0) may answer null, which callers would take for exhaustion.
  return std::malloc(size ? size : 1);
}

void ZrOsFree(void *block) {
  std::free(block);
}

uint32_t ZrOsStrlen(const char *text) {
  return zros::strlen32(text);
}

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
