# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Reads the version resource back from built Windows modules (windres decompiles it) and checks
# what Windows shows of it: the file and product version, numeric and as text, the product name, a
# description, the file's own name, and whether it is a DLL or a program.
#   cmake -DWINDRES=<windres> -DMODULES=<file|file> -DVERSION=<x.y.z> -DPRODUCT=<name>
#         -P check_version_resource.cmake

cmake_policy(VERSION 3.25)
string(REPLACE "|" ";" modules "${MODULES}")
string(REPLACE "." ", " numeric "${VERSION}, 0")
set(failures "")

foreach(module IN LISTS modules)
  execute_process(COMMAND ${WINDRES} -i ${module} -O rc RESULT_VARIABLE status OUTPUT_VARIABLE rc
                  ERROR_VARIABLE rc)
  get_filename_component(name ${module} NAME)
  if(name MATCHES "\\.dll$")
    set(type 0x2)
  else()
    set(type 0x1)
  endif()
  set(expected
    " FILEVERSION ${numeric}\n" " PRODUCTVERSION ${numeric}\n" " FILETYPE ${type}\n"
    "VALUE \"FileVersion\", \"${VERSION}\"\n" "VALUE \"ProductVersion\", \"${VERSION}\"\n"
    "VALUE \"ProductName\", \"${PRODUCT}\"\n" "VALUE \"OriginalFilename\", \"${name}\"\n")
  foreach(line IN LISTS expected)
    string(FIND "${rc}" "${line}" at)
    if(at LESS 0)
      string(STRIP "${line}" line)
      list(APPEND failures "${name}: no ${line}")
    endif()
  endforeach()
  if(NOT rc MATCHES "VALUE \"FileDescription\", \"[^\"]+\"")
    list(APPEND failures "${name}: no FileDescription")
  endif()
  if(NOT status EQUAL 0)
    list(APPEND failures "${name}: windres: ${status}\n${rc}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " report)
  message(FATAL_ERROR "version resources:\n  ${report}")
endif()
message(STATUS "version resources as expected: ${modules}")
