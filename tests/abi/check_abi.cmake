# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Compares the built library's binary interface with the description checked in beside this script
# (libzrapputil.abi, written by libabigail's abidw), with abidiff: any change to the exported
# functions, their parameter and return types or the status codes fails, harmless ones such as an
# added status code included, until the description is written anew in the same commit:
#   cmake --build --preset default --target abi-update
# The library's own types behind its opaque pointers are not part of the interface and not
# compared.
#   cmake -DLIBRARY=<libzrapputil.so.1> -DSOURCE_DIR=<source tree> -DOBJDUMP=<objdump>
#         -DABIDW=<abidw> -DABIDIFF=<abidiff> [-DUPDATE=ON] -P check_abi.cmake
# The description is of the 64-bit Linux library, read from its debug information: other builds
# report the check as skipped ("ABI check skipped: ..."), as does a system without abigail-tools.
# The description holds no absolute path nor anything of the machine or the compiler, so that any
# clone, built with GCC or clang, sanitized or not, compares and writes it alike.

cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../commands.cmake)

set(DESCRIPTION ${SOURCE_DIR}/tests/abi/libzrapputil.abi)

# A macro, so that its return() ends the script.
macro(skip reason)
  message(STATUS "ABI check skipped: ${reason}")
  return()
endmacro()

if(NOT ABIDW OR NOT ABIDIFF)
  skip("abidw and abidiff (abigail-tools) not found")
endif()
run(${OBJDUMP} -h ${LIBRARY})
if(NOT out MATCHES "file format elf64-")
  skip("the description is of the 64-bit ELF library, and ${LIBRARY} is not one")
endif()
if(NOT out MATCHES "[ \t]\\.debug_info[ \t]")
  skip("${LIBRARY} has no debug information, without which the types cannot be compared")
endif()

if(UPDATE)
  # Not stripped: the description ends in a line break.
  expect_run(COMMAND ${ABIDW} --headers-dir ${SOURCE_DIR}/include --drop-private-types
                     --exported-interfaces-only --no-architecture --no-corpus-path
                     --no-comp-dir-path --no-show-locs --no-elf-needed --drop-undefined-syms
                     --type-id-style hash ${LIBRARY})
  # The one path left: each translation unit's, made relative to the source tree.
  string(REPLACE "path='${SOURCE_DIR}/" "path='" abi "${out}")
  file(WRITE ${DESCRIPTION} "${abi}")
  message(STATUS "Wrote ${DESCRIPTION}")
  return()
endif()

# Only what the public header declares is compared: the functions the library exports, and the
# types they take and return. abidiff's status is a bit set: 1 an error, 2 a usage error, 4 a
# change, 8 an incompatible one.
capture(${ABIDIFF} --headers-dir2 ${SOURCE_DIR}/include --drop-private-types
        --exported-interfaces-only --no-architecture --harmless ${DESCRIPTION} ${LIBRARY})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${LIBRARY} differs from ${DESCRIPTION} (abidiff status ${status}, its "
                      "report below). If the change is meant, write the description anew with "
                      "`cmake --build --preset default --target abi-update` and commit it with "
                      "the change.\n${out}${err}")
endif()
message(STATUS "${LIBRARY}: the interface is as described")
