# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Manual pages and the Debian changelog are installed compressed where gzip is at hand, as man and
# the distributions expect them: FILE.gz beside each FILE, made with every build by gzip -9n, which
# records neither name nor time. Every .gz of the build is made by this file in script mode
#   cmake -DGZIP=<gzip> -DFILES=<file or glob> -P ZrGzip.cmake
# run by the commands of zrapputil_gzip(file out), which sets out to the file to install (file.gz,
# or else file), and of zrapputil_gzip_command(out glob), which sets out to the COMMAND that
# compresses what the glob matches when it runs (pages written while building), or to nothing.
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
