/*
 * zrstatus: names the platform's status codes, and finds the codes of names.
 *
 * Written on the library's public header alone, as any program of the platform would be: the list
 * of named codes comes from the header's ZR_ERROR_MAP, and every name that is printed comes from
 * ZrAuErrorName, so the tool and the library cannot disagree.
 */
#include "zrapputil.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kKnown = 0, kUnknown = 1, kUsage = 2, kNoMemory = 3 };

static const char kSpecification[] = "-hln:s:";

static const char kUsageText[] =
    "usage: zrstatus CODE...     name each code: decimal, 0x hex, 0 octal, or A,B,C for several\n"
    "       zrstatus -- CODE...  the same, and negative decimal codes such as -1 too\n"
    "       zrstatus -n NAME     the code of the status named NAME (exact, case-sensitive)\n"
    "       zrstatus -s TEXT     every named code whose name contains TEXT, ignoring case\n"
    "       zrstatus -l          every named code, in ascending order\n"
    "       zrstatus -h          this text\n"
    "Exit status: 0 when all is found; 1 when a code has no name, or a name or search finds\n"
    "nothing; 2 for a usage error.\n";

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

static int usageError(const char *what, const char *argument) {
  if (argument != NULL)
    fprintf(stderr, "zrstatus: %s '%s': %s\n", what, argument,
            ZrAuErrorName(ZrError_TestCommandLineError));
  else
    fprintf(stderr, "zrstatus: %s: %s\n", what, ZrAuErrorName(ZrError_TestCommandLineError));
  fputs(kUsageText, stderr);
  return kUsage;
}

static int noMemory(void) {
  fprintf(stderr, "zrstatus: %s\n", ZrAuErrorName(ZrError_InsufficientMemory));
  return kNoMemory;
}

/* Names every code of an argument such as "7" or "0x10,12"; signed codes are those after "--". */
static int nameCodes(const char *argument, int isSigned, int print, int *status) {
  uint32_t count = 0;
  char **tokens = NULL;
  if (ZrAuTokenize(argument, ',', &count, &tokens) != ZrError_Success)
    return noMemory();
  int result = count == 0 ? usageError("not a status code", argument) : kKnown;
  for (uint32_t i = 0; i < count && result == kKnown; ++i) {
    uint32_t code = 0;
    int32_t signedCode = 0;
    ZrError converted = isSigned ? ZrAuGetArgValS32(tokens[i], &signedCode, 0)
                                 : ZrAuGetArgValU32(tokens[i], &code, 0);
    if (isSigned)
      code = (uint32_t)signedCode;
    if (converted != ZrError_Success) {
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
  const Named *row = (const Named *)ZrAuHashtableFind(byName, name);
  if (row != NULL) {
    printCode(row->code);
  } else {
    fprintf(stderr, "zrstatus: no status is named '%s'\n", name);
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
    fprintf(stderr, "zrstatus: no status name contains '%s'\n", text);
    *status = kUnknown;
  }
}

/*
 * Walks the whole command line. The first walk prints nothing and stops at the first usage error,
 * so that a command line with a fault in it answers nothing; the second one answers.
 */
static int walk(int argc, char **argv, int print, int *help) {
  int status = kKnown;
  int32_t position = 0;
  for (;;) {
    int32_t option = 0;
    char *value = NULL;
    ZrError scanned = ZrAuGetOpt(argc, argv, kSpecification, &position, &option, &value);
    int result = kKnown;
    if (scanned != ZrError_Success) {
      /* The scanner has moved past the argument it refused. */
      const char *argument = argv[position - 1];
      if (option == 0)
        return usageError("unknown option", argument);
      if (strchr(kSpecification, option)[1] == ':')
        return usageError("missing value after", argument);
      return usageError("flag followed by other text", argument);
    }
    if (option == 0 && value == NULL)
      break;
    switch (option) {
    case 0:
      result = nameCodes(value, 0, print, &status);
      break;
    case '-':
      for (; position < argc && result == kKnown; ++position)
        result = nameCodes(argv[position], 1, print, &status);
      break;
    case 'h':
      *help = 1;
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
  return status;
}

int main(int argc, char **argv) {
  if (argc < 2)
    return usageError("no arguments", NULL);
  int help = 0;
  int status = walk(argc, argv, 0, &help);
  if (status == kKnown && help) {
    ZrAuPrintf("%s", kUsageText);
  } else if (status == kKnown) {
    status = walk(argc, argv, 1, &help);
  }
  ZrAuHashtableDestroy(byName);
  return status;
}
