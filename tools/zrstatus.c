/* SPDX-License-Identifier: MIT */
/* Copyright (c) 2026 the libzrapputil authors */

/*
 * zrstatus: names the platform's status codes, and finds the codes of names.
 *
 * Written on the library's public header alone, as any program of the platform would be: the list
 * of named codes comes from the header's ZR_ERROR_MAP, and every name that is printed comes from
 * ZrAuErrorName, so the tool and the library cannot disagree.
 */
#include "zrapputil.h"

#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kKnown = 0, kUnknown = 1, kUsage = 2, kTrouble = 3 };

/*
 * '-' is a letter of its own, so the scanner reports "--" as that flag, and refuses "--help" and
 * "--version" as that flag followed by more text; the refusal is where the tool takes them.
 */
static const char kSpecification[] = "-hln:s:";

static const char kUsageText[] =
    "usage: zrstatus CODE...     name each code: decimal, 0x hex, 0 octal, or A,B,C for several\n"
    "       zrstatus -- CODE...  the same, and negative decimal codes such as -1 too\n"
    "       zrstatus -n NAME     the code of the status named NAME (exact, case-sensitive)\n"
    "       zrstatus -s TEXT     every named code whose name contains TEXT, ignoring case\n"
    "       zrstatus -l          every named code, in ascending order\n"
    "       zrstatus -h, --help  this text\n"
    "       zrstatus --version   the version of zrstatus and its library\n"
    "Exit status: 0 when all is found; 1 when a code has no name, or a name or search finds\n"
    "nothing; 2 for a usage error; 3 when memory runs out or standard output cannot be written.\n";

/*
 * The version the build gives, a snapshot's between releases
 * (1.2.0~dev.20270102.214.g0123456789ab); else the header's, as text: each number is expanded
 * before it is quoted.
 */
#ifndef ZRSTATUS_VERSION
#define ZRSTATUS_TEXT(number) #number
#define ZRSTATUS_NUMBERS(major, minor, patch)                                                      \
  ZRSTATUS_TEXT(major) "." ZRSTATUS_TEXT(minor) "." ZRSTATUS_TEXT(patch)
#define ZRSTATUS_VERSION                                                                           \
  ZRSTATUS_NUMBERS(ZRAPPUTIL_VERSION_MAJOR, ZRAPPUTIL_VERSION_MINOR, ZRAPPUTIL_VERSION_PATCH)
#endif
static const char kVersionText[] = "zrstatus (libzrapputil) " ZRSTATUS_VERSION "\n";

static const char kTryHelp[] = "Try 'zrstatus -h' for more information.\n";

/* Messages show this many bytes of an argument at most, so a huge one cannot flood them. */
enum { kShownBytes = 60 };

typedef struct Named {
  uint32_t code;
  const char *name;
} Named;

/* In ascending order of code, as ZR_ERROR_MAP lists them: -l prints it, and a code is searched. */
static const Named named[] = {
#define ZRSTATUS_ROW(name, code) {code, #name},
    ZR_ERROR_MAP(ZRSTATUS_ROW)
#undef ZRSTATUS_ROW
};

enum { kNamedCount = sizeof named / sizeof named[0] };

static int byCode(const void *left, const void *right) {
  uint32_t a = ((const Named *)left)->code;
  uint32_t b = ((const Named *)right)->code;
  return (a > b) - (a < b);
}

static void printCode(uint32_t code) {
  ZrAuPrintf("0x%08X %s\n", code, ZrAuErrorName((ZrError)code));
}

static int containsIgnoringCase(const char *text, const char *part) {
  for (; *text != '\0'; ++text) {
    size_t i = 0;
    while (part[i] != '\0' && tolower((unsigned char)text[i]) == tolower((unsigned char)part[i]))
      ++i;
    if (part[i] == '\0')
      return 1;
  }
  return *part == '\0';
}

/* Returns the length of the well-formed UTF-8 sequence at text (RFC 3629), or 0 for none. */
static int utf8Length(const unsigned char *text) {
  unsigned char lead = text[0];
  int length = lead < 0x80                    ? 1
               : lead >= 0xC2 && lead <= 0xDF ? 2
               : lead >= 0xE0 && lead <= 0xEF ? 3
               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                              : 0;
  /* The second byte's range narrows where the shortest form would be overlong, a surrogate or
     above U+10FFFF; the text's NUL stops the loop at its end. */
  unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  for (int i = 1; i < length; ++i, low = 0x80, high = 0xBF)
    if (text[i] < low || text[i] > high)
      return 0;
  return length;
}

/*
 * Returns the length of the character at text that a terminal may be sent raw, or 0 for a byte
 * that must be escaped: a control byte (C0, DEL, or a C1 control, U+0080 to U+009F, which
 * terminals take as the start of a control sequence too), or one that begins no well-formed UTF-8
 * sequence.
 */
