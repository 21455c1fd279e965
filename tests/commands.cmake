# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Running commands from the suite's scripts (cmake -P). run(command...) runs a command that must
# succeed and leaves its standard output in out, stripped and with Windows line ends made plain.
# expect_output(expected command...) runs it the same way, through ${emulator} where the script
# has set one (a Windows program under Wine), and compares that output.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " shown)
    message(FATAL_ERROR "${shown}: ${status}\n${out}${err}")
  endif()
  string(STRIP "${out}" out)
  string(REPLACE "\r\n" "\n" out "${out}")
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_output expected)
  run(${emulator} ${ARGN})
  if(NOT out STREQUAL expected)
    list(JOIN ARGN " " shown)
    message(FATAL_ERROR "${shown} printed '${out}', expected '${expected}'")
  endif()
endfunction()
