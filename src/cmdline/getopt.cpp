// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The single-letter option scanner: one argument per call, all state in the caller's position.
#include "../text_blocks.h"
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

  // A search of several bytes at a time, without the mispredicted end of a loop that stops at a
  // different byte of the specification for every argument.
  const char *match = zrau_text_blocks::letterOrEnd(specification, argument[1]);
  if (*match == '\0') {
    // Also the bare '-', whose letter is the NUL that ends the specification.
    *value = argument;
    return ZrError_TestCommandLineError;
  }
  if (*match == ':')
    return ZrError_TestCommandLineError;

  // NOLINTNEXTLINE(bugprone-signed-char-misuse,cert-str34-c): letters are signed, as documented
  *option = static_cast<signed char>(*match);
  if (match[1] != ':')
    return argument[2] == '\0' ? ZrError_Success : ZrError_TestCommandLineError;
  if (argument[2] != '\0') {
    *value = argument + 2;
    return ZrError_Success;
  }
  at = *position; // read again rather than kept across the search
  if (at >= argc)
    return ZrError_TestCommandLineError;
  *value = argv[at];
  *position = at + 1;
  return ZrError_Success;
}
