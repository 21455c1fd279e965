# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The .tar.gz's debug information apart, for tgz-finish.cmake.
cmake_policy(VERSION 3.25)

# Strips binary if it is an ELF file (not a link to one), its debug information going to
# <debug_root>/.build-id/xx/yyyy.debug, where a debugger looks it up by the binary's build-id, and
# sets out to that build-id; sets out to nothing for any other file.
function(zrapputil_split_debug binary debug_root out)
  set(${out} "" PARENT_SCOPE)
  if(IS_SYMLINK ${binary})
    return()
  endif()
  file(READ ${binary} magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    return()
  endif()
  execute_process(COMMAND ${ZRAPPUTIL_READELF} -n ${binary} OUTPUT_VARIABLE notes
                  COMMAND_ERROR_IS_FATAL ANY)
  if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "${binary} has no build-id")
  endif()
  set(debug ${debug_root}/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug)
  set(${out} ${CMAKE_MATCH_1}${CMAKE_MATCH_2} PARENT_SCOPE)
  cmake_path(GET debug PARENT_PATH debug_dir)
  file(MAKE_DIRECTORY ${debug_dir})
  execute_process(COMMAND ${ZRAPPUTIL_OBJCOPY} --only-keep-debug --compress-debug-sections
                          ${binary} ${debug} COMMAND_ERROR_IS_FATAL ANY)
  file(CHMOD ${debug} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND ${ZRAPPUTIL_STRIP} --remove-section=.comment --remove-section=.note
                          --strip-unneeded ${binary} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${ZRAPPUTIL_OBJCOPY} --add-gnu-debuglink=${debug} ${binary}
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()
