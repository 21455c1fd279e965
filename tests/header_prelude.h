/* SPDX-License-Identifier: MIT */
/* Copyright (c) 2026 the libzrapputil authors */

/*
 * What real programs include before zrapputil.h: <windows.h> where it exists for the compiler
 * (MinGW-w64's defines cdecl as nothing), and macros of the plain names that attributes take,
 * such as libintl.h's printf where it replaces printf. A header that spells an attribute with a
 * plain name breaks after them, or silently loses the attribute.
 */
#ifndef ZRAPPUTIL_TEST_HEADER_PRELUDE_H
#define ZRAPPUTIL_TEST_HEADER_PRELUDE_H

#include <stdint.h> /* NOLINT(modernize-deprecated-headers): C too; included before the macros */

#if defined(__MINGW32__)
#include <windows.h>
#endif

#define printf libintl_printf
#define cdecl
#define format no_format
#define gnu_printf no_gnu_printf
#define ms_printf no_ms_printf
#define visibility no_visibility

#endif
