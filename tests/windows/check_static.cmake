# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The static Windows library as a MinGW user takes it: a build of the sources with
# BUILD_SHARED_LIBS=OFF for the same C runtime, installed; its archives export nothing from the
# programs they become a part of; an outside MinGW project finds it with find_package, and its
# programs, which need no DLL of the project, print in program order and work, as the installed
# zrstatus.exe does.
#   cmake -DSOURCE_DIR=<sources> -DWORK_DIR=<scratch folder> -DGENERATOR=<generator>
#         -DMAKE_PROGRAM=<make program> -DRUNTIME=ucrt|msvcrt -DNM=<nm> -DOBJDUMP=<objdump>
#         -DEMULATOR=<command|with|arguments> -P check_static.cmake

cmake_policy(VERSION 3.25)
string(REPLACE "|" ";" emulator "${EMULATOR}")
include(${CMAKE_CURRENT_LIST_DIR}/../commands.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(toolchain -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/mingw-w64-i686.cmake)
set(prefix ${WORK_DIR}/prefix)

run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} ${toolchain} -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF -DZRAPPUTIL_BUILD_TESTS=OFF -DZRAPPUTIL_BUILD_DOCS=OFF
    -DZRAPPUTIL_WINDOWS_RUNTIME=${RUNTIME})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build --parallel 4)
run(${CMAKE_COMMAND} --install ${WORK_DIR}/build --prefix ${prefix})
file(GLOB dlls ${prefix}/bin/*.dll)
if(dlls)
  message(FATAL_ERROR "a static build installed ${dlls}")
endif()
foreach(role zrapputil zros)
  run(${CMAKE_COMMAND} -DLIBRARY=${prefix}/lib/lib${role}.a -DROLE=${role} -DNM=${NM}
      -DOBJDUMP=${OBJDUMP} -P ${CMAKE_CURRENT_LIST_DIR}/../exports/check_exports.cmake)
endforeach()

# The outside project on the same C runtime: Debian's MinGW-w64 GCC needs the package's specs
# file for the universal one.
set(flags "")
if(EXISTS ${prefix}/lib/mingw-ucrt.specs)
  set(flags "-DCMAKE_C_FLAGS=-specs=${prefix}/lib/mingw-ucrt.specs"
            "-DCMAKE_CXX_FLAGS=-specs=${prefix}/lib/mingw-ucrt.specs")
endif()
set(project ${WORK_DIR}/consumer)
run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/mingw_consumer -B ${project} -G ${GENERATOR}
    -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} ${toolchain} -DCMAKE_BUILD_TYPE=Release
    -Dzrapputil_DIR=${prefix}/lib/cmake/zrapputil ${flags})
run(${CMAKE_COMMAND} --build ${project} --parallel 4)
foreach(program ${project}/printf_order.exe ${project}/consumer_cpp.exe ${prefix}/bin/zrstatus.exe)
  run(${OBJDUMP} -p ${program})
  if(out MATCHES "DLL Name: (zrapputil|zros)\\.dll")
    message(FATAL_ERROR "${program} imports from ${CMAKE_MATCH_1}.dll")
  endif()
endforeach()
run(${CMAKE_COMMAND} -DPROGRAM=${project}/printf_order.exe -DEMULATOR=${EMULATOR}
    -DWORK_DIR=${project}/order
    -P ${CMAKE_CURRENT_LIST_DIR}/../printf_order/check_printf_order.cmake)
expect_output("C++: Busy" ${project}/consumer_cpp.exe)
expect_output("0x0000000E Busy" ${prefix}/bin/zrstatus.exe 14)
message(STATUS "the static library, installed and used by an outside MinGW project")
