# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# How the project's own code is compiled on every platform: floating point on 32-bit x86, the
# warnings of every target (zrapputil_warnings), and the rules of a runtime library written in C++
# (zrapputil_runtime_library). ZrHardening.cmake and ZrWindows.cmake add what one platform has.

# On 32-bit x86, floating point in SSE2 registers, as the platform's compilers do, not in the x87
# unit, whose wider intermediates (of a precision that the caller's control word sets) would change
# results that the library defines bit for bit (ZrAuStrtod rounds each step to double).
if(zrapputil_x86_32 AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-msse2 -mfpmath=sse)
endif()

# Warnings for any target of the project.
function(zrapputil_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra
                         $<$<BOOL:${ZRAPPUTIL_WARNINGS_AS_ERRORS}>:-Werror>)
endfunction()

# A runtime library is C++ linked by the C driver, to which CMake adds the C++ compiler's own
# libraries: on MinGW libstdc++ and libgcc_s, whose DLL would then give a helper such as
# __popcountsi2 (std::popcount) ahead of the static libgcc that -static-libgcc asks for.
if(MINGW)
  list(REMOVE_ITEM CMAKE_CXX_IMPLICIT_LINK_LIBRARIES stdc++ gcc_s)
endif()

# A runtime library written in C++ that must need no C++ runtime: no exceptions, no RTTI, no
# guarded statics, linked by the C driver so that libstdc++ is never a dependency.
function(zrapputil_runtime_library target)
  zrapputil_warnings(${target})
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics>)
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C)
  if(ZRAPPUTIL_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # clang's check of calls through function pointers compares C++ type information, which
    # would make the library need the C++ runtime; nothing in it calls through such a pointer.
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-sanitize=function>)
  endif()
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,--as-needed -Wl,-Bsymbolic)
  elseif(MINGW)
    # A DLL named as on the platform (zros.dll, not libzros.dll), which imports nothing of the
    # compiler's runtime: only the OS services and Windows' own DLLs.
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
      set_target_properties(${target} PROPERTIES PREFIX "")
    endif()
    target_link_options(${target} PRIVATE -Wl,--no-undefined -static-libgcc
                        $<$<C_COMPILER_ID:GNU>:-static-libstdc++>)
  endif()
endfunction()

