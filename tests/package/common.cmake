# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# What the installation tests share: building the outside consumers, and reading the dynamic
# section of ELF files. Included by check_package.cmake and check_deb.cmake, which get
# these variables from the build:
#   SOURCE_DIR BUILD_DIR CONFIG WORK_DIR GENERATOR MAKE_PROGRAM C_COMPILER CXX_COMPILER BUILD_TYPE
#   CPACK PKG_CONFIG OBJDUMP LIBDIR BINDIR INCLUDEDIR MANDIR VERSION [TOOLCHAIN_FILE] [C_FLAGS]
#   [CXX_FLAGS]

cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../commands.cmake)
set(consumer ${CMAKE_CURRENT_LIST_DIR}/consumer)
if(NOT PKG_CONFIG)
  message(FATAL_ERROR "pkg-config was not found when the suite was configured")
endif()
# A build without a build type has no configuration to name.
if(CONFIG)
  set(config --config ${CONFIG})
  set(cpack_config -C ${CONFIG})
endif()

# Outside builds target what the build at hand targets (a 32-bit build on a 64-bit host, say).
if(TOOLCHAIN_FILE)
  set(toolchain -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
endif()
separate_arguments(c_flags UNIX_COMMAND "${C_FLAGS}")
separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS}")

function(generate build source)
  run(${CMAKE_COMMAND} -S ${source} -B ${build} -G ${GENERATOR} -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
      ${toolchain} -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
      -DCMAKE_BUILD_TYPE=${BUILD_TYPE} ${ARGN})
  run(${CMAKE_COMMAND} --build ${build} ${config} --parallel 4)
endfunction()

# The entries of an ELF file's dynamic section: out_runpath receives its RUNPATH or RPATH ("" when
# it has none), out_soname its SONAME.
function(read_dynamic file out_runpath out_soname)
  run(${OBJDUMP} -p ${file})
  set(runpath "")
  set(soname "")
  if(out MATCHES "\n[ \t]*R(UN)?PATH[ \t]+([^\n]*)")
    string(STRIP "${CMAKE_MATCH_2}" runpath)
  endif()
  if(out MATCHES "\n[ \t]*SONAME[ \t]+([^\n]*)")
    string(STRIP "${CMAKE_MATCH_1}" soname)
  endif()
  set(${out_runpath} "${runpath}" PARENT_SCOPE)
  set(${out_soname} "${soname}" PARENT_SCOPE)
endfunction()

# Fails unless the stand-in OS services in libdir carry their versioned SONAME, which the library
# depends on, and unless each of the files after it carries a search path exactly when
# with_runpath is set.
function(expect_dynamic libdir with_runpath)
  read_dynamic(${libdir}/libzros.so.1 runpath soname)
  if(NOT soname STREQUAL "libzros.so.1")
    message(FATAL_ERROR "libzros.so.1 has the SONAME '${soname}'")
  endif()
  foreach(file IN LISTS ARGN)
    read_dynamic(${file} runpath soname)
    if(with_runpath AND NOT runpath)
      message(FATAL_ERROR "${file} has no search path")
    elseif(NOT with_runpath AND runpath)
      message(FATAL_ERROR "${file} has the search path '${runpath}' into a system directory")
    endif()
  endforeach()
endfunction()

# Builds and runs the outside C and C++ programs against an installation whose package files lie
# under libdir: once as a CMake project that finds the package, once compiled by hand with the
# flags pkg-config gives (PKG_CONFIG_SYSROOT_DIR and the like may be set in the environment).
# With RUNPATH set, the programs' own search path names libdir; otherwise the caller has made the
# libraries findable.
function(check_consumers build libdir runpath)
  generate(${build} ${consumer} -Dzrapputil_DIR=${libdir}/cmake/zrapputil)
  expect_output("C: TestCommandLineError" ${build}/consumer_c)
  expect_output("C++: Busy" ${build}/consumer_cpp)

  set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
  expect_output(${VERSION} ${PKG_CONFIG} --modversion zrapputil)
  run(${PKG_CONFIG} --cflags --libs zrapputil)
  separate_arguments(flags UNIX_COMMAND "${out}")
  if(runpath)
    list(APPEND flags -Wl,-rpath,${libdir})
  endif()
  set(warnings -Wall -Wextra -Werror -pedantic)
  run(${C_COMPILER} ${c_flags} -std=c99 ${warnings} ${consumer}/consumer.c ${flags}
      -o ${build}/pc_consumer_c)
  run(${CXX_COMPILER} ${cxx_flags} -std=c++17 ${warnings} ${consumer}/consumer.cpp ${flags}
      -o ${build}/pc_consumer_cpp)
  expect_output("C: TestCommandLineError" ${build}/pc_consumer_c)
  expect_output("C++: Busy" ${build}/pc_consumer_cpp)
endfunction()
