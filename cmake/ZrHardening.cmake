# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Hardening, in every Linux build unless ZRAPPUTIL_HARDENING is off (for a packager who brings
# flags of their own): stack protector, fortified C runtime calls where optimising (they need the
# optimiser's object sizes, and are left out under the sanitizers, whose interceptors would not
# see the checked calls), relocations read-only after loading and bound at once, programs built as
# PIE, and the control-flow protection of x86 where the compiler has it.
if(ZRAPPUTIL_HARDENING AND CMAKE_SYSTEM_NAME STREQUAL "Linux"
   AND CMAKE_C_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckCCompilerFlag)
  include(CheckCSourceCompiles)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES C CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  foreach(flag IN ITEMS -fstack-protector-strong -fcf-protection)
    string(MAKE_C_IDENTIFIER "ZRAPPUTIL_HAVE${flag}" have)
    check_c_compiler_flag(${flag} ${have})
    if(${have})
      add_compile_options(${flag})
    endif()
  endforeach()
  add_link_options(LINKER:-z,relro,-z,now)

  # The highest level that the C library grants this compiler, unless the user's flags choose one.
  string(TOUPPER "${CMAKE_BUILD_TYPE}" zrapputil_config)
  if(NOT ZRAPPUTIL_SANITIZE AND NOT "${CMAKE_C_FLAGS} ${CMAKE_C_FLAGS_${zrapputil_config}}
         ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${zrapputil_config}}" MATCHES "_FORTIFY_SOURCE")
    foreach(level IN ITEMS 3 2)
      set(CMAKE_REQUIRED_FLAGS "-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=${level} -Werror")
      check_c_source_compiles("#include <string.h>
        #if !defined(__USE_FORTIFY_LEVEL) || __USE_FORTIFY_LEVEL < ${level}
        #error
        #endif
        int main(void) { return 0; }" ZRAPPUTIL_HAVE_FORTIFY_SOURCE_${level})
      unset(CMAKE_REQUIRED_FLAGS)
      if(ZRAPPUTIL_HAVE_FORTIFY_SOURCE_${level})
        add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=${level}>")
        set(ZRAPPUTIL_FORTIFY_LEVEL ${level}) # for the package test
        break()
      endif()
    endforeach()
  endif()
endif()
