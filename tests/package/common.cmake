# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# What the installation tests share: building the outside consumers, and checking installed
# files and their dynamic sections. Included by the check_*.cmake beside it, which get these
# variables from the build:
#   SOURCE_DIR BUILD_DIR CONFIG WORK_DIR GENERATOR MAKE_PROGRAM C_COMPILER CXX_COMPILER BUILD_TYPE
#   CPACK PKG_CONFIG OBJDUMP LIBDIR BINDIR INCLUDEDIR MANDIR DOCDIR VERSION VERSION_FULL
#   [TOOLCHAIN_FILE] [C_FLAGS] [CXX_FLAGS]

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

# Other builds of these sources call themselves what the build at hand does (which a Debian build
# sets from its changelog), so that their installations compare with its.
set(same_version -DZRAPPUTIL_VERSION=${VERSION_FULL})

function(generate build source)
  set(version "")
  if(source STREQUAL SOURCE_DIR)
    set(version ${same_version})
  endif()
  run(${CMAKE_COMMAND} -S ${source} -B ${build} -G ${GENERATOR} -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
      ${toolchain} -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
      -DCMAKE_BUILD_TYPE=${BUILD_TYPE} ${version} ${ARGN})
  run(${CMAKE_COMMAND} --build ${build} ${config} --parallel 4)
endfunction()

# Fails unless each of the files exists.
function(expect_installed)
  foreach(file IN LISTS ARGN)
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "${file} was not installed")
    endif()
  endforeach()
endfunction()

# Fails unless the stand-in OS services in libdir carry their versioned SONAME, which the library
# depends on, and unless each of the files after it carries a search path (RUNPATH or RPATH)
# exactly when with_runpath is set.
function(expect_dynamic libdir with_runpath)
  run(${OBJDUMP} -p ${libdir}/libzros.so.1)
  if(NOT out MATCHES "\n[ \t]*SONAME[ \t]+libzros\\.so\\.1[ \t]*(\n|$)")
    message(FATAL_ERROR "libzros.so.1 lacks the SONAME libzros.so.1:\n${out}")
  endif()
  foreach(file IN LISTS ARGN)
    run(${OBJDUMP} -p ${file})
    if(with_runpath AND NOT out MATCHES "\n[ \t]*R(UN)?PATH[ \t]")
      message(FATAL_ERROR "${file} has no search path")
    elseif(NOT with_runpath AND out MATCHES "\n[ \t]*R(UN)?PATH[ \t]+([^\n]*)")
      message(FATAL_ERROR "${file} has the search path '${CMAKE_MATCH_2}' into a system directory")
    endif()
  endforeach()
endfunction()

# Builds and runs the outside C and C++ programs against an installation whose package files lie
# under libdir: once as a CMake project that finds the package, once compiled by hand with the
# flags that pkg-config gives, given the arguments after runpath (--static, say), and with
# PKG_CONFIG_SYSROOT_DIR and the like as the environment has them. With runpath set, the programs'
# own search path names libdir; otherwise the caller has made the libraries findable.
function(check_consumers build libdir runpath)
  generate(${build} ${consumer} -Dzrapputil_DIR=${libdir}/cmake/zrapputil)
  set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
  expect_output(${VERSION_FULL} ${PKG_CONFIG} --modversion zrapputil)
  run(${PKG_CONFIG} --cflags --libs ${ARGN} zrapputil)
  separate_arguments(flags UNIX_COMMAND "${out}")
  if(runpath)
    list(APPEND flags -Wl,-rpath,${libdir})
  endif()
  set(warnings -Wall -Wextra -Werror -pedantic)
  run(${C_COMPILER} ${c_flags} -std=c99 ${warnings} ${consumer}/consumer.c ${flags}
      -o ${build}/pc_consumer_c)
  run(${CXX_COMPILER} ${cxx_flags} -std=c++17 ${warnings} ${consumer}/consumer.cpp ${flags}
      -o ${build}/pc_consumer_cpp)
  foreach(kind consumer pc_consumer)
    expect_output("C: TestCommandLineError" ${build}/${kind}_c)
    expect_output("C++: Busy" ${build}/${kind}_cpp)
  endforeach()
endfunction()
