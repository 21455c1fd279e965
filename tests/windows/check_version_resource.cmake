# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Reads the version resource back from built Windows modules (windres decompiles it) and checks
# what Windows shows of it: the file and product version, numeric and as text, the product name, a
# description, the file's own name, and whether it is a DLL or a program.
#   cmake -DWINDRES=<windres> -DMODULES=<file|file> -DVERSION=<x.y.z> -DPRODUCT=<name>
#         -P check_version_resource.cmake

cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../commands.cmake)
string(REPLACE "|" ";" modules "${MODULES}")
string(REPLACE "." ", " numeric "${VERSION}, 0")
set(collect_failures ON)

foreach(module IN LISTS modules)
  expect_run(COMMAND ${WINDRES} -i ${module} -O rc)
  set(rc "${out}${err}")
  get_filename_component(name ${module} NAME)
  set(type 0x1)
  if(name MATCHES "\\.dll$")
    set(type 0x2)
  endif()
  set(expected
    " FILEVERSION ${numeric}\n" " PRODUCTVERSION ${numeric}\n" " FILETYPE ${type}\n"
    "VALUE \"FileVersion\", \"${VERSION}\"\n" "VALUE \"ProductVersion\", \"${VERSION}\"\n"
    "VALUE \"ProductName\", \"${PRODUCT}\"\n" "VALUE \"OriginalFilename\", \"${name}\"\n")
  foreach(line IN LISTS expected)
    string(FIND "${rc}" "${line}" at)
    if(at LESS 0)
      string(STRIP "${line}" line)
      fail("${name}: no ${line}")
    endif()
  endforeach()
  if(NOT rc MATCHES "VALUE \"FileDescription\", \"[^\"]+\"")
    fail("${name}: no FileDescription")
  endif()
endforeach()

report_failures("version resources:")
message(STATUS "version resources as expected: ${modules}")
