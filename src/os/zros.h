/* SPDX-License-Identifier: MIT */
/* Copyright (c) 2026 the libzrapputil authors */

/*
 * The OS services that the library takes from libzros, which is a separate module of the platform
 * and not part of this library: memory and the basic text primitives. The comments below are the
 * rules the library relies on. The stand-in in zros/ keeps exactly these, on top of the C runtime,
 * and tests/test_zros.cpp pins them: its blocks come from malloc (a size of 0 gets a block of its
 * own), its text services are as thread-safe as the C runtime's, and it has no state of its own.
 */
#ifndef ZRAPPUTIL_OS_ZROS_H
#define ZRAPPUTIL_OS_ZROS_H

#include <stdint.h> /* NOLINT(modernize-deprecated-headers): the header is C too */

/* ZROS_STATIC: the OS services are a static archive linked into the program (a static build). */
#if defined(_WIN32) && defined(ZROS_STATIC)
#define ZROS_API
#elif defined(_WIN32)
#if defined(ZROS_BUILDING)
#define ZROS_API __declspec(dllexport)
#else
#define ZROS_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define ZROS_API __attribute__((visibility("default")))
#else
#define ZROS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A block of at least size bytes, not zeroed, or null when memory has run out. */
ZROS_API void *ZrOsAlloc(uint32_t size);

/* Releases a block from ZrOsAlloc; null is accepted and does nothing. */
ZROS_API void ZrOsFree(void *block);

/* The number of bytes before the NUL; a text longer than 32 bits can count reads as UINT32_MAX. */
ZROS_API uint32_t ZrOsStrlen(const char *text);

/*
 * Copies source up to and including its NUL, never more than size bytes: a source with at least
 * size bytes before its NUL yields exactly size bytes and no NUL. Returns destination.
 */
ZROS_API char *ZrOsStrncpy(char *destination, const char *source, uint32_t size);

/* Zero exactly when the two texts are equal byte for byte. */
ZROS_API int32_t ZrOsStrcmp(const char *left, const char *right);

/*
 * Reads an unsigned 32-bit number from the start of text as a 32-bit C runtime's strtoul does, and
 * always sets *end to the first byte not read (text itself when nothing was read). A number that
 * does not fit in 32 bits is not read at all: the value is UINT32_MAX and *end is text.
 */
ZROS_API uint32_t ZrUStrtoul(const char *text, char **end, int32_t radix);

#ifdef __cplusplus
}
#endif

#endif
