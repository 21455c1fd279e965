# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The Windows package as outside CMake projects use it, one case per run (CASE):
#   unpack          cpack's ZIPs, all unpacked into one folder, as a user would (the fixture of the
#                   others, which find the package's folder in it, however the ZIP names it)
#   msvc            a Microsoft-style project (clang-cl and lld-link): built and run, its output
#                   checked, on a package for the universal runtime, and refused with the C
#                   runtime linked statically; refused on a package for msvcrt.dll
#   mingw           a MinGW project on the package's runtime (with the specs file the package
#                   carries, for the universal one): built and run, its printf's lines and the
#                   library's in program order
#   mingw_other     a MinGW project on the other runtime: refused at configure time, with the
#                   message that names both runtimes and the remedies
#   incomplete      a package folder without its import library: refused at configure time
#   cmake -DCASE=... -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DCPACK=...
#         -DRUNTIME=ucrt|msvcrt -DGENERATOR=... -DMAKE_PROGRAM=...
#         -DEMULATOR=<command|with|arguments>
#         [-DCLANG_CL=... -DLLD_LINK=... -DLLVM_DLLTOOL=... -DLLVM_RC=... -DLLVM_MT=...]
#         -P check_package_consumer.cmake

cmake_policy(VERSION 3.25)
string(REPLACE "|" ";" emulator "${EMULATOR}")
include(${CMAKE_CURRENT_LIST_DIR}/../commands.cmake)
set(unpacked ${WORK_DIR}/unpacked)
set(mingw_toolchain ${SOURCE_DIR}/cmake/mingw-w64-i686.cmake)
set(version_zip "libzrapputil-[0-9.]+([~+][a-z0-9.]+)?-win32")

