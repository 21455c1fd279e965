# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Cross build for x86 Windows with clang and lld in MinGW mode (LLVM 16, ZrLlvm.cmake), on
# MinGW-w64's headers and import libraries and the MinGW-w64 GCC toolchain's C++ runtime (Debian:
# g++-mingw-w64-i686, or g++-mingw-w64-x86-64 with -DZRAPPUTIL_WINDOWS_ARCH=x86_64; see
# mingw-w64-target.cmake): the build that the ZIP packages are made from. lld marks the binaries
# for Control Flow Guard (and, on 32-bit x86, without SEH handlers), and writes PDBs, which GNU ld
# cannot (see ZrWindows.cmake).
# cmake/mingw-w64-gcc.cmake is the same build with GCC.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-target.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ZrLlvm.cmake)
set(ZRAPPUTIL_LLVM_BIN ${ZRAPPUTIL_LLVM_ROOT}/bin)
find_program(CMAKE_C_COMPILER clang PATHS ${ZRAPPUTIL_LLVM_BIN} NO_DEFAULT_PATH REQUIRED)
find_program(CMAKE_CXX_COMPILER clang++ PATHS ${ZRAPPUTIL_LLVM_BIN} NO_DEFAULT_PATH REQUIRED)
set(CMAKE_C_COMPILER_TARGET ${ZRAPPUTIL_MINGW_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${ZRAPPUTIL_MINGW_TARGET})
find_program(ZRAPPUTIL_LLD ld.lld PATHS ${ZRAPPUTIL_LLVM_BIN} NO_DEFAULT_PATH REQUIRED)
find_program(CMAKE_RC_COMPILER ${ZRAPPUTIL_MINGW_TARGET}-windres)
find_program(CMAKE_AR llvm-ar PATHS ${ZRAPPUTIL_LLVM_BIN} NO_DEFAULT_PATH REQUIRED)
find_program(CMAKE_RANLIB llvm-ranlib PATHS ${ZRAPPUTIL_LLVM_BIN} NO_DEFAULT_PATH REQUIRED)
find_program(CMAKE_STRIP llvm-strip PATHS ${ZRAPPUTIL_LLVM_BIN} NO_DEFAULT_PATH REQUIRED)
find_program(CMAKE_NM ${ZRAPPUTIL_MINGW_TARGET}-nm REQUIRED)
find_program(CMAKE_OBJDUMP ${ZRAPPUTIL_MINGW_TARGET}-objdump REQUIRED)
find_program(CMAKE_DLLTOOL llvm-dlltool PATHS ${ZRAPPUTIL_LLVM_BIN} NO_DEFAULT_PATH)

# clang finds MinGW-w64's headers and libraries by itself, but not the GCC toolchain's C++
# headers and runtime libraries (libstdc++, libgcc), whose folder is named after the version and
# the threads model. The posix-threads variant, since the test suite uses std::thread; on either
# architecture it unwinds as clang does for the target (DWARF tables on i686, SEH on x86_64).
file(GLOB ZRAPPUTIL_MINGW_GCC_DIRS LIST_DIRECTORIES true /usr/lib/gcc/${ZRAPPUTIL_MINGW_TARGET}/*-posix)
list(SORT ZRAPPUTIL_MINGW_GCC_DIRS COMPARE NATURAL ORDER DESCENDING)
list(POP_FRONT ZRAPPUTIL_MINGW_GCC_DIRS ZRAPPUTIL_MINGW_GCC_DIR)
if(NOT EXISTS "${ZRAPPUTIL_MINGW_GCC_DIR}/include/c++/${ZRAPPUTIL_MINGW_TARGET}")
  message(FATAL_ERROR "No MinGW-w64 GCC toolchain with posix threads in /usr/lib/gcc/${ZRAPPUTIL_MINGW_TARGET} "
                      "(Debian: g++-mingw-w64-${ZRAPPUTIL_MINGW_PACKAGE_ARCH})")
endif()
set(zrapputil_cxx_include ${ZRAPPUTIL_MINGW_GCC_DIR}/include/c++)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${zrapputil_cxx_include}
    ${zrapputil_cxx_include}/${ZRAPPUTIL_MINGW_TARGET} ${zrapputil_cxx_include}/backward)
# GCC's unwinder for this threads model calls winpthreads, which GCC's driver links and clang's
# does not: its static library (lld takes from it only what a module needs, wherever it is named).
# The flags are added to the _INIT ones, so that a project's own settings there keep them (those in
# CMAKE_<kind>_LINKER_FLAGS replace them); CMake reads a toolchain file more than once.
# Programs also take that toolchain's start files (-B), whose crtbegin.o registers the program's
# unwind tables with libgcc's unwinder: on i686 libstdc++ unwinds by DWARF tables, which nothing
# else registers, and an exception thrown inside it would never reach the program's catch (clang
# takes MinGW-w64's crtbegin.o, which registers none). The DLLs throw nothing and keep MinGW-w64's.
if(NOT CMAKE_EXE_LINKER_FLAGS_INIT MATCHES "-fuse-ld=")
  foreach(kind IN ITEMS EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS_INIT
           " -fuse-ld=${ZRAPPUTIL_LLD} -L${ZRAPPUTIL_MINGW_GCC_DIR} -l:libpthread.a")
  endforeach()
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -B${ZRAPPUTIL_MINGW_GCC_DIR}")
endif()
