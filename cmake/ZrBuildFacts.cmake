# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# What the build tells the programs that work on it afterwards (the tests' drivers through
# tests/harness.py, tools/package.py): build.json in the build folder (build-<config>.json in a
# multi-configuration build), one object of texts, lists and booleans. Each fact is decided
# elsewhere in the build; this file only writes them down, so that no script is told them twice.

get_property(zrapputil_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(zrapputil_multi_config)
  set(ZRAPPUTIL_BUILD_FACTS ${PROJECT_BINARY_DIR}/build-$<CONFIG>.json)
else()
  set(ZRAPPUTIL_BUILD_FACTS ${PROJECT_BINARY_DIR}/build.json)
endif()

# Written once the top folder's CMakeLists.txt, and everything it adds, is done.
function(zrapputil_write_build_facts)
  # The OS services' export list, derived from their header as the library's is (src/).
  zrapputil_declared_exports(${PROJECT_SOURCE_DIR}/src/os/zros.h ZROS_API zrapputil_services)
  set(zrapputil_config $<CONFIG>)
  if(ZRAPPUTIL_INSTALL)
    set(zrapputil_runpath $<TARGET_PROPERTY:zrapputil,INSTALL_RPATH>)
  endif()
  set(zrapputil_sanitized OFF)
  if(ZRAPPUTIL_SANITIZE)
    set(zrapputil_sanitized ON)
  endif()
  # A relative toolchain file is CMake's from the build folder, or else from the source folder;
  # the outside projects of the tests are configured elsewhere.
  set(zrapputil_toolchain "${CMAKE_TOOLCHAIN_FILE}")
  if(zrapputil_toolchain AND NOT IS_ABSOLUTE "${zrapputil_toolchain}")
    set(zrapputil_toolchain ${PROJECT_SOURCE_DIR}/${CMAKE_TOOLCHAIN_FILE})
    if(EXISTS ${PROJECT_BINARY_DIR}/${CMAKE_TOOLCHAIN_FILE})
      set(zrapputil_toolchain ${PROJECT_BINARY_DIR}/${CMAKE_TOOLCHAIN_FILE})
    endif()
  endif()
  if(CMAKE_CROSSCOMPILING)
    set(zrapputil_emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
  # How an outside MinGW project of the tests is configured for the build's Windows architecture:
  # with the build's own toolchain file, or with MinGW-w64's GCC.
  set(zrapputil_toolchain_configure "")
  set(zrapputil_gcc_configure "")
  if(MINGW)
    set(zrapputil_arch_option -DZRAPPUTIL_WINDOWS_ARCH=${ZRAPPUTIL_WINDOWS_ARCH})
    set(zrapputil_toolchain_configure -DCMAKE_TOOLCHAIN_FILE=${zrapputil_toolchain}
                                      ${zrapputil_arch_option})
    set(zrapputil_gcc_configure
        -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-gcc.cmake
        ${zrapputil_arch_option})
  endif()

  # name=VARIABLE is a text, name[]=VARIABLE a list, name?=VARIABLE true or false.
  set(zrapputil_facts
      source_dir=PROJECT_SOURCE_DIR build_dir=PROJECT_BINARY_DIR config=zrapputil_config
      system=CMAKE_SYSTEM_NAME library_type=zrapputil_library_type sanitize?=zrapputil_sanitized
      docs?=ZRAPPUTIL_BUILD_DOCS emulator[]=zrapputil_emulator version=PROJECT_VERSION
      version_full=ZRAPPUTIL_VERSION_FULL version_source=zrapputil_version_source
      epoch=ZRAPPUTIL_SOURCE_DATE_EPOCH exports[]=zrapputil_exports services[]=zrapputil_services
      cmake=CMAKE_COMMAND ctest=CMAKE_CTEST_COMMAND generator=CMAKE_GENERATOR
      make_program=CMAKE_MAKE_PROGRAM toolchain_file=zrapputil_toolchain
      build_type=CMAKE_BUILD_TYPE c_compiler=CMAKE_C_COMPILER c_compiler_id=CMAKE_C_COMPILER_ID
      cxx_compiler=CMAKE_CXX_COMPILER c_flags=CMAKE_C_FLAGS cxx_flags=CMAKE_CXX_FLAGS ar=CMAKE_AR
      nm=CMAKE_NM objdump=CMAKE_OBJDUMP readelf=CMAKE_READELF strip=CMAKE_STRIP
      objcopy=CMAKE_OBJCOPY windres=CMAKE_RC_COMPILER pkg_config=ZRAPPUTIL_PKG_CONFIG
      man=ZRAPPUTIL_MAN abidw=ZRAPPUTIL_ABIDW abidiff=ZRAPPUTIL_ABIDIFF prefix=CMAKE_INSTALL_PREFIX
      libdir=CMAKE_INSTALL_LIBDIR bindir=CMAKE_INSTALL_BINDIR includedir=CMAKE_INSTALL_INCLUDEDIR
      mandir=CMAKE_INSTALL_MANDIR docdir=CMAKE_INSTALL_DOCDIR runpath=zrapputil_runpath
      package_name=ZRAPPUTIL_PACKAGE_NAME windows_runtime=ZRAPPUTIL_WINDOWS_RUNTIME
      pdbs?=ZRAPPUTIL_WINDOWS_PDBS windows_arch=ZRAPPUTIL_WINDOWS_ARCH
      windows_tag=zrapputil_windows_tag dlltool_machine=zrapputil_dlltool_machine
      msvc_target=zrapputil_msvc_target toolchain_configure[]=zrapputil_toolchain_configure
      gcc_configure[]=zrapputil_gcc_configure specs_file=zrapputil_specs_file
      llvm_root=ZRAPPUTIL_LLVM_ROOT readobj=ZRAPPUTIL_LLVM_READOBJ pdbutil=ZRAPPUTIL_LLVM_PDBUTIL
      clang_cl=ZRAPPUTIL_CLANG_CL lld_link=ZRAPPUTIL_LLD_LINK llvm_dlltool=ZRAPPUTIL_LLVM_DLLTOOL
      llvm_rc=ZRAPPUTIL_LLVM_RC llvm_mt=ZRAPPUTIL_LLVM_MT)

  set(json "")
  foreach(fact IN LISTS zrapputil_facts)
    string(REGEX MATCH "^([a-z_]+)(\\[\\]|\\?)?=(.*)$" fact "${fact}")
    set(name ${CMAKE_MATCH_1})
    string(REPLACE "\\" "\\\\" value "${${CMAKE_MATCH_3}}")
    string(REPLACE "\"" "\\\"" value "${value}")
    if(CMAKE_MATCH_2 STREQUAL "?")
      set(value false)
      if(${CMAKE_MATCH_3})
        set(value true)
      endif()
    elseif(CMAKE_MATCH_2 STREQUAL "[]" AND value STREQUAL "")
      set(value "[]")
    elseif(CMAKE_MATCH_2 STREQUAL "[]")
      string(REPLACE ";" "\", \"" value "[\"${value}\"]")
    else()
      set(value "\"${value}\"")
    endif()
    string(APPEND json ",\n  \"${name}\": ${value}")
  endforeach()
  string(SUBSTRING "${json}" 1 -1 json)
  file(GENERATE OUTPUT ${ZRAPPUTIL_BUILD_FACTS} CONTENT "{${json}\n}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL zrapputil_write_build_facts)