if(CASE STREQUAL "unpack")
  file(REMOVE_RECURSE ${WORK_DIR})
  run(${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/zips)
  file(GLOB zips ${WORK_DIR}/zips/*.zip)
  foreach(zip IN LISTS zips)
    file(ARCHIVE_EXTRACT INPUT ${zip} DESTINATION ${unpacked})
  endforeach()
  return()
endif()

# The package's folder, wherever in the unpacked tree it lies, and the DLLs a program needs.
file(GLOB_RECURSE configs ${unpacked}/zrapputilConfig.cmake)
list(LENGTH configs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one zrapputilConfig.cmake in ${unpacked}, found: ${configs}")
endif()
get_filename_component(package_dir ${configs} DIRECTORY)
get_filename_component(prefix ${package_dir}/../../.. ABSOLUTE)
file(GLOB_RECURSE dlls ${unpacked}/zrapputil.dll ${unpacked}/zros.dll)

set(project ${WORK_DIR}/${CASE})
file(REMOVE_RECURSE ${project})
# configure(source outcome cmake-arguments...): configures the project, which must succeed
# (outcome "builds") or fail (outcome "refused"); leaves CMake's messages in `messages`, their
# white space made single blanks, since CMake folds a message into lines of its own.
function(configure source outcome)
  set(refused "")
  if(outcome STREQUAL "refused")
    set(refused FAILS)
  endif()
  expect_run(COMMAND ${CMAKE_COMMAND} -S ${source} -B ${project} -G ${GENERATOR}
                     -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_BUILD_TYPE=Release
                     -Dzrapputil_DIR=${package_dir} ${ARGN} ${refused})
  string(REGEX REPLACE "[ \t\r\n]+" " " messages "${err}")
  set(messages "${messages}" PARENT_SCOPE)
endfunction()
# expect_message(<pattern>...): the messages match the pattern, given in pieces that it joins.
function(expect_message)
  cmake_parse_arguments(PARSE_ARGV 0 pieces "" "" "")
  list(JOIN pieces_UNPARSED_ARGUMENTS "" pattern)
  if(NOT messages MATCHES "${pattern}")
    message(FATAL_ERROR "expected a message matching\n  ${pattern}\ngot\n  ${messages}")
  endif()
endfunction()
function(build_and_place_dlls)
  run(${CMAKE_COMMAND} --build ${project})
  file(COPY ${dlls} DESTINATION ${project})
endfunction()

set(name_ucrt "the universal C runtime \\(ucrt\\)")
set(name_msvcrt "msvcrt\\.dll \\(msvcrt\\)")
set(other ucrt msvcrt)
list(REMOVE_ITEM other ${RUNTIME})
# The folder as a pattern: a development version's name holds a '+'.
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" prefix_pattern "${prefix}")
string(CONCAT refusal "zrapputil cannot be used by this project: the package in "
                      "${prefix_pattern} is built for ${name_${RUNTIME}}, but this project's")

if(CASE STREQUAL "msvc")
  # kernel32.lib and ucrt.lib, as a Windows SDK would bring them.
  set(SDK_DIR ${WORK_DIR}/sdk)
  file(MAKE_DIRECTORY ${SDK_DIR})
  run(${LLVM_DLLTOOL} -m i386 -k -d ${CMAKE_CURRENT_LIST_DIR}/kernel32.def
      -l ${SDK_DIR}/kernel32.lib)
  run(${LLVM_DLLTOOL} -m i386 -d ${CMAKE_CURRENT_LIST_DIR}/ucrt.def -l ${SDK_DIR}/ucrt.lib)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/msvc_consumer/toolchain.cmake.in
                 ${WORK_DIR}/msvc-toolchain.cmake @ONLY)
  set(toolchain -DCMAKE_TOOLCHAIN_FILE=${WORK_DIR}/msvc-toolchain.cmake)
  if(RUNTIME STREQUAL "msvcrt")
    configure(${CMAKE_CURRENT_LIST_DIR}/msvc_consumer refused ${toolchain})
    expect_message("${refusal} compiler, which is Microsoft-style, builds for ${name_ucrt}\\. .* "
                   "Either take ${version_zip}-ucrt\\.zip, the package built for ${name_ucrt}; "
                   "Microsoft-style toolchains build for the universal C runtime only\\.")
    return()
  endif()
  # With the C runtime linked into the program, which then has buffers of its own.
  configure(${CMAKE_CURRENT_LIST_DIR}/msvc_consumer refused ${toolchain}
            -DCMAKE_MSVC_RUNTIME_LIBRARY=MultiThreaded)
  expect_message("this project links the C runtime into its programs "
                 "\\(CMAKE_MSVC_RUNTIME_LIBRARY is MultiThreaded\\)")
  file(REMOVE_RECURSE ${project})
  configure(${CMAKE_CURRENT_LIST_DIR}/msvc_consumer builds ${toolchain})
  build_and_place_dlls()
  expect_run(COMMAND ${emulator} ${project}/msvc_program.exe STRIP
             OUT_MATCHES "(^|\n)0 checks failed(\n|$)")
  run(${CMAKE_COMMAND} -DPROGRAM=${project}/msvc_program.exe -DARGUMENTS=order
      -DEMULATOR=${EMULATOR} -DWORK_DIR=${project}/order
      -P ${CMAKE_CURRENT_LIST_DIR}/../printf_order/check_printf_order.cmake)
elseif(CASE MATCHES "^mingw")
  # Debian's MinGW-w64 GCC builds for msvcrt.dll as it comes; the package's specs file switches it
  # to the universal runtime, and -D_UCRT is what a toolchain made for that runtime defines.
  set(flags_msvcrt "")
  if(EXISTS ${prefix}/lib/mingw-ucrt.specs)
    set(flags_ucrt "-DCMAKE_C_FLAGS=-specs=${prefix}/lib/mingw-ucrt.specs"
                   "-DCMAKE_CXX_FLAGS=-specs=${prefix}/lib/mingw-ucrt.specs")
  else()
    set(flags_ucrt -DCMAKE_C_FLAGS=-D_UCRT -DCMAKE_CXX_FLAGS=-D_UCRT)
  endif()
  set(toolchain -DCMAKE_TOOLCHAIN_FILE=${mingw_toolchain})
  if(CASE STREQUAL "mingw")
    configure(${CMAKE_CURRENT_LIST_DIR}/mingw_consumer builds ${toolchain} ${flags_${RUNTIME}})
    build_and_place_dlls()
    run(${CMAKE_COMMAND} -DPROGRAM=${project}/printf_order.exe -DEMULATOR=${EMULATOR}
        -DWORK_DIR=${project}/order
        -P ${CMAKE_CURRENT_LIST_DIR}/../printf_order/check_printf_order.cmake)
    expect_output("C++: Busy" ${project}/consumer_cpp.exe)
  else()
    configure(${CMAKE_CURRENT_LIST_DIR}/mingw_consumer refused ${toolchain} ${flags_${other}})
    expect_message("${refusal} C compiler \\([^)]*\\) builds for ${name_${other}}\\. .* "
                   "Either take ${version_zip}-${other}\\.zip, the package built for "
                   "${name_${other}}, or build this project for ")
    if(RUNTIME STREQUAL "ucrt")
      expect_message("configure it with "
                     "-DCMAKE_C_FLAGS=-specs=${prefix_pattern}/lib/mingw-ucrt\\.specs "
                     "-DCMAKE_CXX_FLAGS=-specs=${prefix_pattern}/lib/mingw-ucrt\\.specs")
    endif()
  endif()
elseif(CASE STREQUAL "incomplete")
  set(copy ${WORK_DIR}/incomplete_package)
  file(REMOVE_RECURSE ${copy})
  file(COPY ${prefix}/ DESTINATION ${copy})
  file(REMOVE ${copy}/lib/libzrapputil.dll.a)
  set(package_dir ${copy}/lib/cmake/zrapputil)
  configure(${CMAKE_CURRENT_LIST_DIR}/mingw_consumer refused
            -DCMAKE_TOOLCHAIN_FILE=${mingw_toolchain})
  expect_message("the package in ${copy} is incomplete: ${copy}/lib/libzrapputil\\.dll\\.a is "
                 "missing\\. Unpack its ZIP again")
else()
  message(FATAL_ERROR "unknown CASE '${CASE}'")
endif()
message(STATUS "package consumer, case ${CASE}: as expected")
