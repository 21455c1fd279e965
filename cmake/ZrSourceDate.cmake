# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The time that the build's outputs carry wherever a format wants one (archive members, a PE
# header rewritten by GNU strip), so that the same sources give the same bytes:
# SOURCE_DATE_EPOCH, by default the last commit's time, or in a tree that is no clone the top
# CMakeLists.txt's, which an unpacked source archive keeps.
set(ZRAPPUTIL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(ZRAPPUTIL_SOURCE_DATE_EPOCH STREQUAL "")
  find_package(Git QUIET)
  if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE ZRAPPUTIL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  if(NOT ZRAPPUTIL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt ZRAPPUTIL_SOURCE_DATE_EPOCH "%s" UTC)
  endif()
endif()