static int shownLength(const unsigned char *text) {
  int control = text[0] < 0x20 || text[0] == 0x7F || (text[0] == 0xC2 && text[1] < 0xA0);
  return control ? 0 : utf8Length(text);
}

/*
 * Writes the byte at text[at], and those after it up to length that must be escaped as well, and
 * returns where they end.
 */
static int writeEscapes(const unsigned char *text, int at, int length) {
  static const char escaped[] = "\a\b\t\n\v\f\r";
  static const char letters[] = "abtnvfr";
  (void)fputs("$'", stderr);
  do {
    const char *escape = text[at] != '\0' ? strchr(escaped, text[at]) : NULL;
    if (escape != NULL)
      (void)fprintf(stderr, "\\%c", letters[escape - escaped]);
    else
      (void)fprintf(stderr, "\\%03o", text[at]);
  } while (++at < length && shownLength(text + at) == 0);
  (void)fputc('\'', stderr);
  return at;
}

/*
 * Writes length bytes of an argument to standard error quoted as a POSIX shell reads them back:
 * within single quotes, except that a single quote is \' and a run of bytes that the terminal must
 * not see raw is $'...' with C escapes (\t, \n, ..., \ooo octal). "a<ESC>b" comes out as
 * 'a'$'\033''b'. Nothing written can change the terminal's state.
 */
static void writeQuoted(const char *argument, int length) {
  const unsigned char *text = (const unsigned char *)argument;
  int quoted = 1;
  (void)fputc('\'', stderr);
  for (int at = 0; at < length;) {
    int shown = shownLength(text + at);
    if (text[at] == '\'' || shown == 0 || shown > length - at) {
      if (quoted)
        (void)fputc('\'', stderr);
      quoted = 0;
      if (text[at] == '\'') {
        (void)fputs("\\'", stderr);
        ++at;
      } else {
        at = writeEscapes(text, at, length);
      }
    } else {
      if (!quoted)
        (void)fputc('\'', stderr);
      quoted = 1;
      (void)fwrite(text + at, 1, (size_t)shown, stderr);
      at += shown;
    }
  }
  if (quoted)
    (void)fputc('\'', stderr);
}

/*
 * Writes one line on standard error: what, the argument quoted (see writeQuoted), and the name if
 * there is one. A long argument is cut after kShownBytes bytes, back to the start of a UTF-8
 * sequence, and the cut is marked with "..." after the quotes.
 *
 * What goes to standard error is not checked, here or anywhere in the tool, and the results of
 * those writes are cast away: a diagnostic that cannot be written has nowhere else to go, and the
 * exit status tells of the failure all the same. Standard output is checked, once, at the end.
 */
static void report(const char *what, const char *argument, const char *name) {
  int shown = 0;
  while (shown <= kShownBytes && argument[shown] != '\0')
    ++shown;
  if (shown > kShownBytes) {
    shown = kShownBytes;
    while (shown > 0 && ((unsigned char)argument[shown] & 0xC0) == 0x80)
      --shown;
  }
  (void)fprintf(stderr, "zrstatus: %s ", what);
  writeQuoted(argument, shown);
  (void)fprintf(stderr, "%s%s%s\n", argument[shown] != '\0' ? "..." : "", name != NULL ? ": " : "",
                name != NULL ? name : "");
}

static int usageError(const char *what, const char *argument) {
  const char *name = ZrAuErrorName(ZrError_TestCommandLineError);
  if (argument != NULL)
    report(what, argument, name);
  else
    (void)fprintf(stderr, "zrstatus: %s: %s\n", what, name);
  (void)fputs(kTryHelp, stderr);
  return kUsage;
}

static int noMemory(void) {
  (void)fprintf(stderr, "zrstatus: %s\n", ZrAuErrorName(ZrError_InsufficientMemory));
  return kTrouble;
}

/*
 * Reads one code: an optional sign and a number as ZrAuGetArgValU32 reads it, with nothing before
 * or after. The library's converters would take leading blanks and wrap a negative number modulo
 * 2^32, so the sign is taken here and must be followed by a digit, and a negative number must be
 * one of 32 bits: from -2147483648 up, as two's complement.
 */
static int readCode(const char *text, uint32_t *code) {
  int negative = *text == '-';
  if (*text == '-' || *text == '+')
    ++text;
  uint32_t magnitude = 0;
  if (!isdigit((unsigned char)*text) || ZrAuGetArgValU32(text, &magnitude, 0) != ZrError_Success)
    return 0;
  if (negative && magnitude > 0x80000000u)
    return 0;
  *code = negative ? 0u - magnitude : magnitude;
  return 1;
}

