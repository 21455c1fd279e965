# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Runs zrstatus on a table of command lines and compares its exit status, standard output and
# standard error with what each one should give. A usage error must give its one line on standard
# error followed by the line that points to -h.
#   cmake -DPROGRAM=<zrstatus> -DVERSION=<X.Y.Z> [-DEMULATOR=<command|with|arguments>]
#         -P check_zrstatus.cmake

cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../commands.cmake)
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(collect_failures ON)

# expect(ARGS <argument>... STATUS <status> [OUT <lines>...] [ERR <line>])
# OUT's and ERR's lines, also several to an argument joined by "|", each end in a line break; left
# out, they must be empty. For status 2, ERR is the error's line and the pointer to -h follows it.
function(expect)
  cmake_parse_arguments(PARSE_ARGV 0 case "" "STATUS;ERR" "ARGS;OUT")
  foreach(stream OUT ERR)
    if(DEFINED case_${stream})
      list(JOIN case_${stream} "|" lines)
      string(REPLACE "|" "\n" case_${stream} "${lines}\n")
    endif()
  endforeach()
  if(case_STATUS EQUAL 2)
    string(APPEND case_ERR "Try 'zrstatus -h' for more information.\n")
  endif()
  expect_run(COMMAND ${emulator} ${PROGRAM} ${case_ARGS} STATUS ${case_STATUS} OUT "${case_OUT}"
             ERR "${case_ERR}")
endfunction()

# The usage, as -h prints it, with every form of the command line and every exit status.
expect_run(COMMAND ${emulator} ${PROGRAM} -h OUT_MATCHES "^usage: zrstatus CODE" ERR "")
set(usage "${out}")
foreach(part "zrstatus -- CODE" "zrstatus -n NAME" "zrstatus -s TEXT" "zrstatus -l"
             "zrstatus -h, --help" "zrstatus --version" "0 when" "1 when" "2 for" "3 when")
  string(FIND "${usage}" "${part}" at)
  if(at LESS 0)
    fail("zrstatus -h: the usage does not show '${part}'")
  endif()
endforeach()
string(REGEX REPLACE "\n$" "" usage_lines "${usage}")
string(REPLACE "\n" "|" usage_lines "${usage_lines}")

# The conventions' options: each is the whole answer, the first of them counts, and a usage error
# anywhere still wins.
set(version "zrstatus (libzrapputil) ${VERSION}")
expect(ARGS --help STATUS 0 OUT "${usage_lines}")
expect(ARGS 5 --help -n Busy STATUS 0 OUT "${usage_lines}")
expect(ARGS --version STATUS 0 OUT "${version}")
expect(ARGS --version -h 0x7 STATUS 0 OUT "${version}")
expect(ARGS -h --version STATUS 0 OUT "${usage_lines}")
expect(ARGS --version -x STATUS 2 ERR "zrstatus: unknown option '-x': TestCommandLineError")
foreach(option --bogus --help=x --versio ---)
  expect(ARGS ${option} STATUS 2 ERR "zrstatus: unknown option '${option}': TestCommandLineError")
endforeach()
expect(ARGS -- --help STATUS 2 ERR "zrstatus: not a status code '--help': TestCommandLineError")

# Codes.
expect(ARGS 0x00080002 6 -- -1 STATUS 1
       OUT "0x00080002 TestCommandLineError" "0x00000006 InsufficientMemory"
           "0xFFFFFFFF Unknown error code")
expect(ARGS 14 016 0xe,1 STATUS 0
       OUT "0x0000000E Busy|0x0000000E Busy|0x0000000E Busy|0x00000001 NotImplemented")
expect(ARGS ,,0x00150000,,0 STATUS 0 OUT "0x00150000 SCCompileFail|0x00000000 Success")
expect(ARGS 0xC 4294967295 0x00070000 7 STATUS 1
       OUT "0x0000000C Unknown error code" "0xFFFFFFFF Unknown error code"
           "0x00070000 Unknown error code" "0x00000007 ReadOnlyAttribute")
expect(ARGS 2 -- -2147483648,+5 0x10 -0x1 STATUS 1
       OUT "0x00000002 NotSupported" "0x80000000 Unknown error code" "0x00000005 Timeout"
           "0x00000010 CountMismatch" "0xFFFFFFFF Unknown error code")
