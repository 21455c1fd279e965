# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The C runtime of a MinGW build, for every target of it: a program and the DLLs it uses must share
# one, or each writes standard output through buffers of its own. The universal runtime is what
# Microsoft's tools link and the platform's programs use; Debian's MinGW-w64 compilers link
# msvcrt.dll, so for the universal one a specs file made from the compiler's own replaces its
# -lmsvcrt by -lucrt and defines _UCRT for MinGW-w64's headers in C only (the cpp spec). Debian's
# libstdc++ was compiled for msvcrt.dll, and a C++ program compiled with _UCRT against it crashes
# as soon as a thread opens a file stream: C++ keeps the msvcrt.dll declarations, which the
# universal runtime's import library serves too, and gets ZRAPPUTIL_UCRT instead (the cc1plus
# spec), which the header and the CMake package read. The DLLs' own C++, which uses nothing of the
# C++ runtime, keeps _UCRT.
if(MINGW)
  if(NOT ZRAPPUTIL_WINDOWS_RUNTIME MATCHES "^(ucrt|msvcrt)$")
    message(FATAL_ERROR "ZRAPPUTIL_WINDOWS_RUNTIME is ucrt or msvcrt, not '${ZRAPPUTIL_WINDOWS_RUNTIME}'")
  endif()
  # Made from the GCC toolchain beside clang too, since the package carries it.
  if(CMAKE_C_COMPILER_ID STREQUAL "Clang")
    find_program(ZRAPPUTIL_MINGW_GCC ${ZRAPPUTIL_MINGW_TARGET}-gcc-posix)
    set(zrapputil_gcc ${ZRAPPUTIL_MINGW_GCC})
  else()
    set(zrapputil_gcc ${CMAKE_C_COMPILER})
  endif()
  if(zrapputil_gcc)
    execute_process(COMMAND ${zrapputil_gcc} -dumpspecs OUTPUT_VARIABLE zrapputil_specs)
    if(NOT zrapputil_specs MATCHES "\n\\*libgcc:\n([^\n]*)")
      message(FATAL_ERROR "${zrapputil_gcc} -dumpspecs has no libgcc spec")
    endif()
    set(zrapputil_libgcc_spec "${CMAKE_MATCH_1}")
  endif()
  # Debian's winpthreads, which static C++ programs link, were compiled for msvcrt.dll: on 64-bit
  # x86 they call _setjmp, which the universal runtime exports as __intrinsic_setjmp (the same
  # function, by the name MinGW-w64's headers give it once _UCRT is defined), and its import
  # library lacks. The linker takes the runtime's name for the old one: lld's /alternatename (used
  # only where _setjmp is wanted), GNU ld's --defsym. msvcrt.dll's _setjmp would put two C
  # runtimes in one program. The specs file and clang's configuration files carry it.
  set(zrapputil_setjmp_gcc "")
  set(zrapputil_setjmp_clang "")
  if(ZRAPPUTIL_WINDOWS_RUNTIME STREQUAL "ucrt" AND ZRAPPUTIL_WINDOWS_ARCH STREQUAL "x86_64")
    set(zrapputil_setjmp_gcc "\n*link:\n+ --defsym=_setjmp=__intrinsic_setjmp\n")
    set(zrapputil_setjmp_clang "-Wl,--Xlink=-alternatename:_setjmp=__intrinsic_setjmp\n")
  endif()
  if(zrapputil_libgcc_spec MATCHES " -l${ZRAPPUTIL_WINDOWS_RUNTIME} ")
    # The compiler's default already.
  elseif(ZRAPPUTIL_WINDOWS_RUNTIME STREQUAL "ucrt" AND zrapputil_libgcc_spec MATCHES " -lmsvcrt ")
    string(REPLACE " -lmsvcrt " " -lucrt " zrapputil_libgcc_spec "${zrapputil_libgcc_spec}")
    set(zrapputil_specs_file ${PROJECT_BINARY_DIR}/ucrt.specs)
    file(CONFIGURE OUTPUT ${zrapputil_specs_file}
         CONTENT "*cpp:\n+ -D_UCRT\n\n*cc1plus:\n+ -DZRAPPUTIL_UCRT\n\n*libgcc:\n${zrapputil_libgcc_spec}\n${zrapputil_setjmp_gcc}")
    set(zrapputil_runtime_flags -specs=${zrapputil_specs_file})
  elseif(NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "${CMAKE_C_COMPILER} does not link msvcrt.dll by default: "
                        "ZRAPPUTIL_WINDOWS_RUNTIME=${ZRAPPUTIL_WINDOWS_RUNTIME} is not supported with it")
  endif()
  # clang reads no specs file: for the universal runtime it takes a configuration file per language
  # (-lucrt, which from such a file is no unused argument while compiling, and the specs file's
  # macros), which the package carries for clang on the GCC toolchain's headers and C++ runtime.
  if(ZRAPPUTIL_WINDOWS_RUNTIME STREQUAL "ucrt")
    set(zrapputil_clang_config_c ${PROJECT_BINARY_DIR}/mingw-ucrt-c.cfg)
    set(zrapputil_clang_config_cxx ${PROJECT_BINARY_DIR}/mingw-ucrt-cxx.cfg)
    file(CONFIGURE OUTPUT ${zrapputil_clang_config_c}
         CONTENT "-D_UCRT\n-lucrt\n${zrapputil_setjmp_clang}")
    file(CONFIGURE OUTPUT ${zrapputil_clang_config_cxx}
         CONTENT "-DZRAPPUTIL_UCRT\n-lucrt\n${zrapputil_setjmp_clang}")
  endif()
  if(CMAKE_C_COMPILER_ID STREQUAL "Clang")
    if(ZRAPPUTIL_WINDOWS_RUNTIME STREQUAL "ucrt")
      set(c --config=${zrapputil_clang_config_c})
      set(cxx --config=${zrapputil_clang_config_cxx})
      add_compile_options($<$<COMPILE_LANGUAGE:C>:${c}> $<$<COMPILE_LANGUAGE:CXX>:${cxx}>)
      add_link_options($<IF:$<LINK_LANGUAGE:CXX>,${cxx},${c}>)
    endif()
  elseif(zrapputil_runtime_flags)
    add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:${zrapputil_runtime_flags}>)
    add_link_options(${zrapputil_runtime_flags})
  endif()
  if(ZRAPPUTIL_WINDOWS_RUNTIME STREQUAL "ucrt")
    add_compile_options(
      $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>>:-D_UCRT>)
  endif()
endif()
