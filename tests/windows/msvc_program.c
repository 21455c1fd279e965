/* SPDX-License-Identifier: MIT */
/* Copyright (c) 2026 the libzrapputil authors */

/*
 * A program built as the platform builds its programs: by a Microsoft-compatible compiler and
 * linker (clang-cl and lld-link, SafeSEH on), against the import library zrapputil.lib, on the
 * universal C runtime. No runtime headers, start-up code or SDK libraries: the few functions of
 * KERNEL32.dll and of the universal runtime it uses are declared here and imported through import
 * libraries made from small .def files, and the linker starts the program at start().
 *
 * Without arguments it calls each of the 18 entry points and checks what it gets back, printing a
 * line for each failed check; the exit status is the number of failures. With the argument
 * "order" it alternates lines of its own printf with lines of ZrAuPrintf, whose order on standard
 * output must then be the program's.
 */
#include "zrapputil.h"

#include <stdarg.h>

__declspec(dllimport) const char *__stdcall GetCommandLineA(void);
__declspec(dllimport) void *__cdecl __acrt_iob_func(unsigned index);
__declspec(dllimport) int __cdecl __stdio_common_vfprintf(unsigned long long options, void *stream,
                                                          const char *format, void *locale,
                                                          va_list arguments);
__declspec(dllimport) __declspec(noreturn) void __cdecl exit(int status);

/* The compiler refers to this symbol in any program that uses floating point; the runtime's
 * start-up code, which is not linked in, would define it. */
int _fltused = 0;

/* printf as the runtime's header defines it: the runtime's formatter on its standard output. */
static int print(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int written = __stdio_common_vfprintf(0, __acrt_iob_func(1), format, 0, arguments);
  va_end(arguments);
  return written;
}

static int failures = 0;

static void check(int good, const char *what) {
  if (!good) {
    print("failed: %s\n", what);
    ++failures;
  }
}

static int same(const char *a, const char *b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

static void callEveryEntryPoint(void) {
  check(same(ZrAuErrorName(ZrError_TestCommandLineError), "TestCommandLineError"),
        "ZrAuErrorName(0x00080002)");
  check(same(ZrAuErrorName((ZrError)0x7FFF0000), "Unknown error code"), "ZrAuErrorName(unknown)");

  char *argv[] = {"program", "-c", "3", "dev0", "-x", 0};
  int32_t position = 0, option = -1;
  char *value = 0;
  check(ZrAuGetOpt(5, argv, "c:", &position, &option, &value) == ZrError_Success && option == 'c' &&
            value == argv[2] && position == 3,
        "ZrAuGetOpt: -c 3");
  check(ZrAuGetOpt(5, argv, "c:", &position, &option, &value) == ZrError_Success && option == 0 &&
            value == argv[3],
        "ZrAuGetOpt: dev0");
  check(ZrAuGetOpt(5, argv, "c:", &position, &option, &value) == ZrError_TestCommandLineError &&
            position == 5,
        "ZrAuGetOpt: -x refused");
  check(ZrAuGetOpt(5, argv, "c:", &position, &option, &value) == ZrError_Success && option == 0 &&
            value == 0,
        "ZrAuGetOpt: end");

  uint32_t unsignedValue = 0;
  check(ZrAuGetArgValU32("0x1F", &unsignedValue, 0) == ZrError_Success && unsignedValue == 31,
        "ZrAuGetArgValU32(0x1F)");
  check(ZrAuGetArgValU32("12 ", &unsignedValue, 0) == ZrError_TestCommandLineError &&
            unsignedValue == 12,
        "ZrAuGetArgValU32(12 )");
  int32_t signedValue = 0;
  check(ZrAuGetArgValS32("-017", &signedValue, 0) == ZrError_Success && signedValue == -15,
        "ZrAuGetArgValS32(-017)");
  float single = 0;
  check(ZrAuGetArgValF32("1.5", &single) == ZrError_Success && single == 1.5f,
        "ZrAuGetArgValF32(1.5)");
  const char *decimal = "-2.25x";
  char *end = 0;
  check(ZrAuStrtod(decimal, &end) == -2.25 && end == decimal + 5, "ZrAuStrtod(-2.25x)");

  check(ZrAuPrintf("%d-%s\n", 7, "x") == 4, "ZrAuPrintf: its count");
  check(ZrAuReadline(0, 0) == ZrError_NotImplemented, "ZrAuReadline");
  uint32_t seed = 0;
  check(ZrAuRand16(&seed) == 0 && seed == 12345 && ZrAuRand16(&seed) == 54236 &&
            seed == 3554416254u,
        "ZrAuRand16 from seed 0");

  ZrAuHashtable *table = 0;
  check(ZrAuHashtableCreate(8, &table) == ZrError_Success && table != 0, "ZrAuHashtableCreate");
  check(ZrAuHashtableInsert(table, "answer", 42) == ZrError_Success &&
            ZrAuHashtableInsert(table, "answer", 43) == ZrError_Success,
        "ZrAuHashtableInsert");
  check(ZrAuHashtableFind(table, "answer") == 43, "ZrAuHashtableFind: the newer entry");
  ZrAuHashtableDelete(table, "answer");
  check(ZrAuHashtableFind(table, "answer") == 42, "ZrAuHashtableDelete: the older entry again");
  const char *key = 0;
  uintptr_t found = 0;
  ZrAuHashtableRewind(table);
  ZrAuHashtableGetNext(table, &key, &found);
  check(key != 0 && same(key, "answer") && found == 42, "ZrAuHashtableGetNext: the entry");
  ZrAuHashtableGetNext(table, &key, &found);
  check(key == 0 && found == 0, "ZrAuHashtableGetNext: the end");
  ZrAuHashtableDestroy(table);

  uint32_t count = 0;
  char **tokens = 0;
  check(ZrAuTokenize(",red,,green,", ',', &count, &tokens) == ZrError_Success && count == 2 &&
            same(tokens[0], "red") && same(tokens[1], "green") && tokens[2] == 0,
        "ZrAuTokenize");
  ZrAuTokenFree(count, tokens);
}

/* The last word of the command line, which the runtime's start-up code would have split. */
static const char *lastArgument(void) {
  const char *line = GetCommandLineA(), *word = line;
  for (const char *at = line; *at != '\0'; ++at)
    if (*at == ' ' && at[1] != ' ' && at[1] != '\0')
      word = at + 1;
  return word == line ? "" : word;
}

void start(void) {
  if (same(lastArgument(), "order")) {
    for (int line = 1; line <= 6; ++line) {
      print("program line %d\n", line);
      ZrAuPrintf("library line %d\n", line);
    }
  } else {
    callEveryEntryPoint();
    print("%d checks failed\n", failures);
  }
  exit(failures);
}