expect(ARGS -- -l STATUS 2 ERR "zrstatus: not a status code '-l': TestCommandLineError")

# Names, exact and case-sensitive.
expect(ARGS -nBusy -n Success -n SCCompileFail STATUS 0
       OUT "0x0000000E Busy|0x00000000 Success|0x00150000 SCCompileFail")
expect(ARGS -n busy 3 STATUS 1 OUT "0x00000003 NotInitialized"
       ERR "zrstatus: no status is named 'busy'")
expect(ARGS -n Bus STATUS 1 ERR "zrstatus: no status is named 'Bus'")

# Searches, ignoring case, in ascending order.
foreach(text usbf USBF uSbF)
  expect(ARGS -s ${text} STATUS 0
         OUT "0x00043001 UsbfTxfrActive" "0x00043002 UsbfTxfrComplete" "0x00043003 UsbfTxfrFail"
             "0x00043004 UsbfEpStalled" "0x00043005 UsbfCableDisConnected")
endforeach()
expect(ARGS -sSdioCardAlways STATUS 0 OUT "0x00042009 SdioCardAlwaysPresent")
expect(ARGS -s nosuchname STATUS 1 ERR "zrstatus: no status name contains 'nosuchname'")

# Usage errors answer nothing, not even for the arguments before the fault.
expect(ARGS STATUS 2 ERR "zrstatus: no arguments: TestCommandLineError")
expect(ARGS 5 -x STATUS 2 ERR "zrstatus: unknown option '-x': TestCommandLineError")
expect(ARGS -1 STATUS 2 ERR "zrstatus: unknown option '-1': TestCommandLineError")
expect(ARGS - STATUS 2 ERR "zrstatus: unknown option '-': TestCommandLineError")
expect(ARGS -h -: STATUS 2 ERR "zrstatus: unknown option '-:': TestCommandLineError")
expect(ARGS -l -n STATUS 2 ERR "zrstatus: missing value after '-n': TestCommandLineError")
expect(ARGS -s STATUS 2 ERR "zrstatus: missing value after '-s': TestCommandLineError")
expect(ARGS -lh STATUS 2 ERR "zrstatus: flag followed by other text '-lh': TestCommandLineError")
expect(ARGS -l5 STATUS 2 ERR "zrstatus: flag followed by other text '-l5': TestCommandLineError")
foreach(code abc 1,x,3 ,,, 08 12x 4294967296 0x1g)
  expect(ARGS 5 ${code} STATUS 2 ERR "zrstatus: not a status code '${code}': TestCommandLineError")
endforeach()
# A code is a number of 32 bits, signed or not, and nothing else: no blank before or after it, one
# sign at most, no empty text, wherever it stands.
foreach(code -2147483649 -4294967295 -0x80000001 -4294967296 4294967296 " 6" "6 " "- 5" -+5 --5
             +-5 5,-2147483649)
  expect(ARGS -- ${code} STATUS 2 ERR "zrstatus: not a status code '${code}': TestCommandLineError")
endforeach()
foreach(code " 6" "6 " "1, 2" 1,-2147483649)
  expect(ARGS ${code} STATUS 2 ERR "zrstatus: not a status code '${code}': TestCommandLineError")
endforeach()
# An empty argument, which a CMake list cannot carry, on its own.
foreach(before 5 --)
  expect_run(COMMAND ${emulator} ${PROGRAM} ${before} "" STATUS 2 OUT ""
             ERR_MATCHES "^zrstatus: not a status code '': ")
endforeach()
expect(ARGS -- -2147483648 -0x80000000 +4294967295 -0 STATUS 1
       OUT "0x80000000 Unknown error code" "0x80000000 Unknown error code"
           "0xFFFFFFFF Unknown error code" "0x00000000 Success")
expect(ARGS 6,-1 STATUS 1 OUT "0x00000006 InsufficientMemory|0xFFFFFFFF Unknown error code")
# "--" asks for nothing by itself.
expect(ARGS -- STATUS 2 ERR "zrstatus: no arguments: TestCommandLineError")
expect(ARGS 6 -- STATUS 0 OUT "0x00000006 InsufficientMemory")

