/* SPDX-License-Identifier: MIT */
/* Copyright (c) 2026 the libzrapputil authors */

/* The public header as a C99 program sees it, after the headers and macros of header_prelude.h. */
#include <string.h>

#include "header_prelude.h"
#include "zrapputil.h"

int main(void) {
  ZrAuHashtable *table = 0;
  if (sizeof(ZrError) != 4 || ZrError_TestCommandLineError != 0x00080002)
    return 1;
  if (strcmp(ZrAuErrorName(ZrError_TestCommandLineError), "TestCommandLineError") != 0)
    return 1;
  if (ZrAuHashtableCreate(1, &table) != ZrError_Success)
    return 1;
  ZrAuHashtableDestroy(table);
  return 0;
}
