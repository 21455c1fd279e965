/* SPDX-License-Identifier: MIT */
/* Copyright (c) 2026 the libzrapputil authors */

/*
 * Alternates lines of the program's own printf with lines of ZrAuPrintf. On standard output they
 * must come out in this order whatever it is (a terminal, a file, a pipe): the program and the
 * library write through one C runtime's stream. A library on another runtime than the program's
 * writes through a buffer of its own, and its lines come out in a block before or after.
 */
#include "zrapputil.h"

#include <stdio.h>

int main(void) {
  for (int line = 1; line <= 6; ++line) {
    printf("program line %d\n", line);
    ZrAuPrintf("library line %d\n", line);
  }
  return 0;
}
