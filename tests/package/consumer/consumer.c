/* SPDX-License-Identifier: MIT */
/* Copyright (c) 2026 the libzrapputil authors */

/* An outside C program on the installed library: it allocates, so the OS services must load. */
#include <zrapputil.h>

#include <stddef.h>

int main(void) {
  uint32_t count = 0;
  char **tokens = NULL;
  if (ZrAuTokenize("a,b", ',', &count, &tokens) != ZrError_Success || count != 2)
    return 1;
  ZrAuTokenFree(count, tokens);
  ZrAuPrintf("C: %s\n", ZrAuErrorName(ZrError_TestCommandLineError));
  return 0;
}
