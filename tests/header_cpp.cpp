// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The public header as a C++ program sees it, after the headers and macros of header_prelude.h.
// Also compiled, for syntax only, the Microsoft way (clang-cl), with no C++ runtime headers at
// hand (ZRAPPUTIL_TEST_NO_RUNTIME).
#ifndef ZRAPPUTIL_TEST_NO_RUNTIME
#include <cstring>
#include <type_traits>
#endif

#include "header_prelude.h"
#include "zrapputil.h"

static_assert(sizeof(ZrError) == 4, "ZrError is 32 bits");
static_assert(noexcept(ZrAuErrorName(ZrError_Success)), "entry points are noexcept");

// On 32-bit x86, where callers and callee must agree on who pops the arguments, every entry point
// is cdecl, as the library is built, also for a program whose compiler defaults to another
// convention: the suite compiles this file once more with -mrtd, and clang-cl with /Gz (stdcall by
// default). The build refuses a declaration without ZRAU_CALL, so a few entry points stand for all
// of them here. A pointer of another convention does not convert, so a stdcall entry point fails
// to compile.
#if defined(_MSC_VER) && defined(_M_IX86)
#define ZRAPPUTIL_TEST_CDECL __cdecl
#elif defined(__GNUC__) && defined(__i386__)
#define ZRAPPUTIL_TEST_CDECL __attribute__((__cdecl__))
#endif
#ifdef ZRAPPUTIL_TEST_CDECL
template <typename R, typename... A> constexpr bool isCdecl(R(ZRAPPUTIL_TEST_CDECL *)(A...)) {
  return true;
}
template <typename R, typename... A> constexpr bool isCdecl(R(ZRAPPUTIL_TEST_CDECL *)(A..., ...)) {
  return true;
}
static_assert(isCdecl(&ZrAuErrorName) && isCdecl(&ZrAuGetOpt) && isCdecl(&ZrAuPrintf) &&
                  isCdecl(&ZrAuHashtableGetNext),
              "entry points are cdecl");
#endif

#ifndef ZRAPPUTIL_TEST_NO_RUNTIME
static_assert(std::is_signed<std::underlying_type<ZrError>::type>::value, "ZrError is signed");

int main() {
  return std::strcmp(ZrAuErrorName(ZrError_InsufficientMemory), "InsufficientMemory") == 0 ? 0 : 1;
}
#endif
