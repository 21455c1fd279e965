# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Runs a program that alternates lines of its own printf with lines of ZrAuPrintf, its standard
# output once into a file and once into a pipe (as test harnesses take it), and checks that every
# line comes out in program order both times.
#   cmake -DPROGRAM=<program> [-DARGUMENTS=<a|b>] [-DEMULATOR=<command|with|arguments>]
#         -DWORK_DIR=<folder> -P check_printf_order.cmake

cmake_policy(VERSION 3.25)
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
set(expected "")
foreach(line RANGE 1 6)
  string(APPEND expected "program line ${line}\nlibrary line ${line}\n")
endforeach()

file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${emulator} ${PROGRAM} ${arguments} OUTPUT_FILE ${WORK_DIR}/output.txt
                RESULT_VARIABLE status_file)
file(READ ${WORK_DIR}/output.txt out_file)
execute_process(COMMAND ${emulator} ${PROGRAM} ${arguments} OUTPUT_VARIABLE out_pipe
                RESULT_VARIABLE status_pipe)

set(failures "")
foreach(kind IN ITEMS file pipe)
  string(REPLACE "\r\n" "\n" written "${out_${kind}}")
  if(NOT status_${kind} EQUAL 0 OR NOT written STREQUAL expected)
    string(APPEND failures "into a ${kind}: exit status ${status_${kind}}, output:\n${written}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${PROGRAM}: lines out of program order\n${failures}expected:\n${expected}")
endif()
message(STATUS "${PROGRAM}: every line in program order, into a file and into a pipe")
