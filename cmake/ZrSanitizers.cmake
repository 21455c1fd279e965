# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Sanitizers for every target of the build: ZRAPPUTIL_SANITIZE holds what -fsanitize= takes
# ("address,undefined", "thread"). The first report ends the program, so that a test cannot pass
# with one.
if(ZRAPPUTIL_SANITIZE)
  add_compile_options(-fsanitize=${ZRAPPUTIL_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${ZRAPPUTIL_SANITIZE})
  if(CMAKE_C_COMPILER_ID MATCHES "Clang")
    # clang puts a static runtime into executables only, which leaves the shared libraries with
    # sanitizer symbols that -Wl,--no-undefined refuses. Every module takes the shared runtime
    # instead (GCC's default), found where the compiler keeps it.
    execute_process(COMMAND ${CMAKE_C_COMPILER} --print-runtime-dir
                    OUTPUT_VARIABLE zrapputil_sanitizer_runtime_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
    add_link_options(-shared-libsan "LINKER:-rpath,${zrapputil_sanitizer_runtime_dir}")
  endif()
endif()

# A fuzz build: every target carries libFuzzer's coverage instrumentation, the library included,
# and the fuzz targets become libFuzzer programs. The shared libraries take the hooks of that
# instrumentation from the shared AddressSanitizer runtime, so a fuzz build is an address one too.
if(ZRAPPUTIL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR NOT ZRAPPUTIL_SANITIZE MATCHES "address")
    message(FATAL_ERROR "ZRAPPUTIL_FUZZ needs clang and ZRAPPUTIL_SANITIZE with address")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
