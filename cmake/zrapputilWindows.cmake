# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The Windows side of find_package(zrapputil), included by zrapputilConfig.cmake before the targets.
# The package serves two kinds of toolchain, which link against different import libraries, and is
# built for one C runtime, which the consumer's programs must share: a program and a DLL on two
# runtimes write standard output through two buffers, so their lines come out of order.
#
# Reads _zrapputil_runtime (the package's runtime), _zrapputil_arch and _zrapputil_platform (its
# architecture, i686 or x86_64, and the ZIPs' name of it, win32 or win64), _zrapputil_zip_stem (the
# ZIPs' names before the runtime), _zrapputil_static (ON for the static
# library's package), _zrapputil_bindir, _zrapputil_libdir,
# _zrapputil_includedir, _zrapputil_ucrt_specs and _zrapputil_ucrt_clang_configs (the files for
# GCC and for clang on the universal runtime, C's and C++'s; may be empty), _zrapputil_zip_ucrt and
# _zrapputil_zip_msvcrt (the names of the packages' ZIPs), _zrapputil_zros_name (the OS services'
# DLL, for a package of DLLs) and the consumer's ZRAPPUTIL_ZROS_DLL; sets
# _zrapputil_refusal (why the package cannot serve this project, or empty),
# _zrapputil_import_suffix (how the package's import libraries are named for this toolchain) and
# _zrapputil_zros_dll (the OS services' DLL that programs run with, or empty).

