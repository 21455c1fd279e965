# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Runs a program that alternates lines of its own printf with lines of ZrAuPrintf, its standard
# output once into a file and once into a pipe (as test harnesses take it), and checks that every
# line comes out in program order both times.
#   cmake -DPROGRAM=<program> [-DARGUMENTS=<a|b>] [-DEMULATOR=<command|with|arguments>]
#         -DWORK_DIR=<folder> -P check_printf_order.cmake

cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../commands.cmake)
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
set(expected "")
foreach(line RANGE 1 6)
  string(APPEND expected "program line ${line}\nlibrary line ${line}\n")
endforeach()

file(MAKE_DIRECTORY ${WORK_DIR})
set(collect_failures ON)
expect_run(COMMAND ${emulator} ${PROGRAM} ${arguments} OUTPUT_FILE ${WORK_DIR}/output.txt
           OUT "${expected}")
expect_run(COMMAND ${emulator} ${PROGRAM} ${arguments} OUT "${expected}")
report_failures("${PROGRAM}: lines out of program order, into a file or into a pipe")
message(STATUS "${PROGRAM}: every line in program order, into a file and into a pipe")
