# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# What both MinGW-w64 toolchain files (mingw-w64-clang.cmake, mingw-w64-gcc.cmake) share: the
# architecture of the Windows build, the one input that decides it. ZRAPPUTIL_WINDOWS_ARCH is
# MinGW-w64's name of the processor, i686 (32-bit x86, the default) or x86_64; the compilers'
# target triple and the folders of MinGW-w64's files follow from it, and ZrWindows.cmake derives the
# rest (import-library machine, Wine's prefix, the ZIPs' names) from what the compiler then builds.
# CMake reads a toolchain file again in each try_compile project, which is handed the value too.
set(ZRAPPUTIL_WINDOWS_ARCH i686 CACHE STRING "Windows architecture: i686 (32-bit x86) or x86_64")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZRAPPUTIL_WINDOWS_ARCH)
if(ZRAPPUTIL_WINDOWS_ARCH STREQUAL "i686")
  set(CMAKE_SYSTEM_PROCESSOR x86)
elseif(ZRAPPUTIL_WINDOWS_ARCH STREQUAL "x86_64")
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
else()
  message(FATAL_ERROR "ZRAPPUTIL_WINDOWS_ARCH is i686 or x86_64, not '${ZRAPPUTIL_WINDOWS_ARCH}'")
endif()
set(CMAKE_SYSTEM_NAME Windows)
set(ZRAPPUTIL_MINGW_TARGET ${ZRAPPUTIL_WINDOWS_ARCH}-w64-mingw32)
# Debian's packages of the cross toolchain spell the architecture with a hyphen.
string(REPLACE "_" "-" ZRAPPUTIL_MINGW_PACKAGE_ARCH ${ZRAPPUTIL_WINDOWS_ARCH})

set(CMAKE_FIND_ROOT_PATH /usr/${ZRAPPUTIL_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