# A Microsoft-style toolchain (MSVC, clang-cl, or clang with the GNU front end for an MSVC target)
# links with link.exe or lld-link, which need the short import objects of zrapputil.lib; MinGW's
# linkers take libzrapputil.dll.a.
get_property(_zrapputil_languages GLOBAL PROPERTY ENABLED_LANGUAGES)
list(FILTER _zrapputil_languages INCLUDE REGEX "^(C|CXX)$")
set(_zrapputil_microsoft "${MSVC}")
foreach(_zrapputil_language IN LISTS _zrapputil_languages)
  if(CMAKE_${_zrapputil_language}_SIMULATE_ID STREQUAL "MSVC"
     OR CMAKE_${_zrapputil_language}_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
    set(_zrapputil_microsoft TRUE)
  endif()
endforeach()
if(_zrapputil_microsoft)
  set(_zrapputil_import_library zrapputil.lib)
  set(_zrapputil_import_suffix .lib)
  # The package for msvcrt.dll has no zrapputil.lib: such a project is refused below for its
  # runtime, not for a file missing.
  if(_zrapputil_runtime STREQUAL "msvcrt")
    set(_zrapputil_import_library "")
  endif()
else()
  set(_zrapputil_import_library libzrapputil.dll.a)
  set(_zrapputil_import_suffix .dll.a)
endif()

set(_zrapputil_refusal "")
# A program loads only DLLs of its own architecture, which is the compiler's: its pointers' width.
set(_zrapputil_names_i686 "32-bit x86 Windows (i686)")
set(_zrapputil_names_x86_64 "64-bit x86 Windows (x86_64)")
set(_zrapputil_consumer_arch "")
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(_zrapputil_consumer_arch x86_64)
  set(_zrapputil_consumer_platform win64)
elseif(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(_zrapputil_consumer_arch i686)
  set(_zrapputil_consumer_platform win32)
endif()
if(_zrapputil_consumer_arch AND NOT _zrapputil_consumer_arch STREQUAL _zrapputil_arch)
  string(REPLACE "-${_zrapputil_platform}" "-${_zrapputil_consumer_platform}" _zrapputil_zip_other
                 "${_zrapputil_zip_stem}-${_zrapputil_runtime}.zip")
  string(CONCAT _zrapputil_refusal
      "the package in ${PACKAGE_PREFIX_DIR} is built for ${_zrapputil_names_${_zrapputil_arch}}, "
      "but this project builds for ${_zrapputil_names_${_zrapputil_consumer_arch}}, and a program "
      "cannot load a DLL of another architecture. Take ${_zrapputil_zip_other}, the package built "
      "for ${_zrapputil_names_${_zrapputil_consumer_arch}}, or build this project for "
      "${_zrapputil_names_${_zrapputil_arch}}.")
  return()
endif()
# A static package (_zrapputil_static) holds MinGW's archives, which need MinGW's own runtime
# support at link time: they serve MinGW toolchains only.
if(_zrapputil_static)
  if(_zrapputil_microsoft)
    string(CONCAT _zrapputil_refusal "the package in ${PACKAGE_PREFIX_DIR} is the static library, "
        "built by MinGW-w64 for MinGW's linkers; a Microsoft-style toolchain takes the DLL's "
        "package instead.")
    return()
  endif()
  set(_zrapputil_files "${_zrapputil_libdir}/libzrapputil.a" "${_zrapputil_libdir}/libzros.a")
else()
  set(_zrapputil_files "${_zrapputil_bindir}/zrapputil.dll")
  if(_zrapputil_import_library)
    list(APPEND _zrapputil_files "${_zrapputil_libdir}/${_zrapputil_import_library}")
  endif()
endif()
# The platform's own zros.dll may take the stand-in's place; a name that leads nowhere would only
# show when the program does not start.
set(_zrapputil_zros_dll "")
if(DEFINED ZRAPPUTIL_ZROS_DLL AND _zrapputil_zros_name)
  set(_zrapputil_zros_dll "${ZRAPPUTIL_ZROS_DLL}")
  if(NOT EXISTS "${_zrapputil_zros_dll}" OR IS_DIRECTORY "${_zrapputil_zros_dll}")
    string(CONCAT _zrapputil_refusal "ZRAPPUTIL_ZROS_DLL names ${_zrapputil_zros_dll}, which is "
        "not a file: name the ${_zrapputil_zros_name} that programs should run with, or leave "
        "ZRAPPUTIL_ZROS_DLL unset for the package's own.")
    return()
  endif()
elseif(_zrapputil_zros_name AND EXISTS "${_zrapputil_bindir}/${_zrapputil_zros_name}")
  set(_zrapputil_zros_dll "${_zrapputil_bindir}/${_zrapputil_zros_name}")
endif()

foreach(_zrapputil_file IN ITEMS ${_zrapputil_files} "${_zrapputil_includedir}/zrapputil.h")
  if(NOT EXISTS "${_zrapputil_file}")
    string(CONCAT _zrapputil_refusal "the package in ${PACKAGE_PREFIX_DIR} is incomplete: "
        "${_zrapputil_file} is missing. Unpack its ZIP again, all of it, and point CMake at the "
        "folder it makes.")
    return()
  endif()
endforeach()

# The consumer's runtime, from what its compilers define with the flags it builds with: MinGW-w64's
# headers define _UCRT for the universal runtime, whether their toolchain was made for it or a
# specs file or -D_UCRT switched it; the package's specs file defines ZRAPPUTIL_UCRT for C++ in its
# place, since the C++ runtime of a compiler made for msvcrt.dll needs that runtime's declarations.
# Microsoft's own runtimes since Visual Studio 2015 are the universal one. Compiled only, and asked
# anew on every run, so that changed flags are seen.
set(_zrapputil_names_ucrt "the universal C runtime (ucrt)")
set(_zrapputil_names_msvcrt "msvcrt.dll (msvcrt)")
set(_zrapputil_consumer_runtime "")
set(_zrapputil_consumer_id "")
if(_zrapputil_microsoft)
  set(_zrapputil_consumer_runtime ucrt)
  set(_zrapputil_consumer "this project's compiler, which is Microsoft-style,")
  # A runtime library linked into the program (/MT) is a C runtime of the program's own, with
  # buffers of its own, even though it is the universal one; a value without DLL in it names the
  # static library for every configuration.
  if(DEFINED CMAKE_MSVC_RUNTIME_LIBRARY AND NOT CMAKE_MSVC_RUNTIME_LIBRARY MATCHES "DLL")
    string(CONCAT _zrapputil_refusal
        "this project links the C runtime into its programs (CMAKE_MSVC_RUNTIME_LIBRARY is "
        "${CMAKE_MSVC_RUNTIME_LIBRARY}), so they and zrapputil.dll would print through different "
        "buffers and their output would come out of order. Use the runtime DLL: leave "
        "CMAKE_MSVC_RUNTIME_LIBRARY unset, or set it to MultiThreaded$<$<CONFIG:Debug>:Debug>DLL.")
    return()
  endif()
else()
  include(CheckSymbolExists)
  include(CheckCXXSymbolExists)
  include(CMakePushCheckState)
  cmake_push_check_state(RESET)
  set(CMAKE_REQUIRED_QUIET ON)
  set(_zrapputil_target_type "${CMAKE_TRY_COMPILE_TARGET_TYPE}")
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  foreach(_zrapputil_language IN LISTS _zrapputil_languages)
    unset(_zrapputil_ucrt CACHE)
    if(_zrapputil_language STREQUAL "C")
      check_symbol_exists(_UCRT stdio.h _zrapputil_ucrt)
    else()
      check_cxx_symbol_exists(_UCRT cstdio _zrapputil_ucrt)
      if(NOT _zrapputil_ucrt)
        unset(_zrapputil_ucrt CACHE)
        check_cxx_symbol_exists(ZRAPPUTIL_UCRT cstdio _zrapputil_ucrt)
      endif()
    endif()
    if(_zrapputil_ucrt)
      set(_zrapputil_found ucrt)
    else()
      set(_zrapputil_found msvcrt)
    endif()
    unset(_zrapputil_ucrt CACHE)
    if(NOT _zrapputil_found STREQUAL _zrapputil_runtime)
      set(_zrapputil_consumer_runtime ${_zrapputil_found})
      set(_zrapputil_consumer
          "this project's ${_zrapputil_language} compiler (${CMAKE_${_zrapputil_language}_COMPILER})")
      set(_zrapputil_consumer_id "${CMAKE_${_zrapputil_language}_COMPILER_ID}")
      break()
    endif()
  endforeach()
  set(CMAKE_TRY_COMPILE_TARGET_TYPE "${_zrapputil_target_type}")
  cmake_pop_check_state()
endif()

if(_zrapputil_consumer_runtime AND NOT _zrapputil_consumer_runtime STREQUAL _zrapputil_runtime)
  string(CONCAT _zrapputil_refusal
      "the package in ${PACKAGE_PREFIX_DIR} is built for ${_zrapputil_names_${_zrapputil_runtime}}, "
      "but ${_zrapputil_consumer} builds for ${_zrapputil_names_${_zrapputil_consumer_runtime}}. "
      "A program and zrapputil.dll on different C runtimes print through different buffers, so "
      "their output comes out of order. Either take ${_zrapputil_zip_${_zrapputil_consumer_runtime}}, "
      "the package built for ${_zrapputil_names_${_zrapputil_consumer_runtime}}")
  if(_zrapputil_microsoft)
    string(APPEND _zrapputil_refusal
           "; Microsoft-style toolchains build for the universal C runtime only.")
  elseif(_zrapputil_runtime STREQUAL "ucrt" AND _zrapputil_consumer_id STREQUAL "Clang"
         AND _zrapputil_ucrt_clang_configs)
    list(GET _zrapputil_ucrt_clang_configs 0 _zrapputil_config_c)
    list(GET _zrapputil_ucrt_clang_configs 1 _zrapputil_config_cxx)
    string(APPEND _zrapputil_refusal
           ", or build this project for the universal C runtime with the flags that the package "
           "carries for clang: configure it with "
           "-DCMAKE_C_FLAGS=--config=${_zrapputil_config_c} "
           "-DCMAKE_CXX_FLAGS=--config=${_zrapputil_config_cxx} "
           "(a MinGW-w64 toolchain made for the universal runtime needs nothing).")
  elseif(_zrapputil_runtime STREQUAL "ucrt" AND _zrapputil_ucrt_specs
         AND NOT _zrapputil_consumer_id STREQUAL "Clang")
    string(APPEND _zrapputil_refusal
           ", or build this project for the universal C runtime with the flags that the package "
           "carries for MinGW-w64's GCC: configure it with "
           "-DCMAKE_C_FLAGS=-specs=${_zrapputil_ucrt_specs} "
           "-DCMAKE_CXX_FLAGS=-specs=${_zrapputil_ucrt_specs} "
           "(a MinGW-w64 toolchain made for the universal runtime needs nothing).")
  elseif(_zrapputil_runtime STREQUAL "ucrt")
    # -D_UCRT for C only: the C++ runtime of a MinGW-w64 toolchain made for msvcrt.dll needs that
    # runtime's declarations.
    string(APPEND _zrapputil_refusal
           ", or build this project for the universal C runtime (-D_UCRT in C, -DZRAPPUTIL_UCRT "
           "in C++, and -lucrt in place of -lmsvcrt; or a MinGW-w64 toolchain made for it).")
  else()
    string(APPEND _zrapputil_refusal
           ", or build this project for msvcrt.dll: with a MinGW-w64 toolchain made for it, and "
           "without -D_UCRT, -lucrt or a specs file that switches to the universal runtime.")
  endif()
endif()
