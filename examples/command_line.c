/* SPDX-License-Identifier: MIT */
/* Copyright (c) 2026 the libzrapputil authors */

/*
 * A test program's command line, read the way the platform's test programs read theirs:
 *
 *   example_command_line [-v] [-c COUNT] [-o OFFSET] [-g GAIN] DEVICE...
 *
 * The scanner hands out one argument at a time, each option's value goes through the converter of
 * its type, and the first argument the library refuses ends the program with the name of the
 * status it gave, on standard error as a program's diagnostics go.
 */
#include "zrapputil.h"

#include <stddef.h>
#include <stdio.h>

int main(int argc, char **argv) {
  uint32_t count = 1;
  int32_t offset = 0;
  float gain = 1.0f;
  int verbose = 0;

  int32_t position = 0;
  int32_t option = 0;
  char *value = NULL;
  ZrError status;
  while ((status = ZrAuGetOpt(argc, argv, "vc:o:g:", &position, &option, &value)) ==
             ZrError_Success &&
         (option != 0 || value != NULL)) {
    switch (option) {
    case 'v':
      verbose = 1;
      break;
    case 'c':
      status = ZrAuGetArgValU32(value, &count, 0);
      break;
    case 'o':
      status = ZrAuGetArgValS32(value, &offset, 0);
      break;
    case 'g':
      status = ZrAuGetArgValF32(value, &gain);
      break;
    default:
      ZrAuPrintf("device %s\n", value);
      break;
    }
    if (status != ZrError_Success)
      break;
  }
  if (status != ZrError_Success) {
    /* A refused option has no value of its own; the scanner has already moved past it. */
    const char *offending = value != NULL ? value : argv[position - 1];
    /* A diagnostic that cannot be written has nowhere else to go: its result is cast away. */
    (void)fprintf(stderr, "bad argument '%s': %s\n", offending, ZrAuErrorName(status));
    return 1;
  }
  ZrAuPrintf("count %u, offset %d, gain %g%s\n", count, offset, gain, verbose ? ", verbose" : "");
  return 0;
}
