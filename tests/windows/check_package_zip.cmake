# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Makes the Windows ZIP packages with cpack, checks the files of each, and uses them as a Windows
# user would: unpacked into one folder, a program built the Microsoft way against its include/ and
# lib/zrapputil.lib, and an outside MinGW project that finds its CMake package; both run beside
# its DLLs, as does its zrstatus.exe.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DCPACK=... -DPACKAGE=<file name of the library's ZIP>
#         -DRUNTIME=ucrt|msvcrt [-DSYMBOLS=ON] [-DSPECS=<the specs file the ZIP carries>]
#         -DCLANG_CL=... -DLLD_LINK=... -DLLVM_DLLTOOL=...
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
set(expected_zips ${PACKAGE}.zip)
if(SYMBOLS)
  list(APPEND expected_zips ${PACKAGE}-symbols.zip)
endif()
list(SORT expected_zips)
if(NOT zips STREQUAL expected_zips)
  message(FATAL_ERROR "cpack made ${zips}, expected ${expected_zips}")
endif()

# Each ZIP holds exactly its files, in one folder named as the library's ZIP.
set(library_files
  LICENSE.txt README.txt bin/zrapputil.dll bin/zros.dll bin/zrstatus.exe include/zrapputil.h
  include/zrapputil.hpp lib/libzrapputil.dll.a lib/zrapputil.def lib/zrapputil.lib
  lib/cmake/zrapputil/zrapputilConfig.cmake lib/cmake/zrapputil/zrapputilConfigVersion.cmake
  lib/cmake/zrapputil/zrapputilTargets.cmake lib/cmake/zrapputil/zrapputilToolTargets.cmake
  lib/cmake/zrapputil/zrapputilWindows.cmake share/doc/zrapputil/examples/command_line.c
  share/doc/zrapputil/windows.md share/doc/zrapputil/zrstatus.txt)
if(SPECS)
  list(APPEND library_files lib/mingw-ucrt.specs)
endif()
if(DOCS)
  list(APPEND library_files share/doc/zrapputil/html/index.html)
endif()
set(symbols_files bin/zrapputil.pdb bin/zros.pdb bin/zrstatus.pdb)
set(unpacked ${WORK_DIR}/unpacked)
set(root ${unpacked}/${PACKAGE})
foreach(zip IN LISTS zips)
  set(kind library)
  if(zip MATCHES "-symbols.zip$")
    set(kind symbols)
  endif()
  file(ARCHIVE_EXTRACT INPUT ${WORK_DIR}/${zip} DESTINATION ${WORK_DIR}/${kind})
  file(GLOB top RELATIVE ${WORK_DIR}/${kind} ${WORK_DIR}/${kind}/*)
  if(NOT top STREQUAL PACKAGE)
    message(FATAL_ERROR "${zip} holds [${top}] at its top, expected one folder ${PACKAGE}")
  endif()
  file(GLOB_RECURSE files RELATIVE ${WORK_DIR}/${kind}/${PACKAGE} ${WORK_DIR}/${kind}/${PACKAGE}/*)
  # The package's per-configuration targets files are named after the build type; of the API
  # reference its front page stands for all of it.
  list(FILTER files EXCLUDE REGEX "^lib/cmake/zrapputil/zrapputil(Tool)?Targets-[a-z]+\\.cmake$")
  list(FILTER files EXCLUDE REGEX "^share/doc/zrapputil/html/.")
  if(EXISTS ${WORK_DIR}/${kind}/${PACKAGE}/share/doc/zrapputil/html/index.html)
    list(APPEND files share/doc/zrapputil/html/index.html)
  endif()
  list(SORT files)
  list(SORT ${kind}_files)
  if(NOT files STREQUAL ${kind}_files)
    message(FATAL_ERROR "${zip} holds\n  ${files}\nexpected\n  ${${kind}_files}")
  endif()
  # Both unpacked into one folder, each PDB lands beside its module.
  file(ARCHIVE_EXTRACT INPUT ${WORK_DIR}/${zip} DESTINATION ${unpacked})
endforeach()

# The README is for Windows' own editors: Windows line ends only. It names the runtime of its ZIP
# and the other ZIP.
# (file(READ) drops carriage returns, so the bytes are read as hex.)
file(READ ${root}/README.txt readme HEX)
string(REGEX REPLACE "(..)" "\\1 " readme "${readme}")
string(REPLACE "0d 0a " "" readme "${readme}")
if(readme MATCHES "(^| )0[ad] ")
  message(FATAL_ERROR "README.txt has line ends other than Windows' (CR LF)")
endif()
file(READ ${root}/README.txt readme)
if(RUNTIME STREQUAL "ucrt")
  set(runtime_text "universal C runtime")
  string(REPLACE "-ucrt" "-msvcrt" other_zip ${PACKAGE}.zip)
else()
  set(runtime_text "msvcrt.dll")
  string(REPLACE "-msvcrt" "-ucrt" other_zip ${PACKAGE}.zip)
endif()
foreach(text IN ITEMS "${runtime_text}" "${other_zip}")
  string(FIND "${readme}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "README.txt does not name ${text}:\n${readme}")
  endif()
endforeach()

expect_output("0x00080002 TestCommandLineError" ${root}/bin/zrstatus.exe 0x00080002)

# The Microsoft way: the headers and zrapputil.lib of the package, the program beside its DLLs.
run(${CMAKE_COMMAND} -DCLANG_CL=${CLANG_CL} -DLLD_LINK=${LLD_LINK} -DLLVM_DLLTOOL=${LLVM_DLLTOOL}
    -DINCLUDE_DIR=${root}/include -DIMPORT_LIBRARY=${root}/lib/zrapputil.lib
    -DPROGRAM=${root}/bin/msvc_program.exe -P ${CMAKE_CURRENT_LIST_DIR}/build_msvc_program.cmake)
expect_run(COMMAND ${emulator} ${root}/bin/msvc_program.exe STRIP
           OUT_MATCHES "(^|\n)0 checks failed(\n|$)")

# MinGW's way: an outside project that finds the package's CMake files, on the same C runtime.
set(consumer ${WORK_DIR}/consumer)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/package/consumer -B ${consumer} -G ${GENERATOR}
    -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release -Dzrapputil_DIR=${root}/lib/cmake/zrapputil
    "-DCMAKE_C_FLAGS_INIT=${runtime_flags}" "-DCMAKE_CXX_FLAGS_INIT=${runtime_flags}"
    "-DCMAKE_EXE_LINKER_FLAGS_INIT=${runtime_flags} -static")
run(${CMAKE_COMMAND} --build ${consumer})
file(COPY ${root}/bin/zrapputil.dll ${root}/bin/zros.dll DESTINATION ${consumer})
expect_output("C: TestCommandLineError" ${consumer}/consumer_c.exe)
expect_output("C++: Busy" ${consumer}/consumer_cpp.exe)

message(STATUS "${zips}: as laid out, used the Microsoft way and MinGW's")
