# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Cross build for x86 Windows with MinGW-w64's GCC (Debian: g++-mingw-w64-i686, or
# g++-mingw-w64-x86-64 with -DZRAPPUTIL_WINDOWS_ARCH=x86_64; see mingw-w64-target.cmake).
#
# The posix-threads variant of the compiler, since the test suite uses std::thread. The project
# links the compiler's runtime statically (see ZrWarnings.cmake), so the DLLs import nothing
# of it. Test programs are run under Wine (see ZrWine.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-target.cmake)
find_program(CMAKE_C_COMPILER ${ZRAPPUTIL_MINGW_TARGET}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER ${ZRAPPUTIL_MINGW_TARGET}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER ${ZRAPPUTIL_MINGW_TARGET}-windres)
find_program(CMAKE_AR ${ZRAPPUTIL_MINGW_TARGET}-ar REQUIRED)
find_program(CMAKE_RANLIB ${ZRAPPUTIL_MINGW_TARGET}-ranlib REQUIRED)
find_program(CMAKE_NM ${ZRAPPUTIL_MINGW_TARGET}-nm REQUIRED)
find_program(CMAKE_OBJDUMP ${ZRAPPUTIL_MINGW_TARGET}-objdump REQUIRED)
find_program(CMAKE_DLLTOOL ${ZRAPPUTIL_MINGW_TARGET}-dlltool)
