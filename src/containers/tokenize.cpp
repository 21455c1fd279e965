// The delimiter tokenizer: one private copy of the text, cut in place, and one array of pointers
// into it.
#include "os/zros.h"
#include "zrapputil.h"

extern "C" {

ZRAU_API ZrError ZrAuTokenize(const char *text, char delimiter, uint32_t *count,
                              char ***tokens) noexcept {
  uint32_t length = ZrOsStrlen(text);
  if (length == 0) {
    *count = 0;
    *tokens = nullptr;
    return ZrError_Success;
  }
  if (length == UINT32_MAX)
    return ZrError_InsufficientMemory;
  auto *buffer = static_cast<char *>(ZrOsAlloc(length + 1));
  if (buffer == nullptr)
    return ZrError_InsufficientMemory;

  const char *first = text;
  const char *stop = text + length;
  while (first < stop && *first == delimiter)
    ++first;
  if (first == stop) {
    ZrOsFree(buffer);
    *count = 0;
    *tokens = nullptr;
    return ZrError_Success;
  }
  const char *last = stop - 1;
  while (*last == delimiter) // stops at *first at the latest
    --last;
  uint32_t span = static_cast<uint32_t>(last - first + 1);
  ZrOsStrncpy(buffer, first, span);
  buffer[span] = '\0';

  // The span starts and ends with a token, so each token but the first follows a delimiter run.
  uint32_t found = 1;
  for (uint32_t i = 1; i < span; ++i)
    found += buffer[i] != delimiter && buffer[i - 1] == delimiter;
  if (found > UINT32_MAX / sizeof(char *) - 1) {
    ZrOsFree(buffer);
    return ZrError_InsufficientMemory;
  }
  *count = found;
  auto *array =
      static_cast<char **>(ZrOsAlloc((found + 1) * static_cast<uint32_t>(sizeof(char *))));
  *tokens = array;
  if (array == nullptr) {
    ZrOsFree(buffer);
    *count = 0;
    return ZrError_InsufficientMemory;
  }

  array[found] = nullptr;
  char *p = buffer;
  char *end = buffer + span;
  for (uint32_t i = 0; p < end; ++i) {
    array[i] = p;
    while (p < end && *p != delimiter)
      ++p;
    while (p < end && *p == delimiter)
      *p++ = '\0';
  }
  return ZrError_Success;
}

ZRAU_API void ZrAuTokenFree(uint32_t, char **tokens) noexcept {
  if (tokens != nullptr && tokens[0] != nullptr) {
    ZrOsFree(tokens[0]);
    ZrOsFree(tokens);
  }
}
}
