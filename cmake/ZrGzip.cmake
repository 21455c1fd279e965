# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Manual pages and the Debian changelog are installed compressed where gzip is at hand, as man and
# the distributions expect them: each FILE beside it as FILE.gz, made with every build by gzip -9n,
# which records neither the file's name nor its time, so that the same page gives the same bytes.
# Every compressed file of the build is made here, in one way:
#   zrapputil_gzip(file out)          sets out to the file to install: file.gz, or else file itself
#   zrapputil_gzip_command(out glob)  sets out to the COMMAND of a custom command that compresses
#                                     every file that glob matches when it runs (for pages that
#                                     are written while building), or to nothing without gzip
# Both run this file in script mode, which compresses what FILES (a file or a glob) names:
#   cmake -DGZIP=<gzip> -DFILES=<file or glob> -P ZrGzip.cmake
if(CMAKE_SCRIPT_MODE_FILE)
  file(GLOB files ${FILES})
  if(files)
    execute_process(COMMAND ${GZIP} -9nkf ${files} COMMAND_ERROR_IS_FATAL ANY)
  endif()
  return()
endif()

find_program(ZRAPPUTIL_GZIP gzip)

function(zrapputil_gzip_command out files)
  if(ZRAPPUTIL_GZIP)
    set(${out} COMMAND ${CMAKE_COMMAND} -DGZIP=${ZRAPPUTIL_GZIP} -DFILES=${files}
                       -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

function(zrapputil_gzip file out)
  zrapputil_gzip_command(command ${file})
  if(command)
    cmake_path(GET file FILENAME name)
    add_custom_command(OUTPUT ${file}.gz ${command}
                       DEPENDS ${file} ${CMAKE_CURRENT_FUNCTION_LIST_FILE} VERBATIM)
    add_custom_target(zrapputil_gzip_${name} ALL DEPENDS ${file}.gz)
    set(${out} ${file}.gz PARENT_SCOPE)
  else()
    set(${out} ${file} PARENT_SCOPE)
  endif()
endfunction()
