# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Cross build for 32-bit x86 Windows with MinGW-w64 (Debian: g++-mingw-w64-i686).
#
# The posix-threads variant of the compiler, since the test suite uses std::thread. The project
# links the compiler's runtime statically (see ZrWarnings.cmake), so the DLLs import nothing
# of it. Test programs are run under Wine (see ZrWine.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(ZRAPPUTIL_MINGW_TARGET i686-w64-mingw32)
find_program(CMAKE_C_COMPILER ${ZRAPPUTIL_MINGW_TARGET}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER ${ZRAPPUTIL_MINGW_TARGET}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER ${ZRAPPUTIL_MINGW_TARGET}-windres)
find_program(CMAKE_AR ${ZRAPPUTIL_MINGW_TARGET}-ar REQUIRED)
find_program(CMAKE_RANLIB ${ZRAPPUTIL_MINGW_TARGET}-ranlib REQUIRED)
find_program(CMAKE_NM ${ZRAPPUTIL_MINGW_TARGET}-nm REQUIRED)
find_program(CMAKE_OBJDUMP ${ZRAPPUTIL_MINGW_TARGET}-objdump REQUIRED)
find_program(CMAKE_DLLTOOL ${ZRAPPUTIL_MINGW_TARGET}-dlltool)

set(CMAKE_FIND_ROOT_PATH /usr/${ZRAPPUTIL_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
