# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The check of printf's order (check_printf_order.py) for the scripts of tests/windows/ that still
# run it in script mode; it goes once they run the driver themselves.
#   cmake -DPROGRAM=<program> [-DARGUMENTS=<a|b>] [-DEMULATOR=<command|with|arguments>]
#         -DWORK_DIR=<folder> -P check_printf_order.cmake

cmake_policy(VERSION 3.25)
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
list(TRANSFORM emulator PREPEND "--emulator=")
find_program(python NAMES python3 REQUIRED)
set(ENV{PYTHONPATH} ${CMAKE_CURRENT_LIST_DIR}/..)
execute_process(COMMAND ${python} -B ${CMAKE_CURRENT_LIST_DIR}/check_printf_order.py ${emulator}
                        --work-dir ${WORK_DIR} ${PROGRAM} ${arguments}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM}: lines out of program order, into a file or into a pipe")
endif()
