# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The replay driver fails, saying why, where a replay would otherwise run nothing or less than the
# corpus: a path that is not there, a folder that holds no file, and a folder with an entry that
# cannot be read (a link to nothing; not on Windows, whose programs see no such links here).
#   cmake -DPROGRAM=<a fuzz target built with replay.cpp> -DWORK_DIR=<folder> [-DWINDOWS=ON]
#         [-DEMULATOR=<command|with|arguments>] -P check_replay.cmake

cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../tests/commands.cmake)
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(collect_failures ON)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/empty/folder)
expect_run(COMMAND ${emulator} ${PROGRAM} ${WORK_DIR}/missing
           FAILS OUT "" ERR_MATCHES "^cannot read [^\n]*/missing: [^\n]+\n$")
expect_run(COMMAND ${emulator} ${PROGRAM} ${WORK_DIR}/empty
           FAILS OUT "" ERR "no inputs: the folders named hold no files\n")
if(NOT WINDOWS)
  file(MAKE_DIRECTORY ${WORK_DIR}/unreadable)
  file(WRITE ${WORK_DIR}/unreadable/input "")
  file(CREATE_LINK ${WORK_DIR}/nothing ${WORK_DIR}/unreadable/link SYMBOLIC)
  expect_run(COMMAND ${emulator} ${PROGRAM} ${WORK_DIR}/unreadable
             FAILS OUT "" ERR_MATCHES "^cannot read [^\n]*/unreadable/link: [^\n]+\n$")
endif()
report_failures("the replay of ${PROGRAM}:")
