/* SPDX-License-Identifier: MIT */
/* Copyright (c) 2026 the libzrapputil authors */

/* The public header as a C99 program sees it. */
#include "zrapputil.h"

#include <string.h>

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
