# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Everything of the build that only Windows has, decided here and nowhere else: what follows from
# the architecture, the C runtime (ZrWindowsRuntime.cmake), the marks, PDBs and Control Flow Guard
# of the modules, and Wine for a cross build's tests; and the functions through which a target is
# stripped as it ships, finds its DLLs and carries a version resource, which do nothing elsewhere,
# so that the targets call them everywhere.

# A module that the ZIPs carry is stripped after each link, as it ships, of the symbol table and
# the DWARF sections that lld copies from the GCC toolchain's objects even beside PDBs.
function(zrapputil_shipped_module target)
  get_target_property(type ${target} TYPE)
  if(MINGW AND type MATCHES "^(EXECUTABLE|SHARED_LIBRARY)$")
    # (GNU strip writes SOURCE_DATE_EPOCH, where it is set, as the PE header's time stamp.)
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ZRAPPUTIL_SOURCE_DATE_EPOCH}
                               ${CMAKE_STRIP} --strip-all $<TARGET_FILE:${target}>
                       VERBATIM)
  endif()
endfunction()

# A Windows program finds its DLLs beside it: the project's are copied there after each link, so
# that it runs from the build tree.
function(zrapputil_dlls_beside target)
  if(WIN32 AND zrapputil_library_type STREQUAL "SHARED")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_RUNTIME_DLLS:${target}>
              $<TARGET_FILE_DIR:${target}>
      COMMAND_EXPAND_LISTS)
  endif()
endfunction()

# A module's version resource (windows/version.rc.in), which Windows shows among its properties:
# the project's version and name, the licence's copyright line and the description given.
function(zrapputil_version_resource target description)
  if(NOT WIN32)
    return()
  endif()
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE zrapputil_rc_copyright REGEX "^Copyright " LIMIT_COUNT 1)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows/version.rc.in ${rc}.in @ONLY)
  # The file's name and type are known only once the target's properties are final.
  file(GENERATE OUTPUT ${rc} INPUT ${rc}.in)
  target_sources(${target} PRIVATE ${rc})
endfunction()

if(NOT WIN32)
  return()
endif()

include(ZrLlvm) # the LLVM tools that make and check the Windows files, with either compiler
# Windows finds a program's DLLs in its own folder first: the libraries and the test programs that
# use them share one.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# The architecture, which the toolchain file chose (ZRAPPUTIL_WINDOWS_ARCH, mingw-w64-target.cmake)
# and the compiler builds for, and what follows from it, which nothing else names: Windows' own
# name of the platform (the ZIPs' and Wine's), the README's, the import libraries' machine and the
# target of a Microsoft-style program.
set(zrapputil_arch i686 win32 "32-bit x86 Windows" i386 i686-pc-windows-msvc)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(zrapputil_arch x86_64 win64 "64-bit x86 Windows" i386:x86-64 x86_64-pc-windows-msvc)
endif()
list(POP_FRONT zrapputil_arch zrapputil_compiler_arch zrapputil_windows_tag zrapputil_windows_name
     zrapputil_dlltool_machine zrapputil_msvc_target)
if(NOT DEFINED ZRAPPUTIL_WINDOWS_ARCH)
  set(ZRAPPUTIL_WINDOWS_ARCH ${zrapputil_compiler_arch})
elseif(NOT ZRAPPUTIL_WINDOWS_ARCH STREQUAL zrapputil_compiler_arch)
  message(FATAL_ERROR "ZRAPPUTIL_WINDOWS_ARCH is ${ZRAPPUTIL_WINDOWS_ARCH}, but ${CMAKE_C_COMPILER} "
                      "builds for ${zrapputil_compiler_arch}")
endif()

# Cross-built Windows programs (tests, the tool, the example) run under Wine.
if(ZRAPPUTIL_BUILD_TESTS AND CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  include(ZrWine)
endif()

include(ZrWindowsRuntime) # the C runtime of every target (ZRAPPUTIL_WINDOWS_RUNTIME)

# Every module as the platform's binary checks want it, so that the suite runs them as they ship:
# randomised addresses and no executable data (the linkers' defaults), programs terminal-server
# aware, on 32-bit x86 no SEH handlers (64-bit code unwinds by the image's own tables). clang and
# lld add Control Flow Guard (windows/load_config.c), shadow stacks on 64-bit x86 (CETCOMPAT, which
# Windows enforces there only; nothing returns other than by ret), and a PDB beside each module,
# named in its CodeView record by file name alone. With -Brepro time stamps and PDB signatures hash
# the contents (GNU ld writes none); no build folder reaches the debugging information.
if(MINGW)
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-Wl,--tsaware>)
  if(ZRAPPUTIL_WINDOWS_ARCH STREQUAL "i686")
    add_link_options(LINKER:--no-seh)
  endif()
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
  if(NOT PROJECT_BINARY_DIR MATCHES "^${PROJECT_SOURCE_DIR}/")
    add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
  endif()
  if(CMAKE_C_COMPILER_ID STREQUAL "Clang")
    set(ZRAPPUTIL_WINDOWS_PDBS ON)
    add_compile_options(-mguard=cf $<$<COMPILE_LANGUAGE:C,CXX>:-gcodeview$<SEMICOLON>-gno-codeview-command-line>)
    add_link_options(LINKER:--guard-cf LINKER:--pdb= LINKER:--Xlink=-pdbaltpath:%_PDB%
                     LINKER:--Xlink=-Brepro
                     LINKER:--Xlink=-pdbsourcepath:C:/libzrapputil-${PROJECT_VERSION})
    if(ZRAPPUTIL_WINDOWS_ARCH STREQUAL "x86_64") # no option of lld 16's MinGW driver
      add_link_options(LINKER:--Xlink=-cetcompat)
    endif()
    # Control Flow Guard needs a load configuration in every module that clang links. The linker
    # takes nothing from an archive unless something refers to it, so each link names the record.
    add_library(zrapputil_load_config STATIC ${CMAKE_CURRENT_LIST_DIR}/windows/load_config.c)
    zrapputil_warnings(zrapputil_load_config)
    target_link_options(zrapputil_load_config INTERFACE LINKER:--undefined=__load_config_used)
    link_libraries($<BUILD_INTERFACE:zrapputil_load_config>)
  else()
    add_link_options(LINKER:--no-insert-timestamp)
  endif()
endif()
