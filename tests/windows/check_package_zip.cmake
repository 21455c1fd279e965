# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Makes the Windows ZIP packages with cpack, checks the files of each, and uses them as a Windows
# user would: unpacked into one folder, a program built the Microsoft way against its include/ and
# lib/zrapputil.lib, and an outside MinGW project that finds its CMake package; both run beside
# its DLLs, as does its zrstatus.exe.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DCPACK=... -DPACKAGE=<file name of the library's ZIP>
#         -DSTANDIN_PACKAGE=<the stand-in's> -DCLANG_CL=... -DLLD_LINK=... -DLLVM_DLLTOOL=...
#         -DGENERATOR=... -DMAKE_PROGRAM=... -DTOOLCHAIN_FILE=... -DRUNTIME_FLAGS=<a|b>
#         -DEMULATOR=<command|with|arguments> [-DDOCS=ON] -P check_package_zip.cmake

cmake_policy(VERSION 3.25)
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" " " runtime_flags "${RUNTIME_FLAGS}")

include(${CMAKE_CURRENT_LIST_DIR}/../commands.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
run(${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR})
file(GLOB zips RELATIVE ${WORK_DIR} ${WORK_DIR}/*.zip)
list(SORT zips)
if(NOT zips STREQUAL "${STANDIN_PACKAGE}.zip;${PACKAGE}.zip")
  message(FATAL_ERROR "cpack made ${zips}, expected ${PACKAGE}.zip and ${STANDIN_PACKAGE}.zip")
endif()

# Each ZIP holds exactly its files.
set(library_files
  LICENSE README.md bin/zrapputil.dll bin/zrstatus.exe doc/examples/command_line.c doc/windows.md
  doc/zrstatus.txt include/zrapputil.h include/zrapputil.hpp lib/libzrapputil.dll.a
  lib/zrapputil.def lib/zrapputil.lib lib/cmake/zrapputil/zrapputilConfig.cmake
  lib/cmake/zrapputil/zrapputilConfigVersion.cmake lib/cmake/zrapputil/zrapputilTargets.cmake
  lib/cmake/zrapputil/zrapputilToolTargets.cmake)
if(DOCS)
  list(APPEND library_files doc/html/index.html)
endif()
set(standin_files bin/zros.dll)
foreach(kind IN ITEMS library standin)
  if(kind STREQUAL "library")
    set(zip ${WORK_DIR}/${PACKAGE}.zip)
  else()
    set(zip ${WORK_DIR}/${STANDIN_PACKAGE}.zip)
  endif()
  file(MAKE_DIRECTORY ${WORK_DIR}/${kind})
  run(${CMAKE_COMMAND} -E chdir ${WORK_DIR}/${kind} ${CMAKE_COMMAND} -E tar xf ${zip})
  file(GLOB_RECURSE files RELATIVE ${WORK_DIR}/${kind} ${WORK_DIR}/${kind}/*)
  # The package's per-configuration targets files are named after the build type; of the API
  # reference its front page stands for all of it.
  list(FILTER files EXCLUDE REGEX "^lib/cmake/zrapputil/zrapputil(Tool)?Targets-[a-z]+\\.cmake$")
  list(FILTER files EXCLUDE REGEX "^doc/html/.")
  if(EXISTS ${WORK_DIR}/${kind}/doc/html/index.html)
    list(APPEND files doc/html/index.html)
  endif()
  list(SORT files)
  list(SORT ${kind}_files)
  if(NOT files STREQUAL ${kind}_files)
    message(FATAL_ERROR "${zip} holds\n  ${files}\nexpected\n  ${${kind}_files}")
  endif()
endforeach()

# Both unpacked into one folder, the stand-in's zros.dll lands beside zrapputil.dll.
set(root ${WORK_DIR}/library)
run(${CMAKE_COMMAND} -E chdir ${root} ${CMAKE_COMMAND} -E tar xf ${WORK_DIR}/${STANDIN_PACKAGE}.zip)
expect_output("0x00080002 TestCommandLineError" ${root}/bin/zrstatus.exe 0x00080002)

# The Microsoft way: the headers and zrapputil.lib of the package, the program beside its DLLs.
run(${CMAKE_COMMAND} -DCLANG_CL=${CLANG_CL} -DLLD_LINK=${LLD_LINK} -DLLVM_DLLTOOL=${LLVM_DLLTOOL}
    -DINCLUDE_DIR=${root}/include -DIMPORT_LIBRARY=${root}/lib/zrapputil.lib
    -DPROGRAM=${root}/bin/msvc_program.exe -P ${CMAKE_CURRENT_LIST_DIR}/build_msvc_program.cmake)
run(${emulator} ${root}/bin/msvc_program.exe)
if(NOT out MATCHES "(^|\n)0 checks failed(\n|$)")
  message(FATAL_ERROR "msvc_program.exe printed:\n${out}")
endif()

# MinGW's way: an outside project that finds the package's CMake files, on the same C runtime.
set(consumer ${WORK_DIR}/consumer)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/package/consumer -B ${consumer} -G ${GENERATOR}
    -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release -Dzrapputil_DIR=${root}/lib/cmake/zrapputil
    "-DCMAKE_C_FLAGS=${runtime_flags}" "-DCMAKE_CXX_FLAGS=${runtime_flags}"
    "-DCMAKE_EXE_LINKER_FLAGS=${runtime_flags} -static")
run(${CMAKE_COMMAND} --build ${consumer})
file(COPY ${root}/bin/zrapputil.dll ${root}/bin/zros.dll DESTINATION ${consumer})
expect_output("C: TestCommandLineError" ${consumer}/consumer_c.exe)
expect_output("C++: Busy" ${consumer}/consumer_cpp.exe)

message(STATUS "${PACKAGE}.zip and ${STANDIN_PACKAGE}.zip: as laid out, used the Microsoft way and MinGW's")
