# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Every preset that README.md and docs/*.md tell a reader to run exists in CMakePresets.json, of
# the kind the command takes: `cmake --preset` a configure preset, `cmake --build --preset` a build
# preset, `ctest --preset` a test preset, `cmake --workflow --preset` a workflow preset.
#   cmake -DSOURCE_DIR=... -P check_doc_presets.cmake

cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/commands.cmake)
file(READ ${SOURCE_DIR}/CMakePresets.json json)
foreach(kind IN ITEMS configure build test workflow)
  set(${kind} "")
  string(JSON count LENGTH "${json}" ${kind}Presets)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON name GET "${json}" ${kind}Presets ${index} name)
    list(APPEND ${kind} ${name})
  endforeach()
endforeach()

file(GLOB docs ${SOURCE_DIR}/README.md ${SOURCE_DIR}/docs/*.md)
set(collect_failures ON)
set(command_pattern "(cmake|ctest)( --(build|workflow))? --preset[ =]([A-Za-z0-9_.-]+)")
foreach(doc IN LISTS docs)
  file(READ ${doc} text)
  string(REGEX MATCHALL "${command_pattern}" commands "${text}")
  foreach(command IN LISTS commands)
    string(REGEX MATCH "${command_pattern}" _ "${command}")
    set(name ${CMAKE_MATCH_4})
    if(CMAKE_MATCH_1 STREQUAL "ctest")
      set(kind test)
    elseif(CMAKE_MATCH_3)
      set(kind ${CMAKE_MATCH_3})
    else()
      set(kind configure)
    endif()
    if(NOT name IN_LIST ${kind})
      file(RELATIVE_PATH shown ${SOURCE_DIR} ${doc})
      fail("${shown}: `${command}`: no ${kind} preset '${name}'")
    endif()
  endforeach()
endforeach()
report_failures("presets named in the documentation but not in CMakePresets.json:")
