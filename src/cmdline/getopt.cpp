// The single-letter option scanner: one argument per call, all state in the caller's position.
#include "zrapputil.h"

extern "C" ZRAU_API ZrError ZrAuGetOpt(int32_t argc, char *const *argv, const char *specification,
                                       int32_t *position, int32_t *option, char **value) noexcept {
  *option = 0;
  *value = nullptr;
  int32_t at = *position;
  if (at < 0)
    return ZrError_TestCommandLineError;
  if (at == 0)
    at = 1;
  if (at >= argc) {
    *position = at;
    return ZrError_Success;
  }
  char *argument = argv[at++];
  *position = at;
  if (argument[0] != '-') {
    *value = argument;
    return ZrError_Success;
  }

  char letter = argument[1];
  const char *match = specification;
  while (*match != '\0' && *match != letter)
    ++match;
  if (*match == '\0') {
    // Also the bare '-', whose letter is the NUL that ends the search.
    *value = argument;
    return ZrError_TestCommandLineError;
  }
  if (letter == ':')
    return ZrError_TestCommandLineError;

  *option = static_cast<signed char>(letter);
  if (match[1] != ':')
    return argument[2] == '\0' ? ZrError_Success : ZrError_TestCommandLineError;
  if (argument[2] != '\0') {
    *value = argument + 2;
    return ZrError_Success;
  }
  if (at >= argc)
    return ZrError_TestCommandLineError;
  *value = argv[at];
  *position = at + 1;
  return ZrError_Success;
}