# Arguments in messages are quoted as a shell reads them back: control bytes, C1 controls and
# bytes that are not UTF-8 as $'...' escapes, never raw, and a single quote escaped; other UTF-8
# text as it is. (No argument here holds a ";", a "[" or a last "\", which would change how CMake
# splits its list.)
string(ASCII 27 esc)
string(ASCII 127 del)
string(ASCII 1 soh)
string(ASCII 255 ff)
string(ASCII 194 155 csi) # U+009B, a terminal's one-byte control sequence introducer
string(ASCII 237 160 128 surrogate)
set(quoting
    "a${esc}(0b" "'a'$'\\033''(0b'" # ESC ( 0: line drawing from here on
    "${esc}c\\d" "''$'\\033''c\\d'" # a terminal's reset; a backslash needs no escape
    "x\ny\tz${del}" "'x'$'\\n''y'$'\\t''z'$'\\177'"
    "\t6" "''$'\\t''6'" # a blank before a code, refused
    "it's" "'it'\\''s'")
if(NOT emulator)
  # Not under an emulator, which may hand the program its arguments in another encoding.
  list(APPEND quoting
       "${soh}${ff}${csi}${surrogate}" "''$'\\001\\377\\302\\233\\355\\240\\200'"
       "é" "'é'")
endif()
while(quoting)
  list(POP_FRONT quoting argument shown)
  expect(ARGS ${argument} STATUS 2 ERR "zrstatus: not a status code ${shown}: TestCommandLineError")
  expect(ARGS -n ${argument} STATUS 1 ERR "zrstatus: no status is named ${shown}")
endwhile()
expect(ARGS -s ${esc}c STATUS 1 ERR "zrstatus: no status name contains ''$'\\033''c'")

# Arguments in messages: whole up to 60 bytes, beyond that cut and marked after the quotes.
string(REPEAT "x" 60 sixty)
string(REPEAT "y" 200 long)
string(SUBSTRING "${long}" 0 60 shown)
string(SUBSTRING "-x${long}" 0 60 shown_option)
expect(ARGS ${sixty} STATUS 2 ERR "zrstatus: not a status code '${sixty}': TestCommandLineError")
expect(ARGS ${sixty}z STATUS 2
       ERR "zrstatus: not a status code '${sixty}'...: TestCommandLineError")
expect(ARGS -x${long} STATUS 2
       ERR "zrstatus: unknown option '${shown_option}'...: TestCommandLineError")
expect(ARGS -n ${long} STATUS 1 ERR "zrstatus: no status is named '${shown}'...")
if(NOT emulator)
  # Not under an emulator, which may hand the program its arguments in another encoding.
  string(REPEAT "a" 59 before)
  expect(ARGS ${before}é${long} STATUS 2
         ERR "zrstatus: not a status code '${before}'...: TestCommandLineError")
endif()

# The whole list: every named code once, in ascending order, in the line format.
expect_run(COMMAND ${emulator} ${PROGRAM} -l ERR "")
string(REGEX MATCHALL "[^\n]+\n" lines "${out}")
list(LENGTH lines count)
list(GET lines 0 first)
list(GET lines -1 last)
if(NOT count EQUAL 228 OR NOT first STREQUAL "0x00000000 Success\n"
   OR NOT last STREQUAL "0x00150000 SCCompileFail\n")
  fail("zrstatus -l: ${count} lines from '${first}' to '${last}'")
endif()
set(previous -1)
string(REPEAT "[0-9A-F]" 8 digits) # CMake's expressions have no {8}
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^(0x${digits}) [A-Za-z0-9]+\n$")
    fail("zrstatus -l: bad line '${line}'")
    break()
  endif()
  math(EXPR code "${CMAKE_MATCH_1}")
  if(code LESS_EQUAL previous)
    fail("zrstatus -l: '${line}' is out of order")
    break()
  endif()
  set(previous ${code})
endforeach()

# A write error on standard output, whether it shows while the answer is written or only when it
# is flushed at the end. Only where the device that refuses every write exists.
if(EXISTS /dev/full)
  foreach(option -l --version)
    expect_run(COMMAND ${emulator} ${PROGRAM} ${option} OUTPUT_FILE /dev/full STATUS 3
               ERR_MATCHES "^zrstatus: write error on standard output(: [^\n]+)?\n$")
  endforeach()
else()
  message(STATUS "No /dev/full here: write errors not checked")
endif()

report_failures("zrstatus does not answer as expected:")
message(STATUS "zrstatus answers every case as expected")
