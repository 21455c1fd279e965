# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Running commands from the suite's scripts (cmake -P), comparing what they give with what they
# should, and reporting what differs.
#
# capture([OUTPUT_FILE <file>] <command>...) runs a command and leaves its exit status in status,
# its standard output in out and its standard error in err, with Windows line ends made plain.
# Every argument reaches the command as it is, an empty one too. With OUTPUT_FILE the standard
# output goes into the file, and out is empty.
#
# expect_run(COMMAND <command>... [STATUS <status> | FAILS] [OUT <text> | OUT_MATCHES <regex>]
#            [ERR <text> | ERR_MATCHES <regex>] [STRIP] [OUTPUT_FILE <file>])
# runs the command with capture() and compares its exit status with STATUS (0 where not given;
# FAILS: any but 0), and each output that is given with its text or regular expression: the
# standard output stripped of white space at its ends with STRIP, read back from the file with
# OUTPUT_FILE. An output not given is not compared. Every difference is reported at once, with
# fail(); status, out and err are left as capture() left them.
#
# fail(<text>) reports a failure, which stops the script, unless it has set collect_failures: then
# report_failures(<heading>) at its end stops it with all of them.
#
# run(<command>...) runs a command that must succeed, whatever collect_failures says, and leaves
# its standard output in out, stripped. expect_output(<expected> <command>...) runs it the same
# way, through ${emulator} where the script has set one (a Windows program under Wine), and
# compares that output.

cmake_policy(VERSION 3.25)

# capture() on the command in the list variable named command_list, each of its elements one
# argument: a list expanded into the command would drop the empty ones. output_file may be empty.
macro(zrapputil_capture command_list output_file)
  set(zrapputil_arguments "")
  set(zrapputil_index 0)
  foreach(zrapputil_argument IN LISTS ${command_list})
    set(zrapputil_argument_${zrapputil_index} "${zrapputil_argument}")
    string(APPEND zrapputil_arguments " \"\${zrapputil_argument_${zrapputil_index}}\"")
    math(EXPR zrapputil_index "${zrapputil_index} + 1")
  endforeach()
  set(out "")
  set(zrapputil_output_file "${output_file}")
  if(zrapputil_output_file STREQUAL "")
    set(zrapputil_output "OUTPUT_VARIABLE out")
  else()
    set(zrapputil_output "OUTPUT_FILE \"\${zrapputil_output_file}\"")
  endif()
  cmake_language(EVAL CODE "execute_process(COMMAND ${zrapputil_arguments} ${zrapputil_output}
                                            RESULT_VARIABLE status ERROR_VARIABLE err)")
  string(REPLACE "\r\n" "\n" out "${out}")
  string(REPLACE "\r\n" "\n" err "${err}")
endmacro()

function(capture)
  cmake_parse_arguments(PARSE_ARGV 0 capture "" "OUTPUT_FILE" "")
  zrapputil_capture(capture_UNPARSED_ARGUMENTS "${capture_OUTPUT_FILE}")
  set(status "${status}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_run)
  cmake_parse_arguments(PARSE_ARGV 0 expect "FAILS;STRIP"
                        "STATUS;OUT;OUT_MATCHES;ERR;ERR_MATCHES;OUTPUT_FILE" "COMMAND")
  zrapputil_capture(expect_COMMAND "${expect_OUTPUT_FILE}")
  if(DEFINED expect_OUTPUT_FILE AND ("OUT" IN_LIST ARGV OR DEFINED expect_OUT_MATCHES))
    file(READ ${expect_OUTPUT_FILE} out)
    string(REPLACE "\r\n" "\n" out "${out}")
  endif()
  if(expect_STRIP)
    string(STRIP "${out}" out)
  endif()
  if(NOT DEFINED expect_STATUS)
    set(expect_STATUS 0)
  endif()
  set(problems "")
  if(expect_FAILS AND status EQUAL 0)
    list(APPEND problems "exit status 0, expected a failure")
  elseif(NOT expect_FAILS AND NOT status STREQUAL expect_STATUS)
    list(APPEND problems "exit status ${status}, expected ${expect_STATUS}")
  endif()
  if(problems)
    list(APPEND problems "standard output:\n${out}\nstandard error:\n${err}")
  endif()
  # An expected text may be empty, which cmake_parse_arguments does not tell from none given.
  set(streams OUT ERR)
  set(names "standard output" "standard error")
  foreach(stream name IN ZIP_LISTS streams names)
    string(TOLOWER ${stream} variable)
    if(stream IN_LIST ARGV AND NOT "${${variable}}" STREQUAL "${expect_${stream}}")
      list(APPEND problems "${name}:\n${${variable}}\nexpected:\n${expect_${stream}}")
    elseif(DEFINED expect_${stream}_MATCHES
           AND NOT "${${variable}}" MATCHES "${expect_${stream}_MATCHES}")
      list(APPEND problems
           "${name}:\n${${variable}}\nexpected to match:\n${expect_${stream}_MATCHES}")
    endif()
  endforeach()
  if(problems)
    list(JOIN expect_COMMAND " " shown)
    list(JOIN problems "\n" report)
    fail("${shown}: ${report}")
  endif()
  set(status "${status}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(fail text)
  if(NOT collect_failures)
    message(FATAL_ERROR "${text}")
  endif()
  set_property(GLOBAL APPEND PROPERTY zrapputil_failures "${text}")
endfunction()

function(report_failures heading)
  get_property(failures GLOBAL PROPERTY zrapputil_failures)
  if(failures)
    list(JOIN failures "\n  " failures)
    message(FATAL_ERROR "${heading}\n  ${failures}")
  endif()
endfunction()

function(run)
  set(collect_failures OFF)
  expect_run(COMMAND ${ARGN} STRIP)
  set(status "${status}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_output expected)
  expect_run(COMMAND ${emulator} ${ARGN} OUT "${expected}" STRIP)
endfunction()