/* Names every code of an argument such as "7" or "0x10,12". */
static int nameCodes(const char *argument, int print, int *status) {
  uint32_t count = 0;
  char **tokens = NULL;
  if (ZrAuTokenize(argument, ',', &count, &tokens) != ZrError_Success)
    return noMemory();
  int result = count == 0 ? usageError("not a status code", argument) : kKnown;
  for (uint32_t i = 0; i < count && result == kKnown; ++i) {
    uint32_t code = 0;
    if (!readCode(tokens[i], &code)) {
      result = usageError("not a status code", argument);
    } else if (print) {
      printCode(code);
      Named key = {code, NULL};
      if (bsearch(&key, named, kNamedCount, sizeof named[0], byCode) == NULL)
        *status = kUnknown;
    }
  }
  ZrAuTokenFree(count, tokens);
  return result;
}

/* The table from each name to its row, built on the first -n. */
static ZrAuHashtable *byName;

static int nameToCode(const char *name, int *status) {
  if (byName == NULL) {
    /* A prime near the number of names keeps the chains short. */
    if (ZrAuHashtableCreate(227, &byName) != ZrError_Success)
      return noMemory();
    for (size_t i = 0; i < kNamedCount; ++i)
      if (ZrAuHashtableInsert(byName, named[i].name, (uintptr_t)&named[i]) != ZrError_Success)
        return noMemory();
  }
  /* Rows are stored by address, so that Success, whose code is 0, is still found. */
  /* NOLINTNEXTLINE(performance-no-int-to-ptr): the table's values are integers */
  const Named *row = (const Named *)ZrAuHashtableFind(byName, name);
  if (row != NULL) {
    printCode(row->code);
  } else {
    report("no status is named", name, NULL);
    *status = kUnknown;
  }
  return kKnown;
}

static void search(const char *text, int *status) {
  int found = 0;
  for (size_t i = 0; i < kNamedCount; ++i) {
    if (containsIgnoringCase(named[i].name, text)) {
      printCode(named[i].code);
      found = 1;
    }
  }
  if (!found) {
    report("no status name contains", text, NULL);
    *status = kUnknown;
  }
}

/* --version has no letter; this stands for it once the scanner has refused it as "-" and more. */
enum { kVersionOption = 0x100 };

/*
 * Walks the whole command line. The first walk prints nothing and stops at the first usage error,
 * so that a command line with a fault in it answers nothing; the second one answers. *reply
 * receives the text of the first -h, --help or --version, which is then the whole answer. A
 * command line that asks for nothing, such as "--" alone, is the usage error of no arguments.
 */
/* NOLINTNEXTLINE(readability-function-cognitive-complexity): a flat switch over the options */
static int walk(int argc, char **argv, int print, const char **reply) {
  int status = kKnown;
  int asked = 0;
  int32_t position = 0;
  for (;;) {
    int32_t option = 0;
    char *value = NULL;
    ZrError scanned = ZrAuGetOpt(argc, argv, kSpecification, &position, &option, &value);
    if (scanned != ZrError_Success) {
      /* The scanner has moved past the argument it refused. */
      const char *argument = argv[position - 1];
      if (strcmp(argument, "--help") == 0)
        option = 'h';
      else if (strcmp(argument, "--version") == 0)
        option = kVersionOption;
      else if (option == 0 || option == '-')
        return usageError("unknown option", argument);
      else if (strchr(kSpecification, option)[1] == ':')
        return usageError("missing value after", argument);
      else
        return usageError("flag followed by other text", argument);
    } else if (option == 0 && value == NULL) {
      break;
    }
    asked |= option != '-' || position < argc;
    int result = kKnown;
    switch (option) {
    case 0:
      result = nameCodes(value, print, &status);
      break;
    case '-':
      for (; position < argc && result == kKnown; ++position)
        result = nameCodes(argv[position], print, &status);
      break;
    case 'h':
      *reply = *reply != NULL ? *reply : kUsageText;
      break;
    case kVersionOption:
      *reply = *reply != NULL ? *reply : kVersionText;
      break;
    case 'l':
      for (size_t i = 0; print && i < kNamedCount; ++i)
        printCode(named[i].code);
      break;
    case 'n':
      if (print)
        result = nameToCode(value, &status);
      break;
    case 's':
      if (print)
        search(value, &status);
      break;
    }
    if (result != kKnown)
      return result;
  }
  return asked ? status : usageError("no arguments", NULL);
}

/*
 * Standard output is buffered, so a write that fails may only show when the buffer is flushed;
 * the answer is whole only once the flush has worked.
 */
static int flushOutput(int status) {
  errno = 0;
  if (fflush(stdout) == 0 && !ferror(stdout))
    return status;
  if (errno != 0)
    perror("zrstatus: write error on standard output");
  else
    (void)fputs("zrstatus: write error on standard output\n", stderr);
  return kTrouble;
}

int main(int argc, char **argv) {
  const char *reply = NULL;
  int status = walk(argc, argv, 0, &reply);
  if (status == kKnown && reply != NULL)
    ZrAuPrintf("%s", reply);
  else if (status == kKnown)
    status = walk(argc, argv, 1, &reply);
  ZrAuHashtableDestroy(byName);
  return flushOutput(status);
}
