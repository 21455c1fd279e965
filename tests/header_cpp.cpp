// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The public header as a C++ program sees it.
#include "zrapputil.h"

#include <cstring>
#include <type_traits>

static_assert(sizeof(ZrError) == 4, "ZrError is 32 bits");
static_assert(std::is_signed<std::underlying_type<ZrError>::type>::value, "ZrError is signed");
static_assert(noexcept(ZrAuErrorName(ZrError_Success)), "entry points are noexcept");

#if defined(__i386__) && defined(__GNUC__)
// On 32-bit x86, where callers and callee must agree on who pops the arguments, every entry point
// is cdecl, as the library is built, also for a program whose compiler defaults to another
// convention: the suite compiles this file once more with -mrtd (stdcall by default). The build
// refuses a declaration without ZRAU_CALL, so a few entry points stand for all of them here. A
// pointer of another convention does not convert, so a stdcall entry point fails to compile.
template <typename R, typename... A> constexpr bool isCdecl(R(__attribute__((cdecl)) *)(A...)) {
  return true;
}
template <typename R, typename... A>
constexpr bool isCdecl(R(__attribute__((cdecl)) *)(A..., ...)) {
  return true;
}
static_assert(isCdecl(&ZrAuErrorName) && isCdecl(&ZrAuGetOpt) && isCdecl(&ZrAuPrintf) &&
                  isCdecl(&ZrAuHashtableGetNext),
              "entry points are cdecl");
#endif

int main() {
  return std::strcmp(ZrAuErrorName(ZrError_InsufficientMemory), "InsufficientMemory") == 0 ? 0 : 1;
}
