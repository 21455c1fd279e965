# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Cross build for another Linux architecture with clang (LLVM 16, ZrLlvm.cmake), whose GNU triple the cache variable
# ZRAPPUTIL_CROSS_TRIPLE names (aarch64-linux-gnu, arm-linux-gnueabihf, s390x-linux-gnu,
# powerpc64le-linux-gnu, riscv64-linux-gnu, ...), on Debian's cross C and C++ libraries in
# /usr/TRIPLE and that triple's binutils (Debian, for arm64: clang-16 libc6-dev-arm64-cross
# libstdc++-12-dev-arm64-cross binutils-aarch64-linux-gnu). Not GCC's cross compilers, which
# cannot be installed beside g++-multilib. The programs run under qemu's user-mode emulation
# (Debian: qemu-user), which takes the loader and the libraries from /usr/TRIPLE.
if(NOT ZRAPPUTIL_CROSS_TRIPLE)
  message(FATAL_ERROR "Set ZRAPPUTIL_CROSS_TRIPLE to the target's GNU triple "
                      "(-DZRAPPUTIL_CROSS_TRIPLE=aarch64-linux-gnu, say)")
endif()
# CMake reads this file again for each of its checks, in a project of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZRAPPUTIL_CROSS_TRIPLE)
set(zrapputil_triple ${ZRAPPUTIL_CROSS_TRIPLE})
string(REGEX MATCH "^[^-]+" zrapputil_cpu ${zrapputil_triple})

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${zrapputil_cpu})
include(${CMAKE_CURRENT_LIST_DIR}/ZrLlvm.cmake)
find_program(CMAKE_C_COMPILER clang PATHS ${ZRAPPUTIL_LLVM_ROOT}/bin NO_DEFAULT_PATH REQUIRED)
find_program(CMAKE_CXX_COMPILER clang++ PATHS ${ZRAPPUTIL_LLVM_ROOT}/bin NO_DEFAULT_PATH REQUIRED)
set(CMAKE_C_COMPILER_TARGET ${zrapputil_triple})
set(CMAKE_CXX_COMPILER_TARGET ${zrapputil_triple})
# clang links with TRIPLE-ld; the build and the suite read the binaries with the same binutils.
foreach(tool IN ITEMS AR RANLIB NM OBJDUMP OBJCOPY READELF STRIP)
  string(TOLOWER ${tool} name)
  find_program(CMAKE_${tool} ${zrapputil_triple}-${name} REQUIRED)
endforeach()

# qemu names the 64-bit little-endian POWER target ppc64le.
string(REPLACE "powerpc64le" "ppc64le" zrapputil_qemu qemu-${zrapputil_cpu})
find_program(ZRAPPUTIL_QEMU ${zrapputil_qemu} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZRAPPUTIL_QEMU} -L /usr/${zrapputil_triple})

set(CMAKE_FIND_ROOT_PATH /usr/${zrapputil_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
