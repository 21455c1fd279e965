# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Everything of the build that only Windows has, decided here and nowhere else: what follows from
# the architecture, the C runtime of a MinGW build (with the specs file and clang's configuration
# files that the package carries), the marks, PDBs and Control Flow Guard of the modules, and Wine
# for a cross build's tests; and the functions through which a target is stripped as it ships,
# finds its DLLs and carries a version resource, which do nothing elsewhere, so that the targets
# call them everywhere.

# The LLVM tools that make and check the Windows files, with either compiler.
if(WIN32)
  include(ZrLlvm)
endif()

# A Windows module that the ZIPs carry is stripped after each link, so that the suite runs it as it
# ships, of the symbol table and of the DWARF sections that lld copies from the GCC toolchain's
# runtime objects even where the build writes PDBs.
function(zrapputil_shipped_module target)
  get_target_property(type ${target} TYPE)
  if(MINGW AND type MATCHES "^(EXECUTABLE|SHARED_LIBRARY)$")
    # (GNU strip writes a new time stamp into the PE header, SOURCE_DATE_EPOCH's where it is set.)
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ZRAPPUTIL_SOURCE_DATE_EPOCH}
                               ${CMAKE_STRIP} --strip-all $<TARGET_FILE:${target}>
                       VERBATIM)
  endif()
endfunction()

# A Windows program finds its DLLs beside it: copy the project's libraries there after each link,
# so that the program runs straight from the build tree, natively or under an emulator. A static
# build has none.
function(zrapputil_dlls_beside target)
  if(WIN32 AND zrapputil_library_type STREQUAL "SHARED")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_RUNTIME_DLLS:${target}>
              $<TARGET_FILE_DIR:${target}>
      COMMAND_EXPAND_LISTS)
  endif()
endfunction()

# A Windows module's version resource (windows/version.rc.in): the project's version and name, the
# licence's copyright line and the description given, as Windows shows them among the file's
# properties. Nothing elsewhere.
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

# Windows finds a program's DLLs in the program's own folder first: the libraries and the test
# programs that use them share one.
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

# The C runtime of a MinGW build, for every target of it: a program and the DLLs it uses must share
# one, or each writes standard output through buffers of its own. The universal runtime is what
# Microsoft's tools link and the platform's programs use; Debian's MinGW-w64 compilers link
# msvcrt.dll, so for the universal one a specs file made from the compiler's own replaces its
# -lmsvcrt by -lucrt and defines _UCRT for MinGW-w64's headers in C only (the cpp spec). Debian's
# libstdc++ was compiled for msvcrt.dll, and a C++ program compiled with _UCRT against it crashes
# as soon as a thread opens a file stream: C++ keeps the msvcrt.dll declarations, which the
# universal runtime's import library serves too, and gets ZRAPPUTIL_UCRT instead (the cc1plus
# spec), which the header and the CMake package read. The DLLs' own C++, which uses nothing of the
# C++ runtime, keeps _UCRT.
if(MINGW)
  if(NOT ZRAPPUTIL_WINDOWS_RUNTIME MATCHES "^(ucrt|msvcrt)$")
    message(FATAL_ERROR "ZRAPPUTIL_WINDOWS_RUNTIME is ucrt or msvcrt, not '${ZRAPPUTIL_WINDOWS_RUNTIME}'")
  endif()
  # Made from the GCC toolchain beside clang too, since the package carries it.
  if(CMAKE_C_COMPILER_ID STREQUAL "Clang")
    find_program(ZRAPPUTIL_MINGW_GCC ${ZRAPPUTIL_MINGW_TARGET}-gcc-posix)
    set(zrapputil_gcc ${ZRAPPUTIL_MINGW_GCC})
  else()
    set(zrapputil_gcc ${CMAKE_C_COMPILER})
  endif()
  if(zrapputil_gcc)
    execute_process(COMMAND ${zrapputil_gcc} -dumpspecs OUTPUT_VARIABLE zrapputil_specs)
    if(NOT zrapputil_specs MATCHES "\n\\*libgcc:\n([^\n]*)")
      message(FATAL_ERROR "${zrapputil_gcc} -dumpspecs has no libgcc spec")
    endif()
    set(zrapputil_libgcc_spec "${CMAKE_MATCH_1}")
  endif()
  # Debian's winpthreads, which static C++ programs link, were compiled for msvcrt.dll: on 64-bit
  # x86 they call _setjmp, which the universal runtime exports as __intrinsic_setjmp (the same
  # function, by the name MinGW-w64's headers give it once _UCRT is defined), and its import
  # library lacks. The linker takes the runtime's name for the old one: lld's /alternatename (used
  # only where _setjmp is wanted), GNU ld's --defsym. msvcrt.dll's _setjmp would put two C
  # runtimes in one program. The specs file and clang's configuration files carry it.
  set(zrapputil_setjmp_gcc "")
  set(zrapputil_setjmp_clang "")
  if(ZRAPPUTIL_WINDOWS_RUNTIME STREQUAL "ucrt" AND ZRAPPUTIL_WINDOWS_ARCH STREQUAL "x86_64")
    set(zrapputil_setjmp_gcc "\n*link:\n+ --defsym=_setjmp=__intrinsic_setjmp\n")
    set(zrapputil_setjmp_clang "-Wl,--Xlink=-alternatename:_setjmp=__intrinsic_setjmp\n")
  endif()
  if(zrapputil_libgcc_spec MATCHES " -l${ZRAPPUTIL_WINDOWS_RUNTIME} ")
    # The compiler's default already.
  elseif(ZRAPPUTIL_WINDOWS_RUNTIME STREQUAL "ucrt" AND zrapputil_libgcc_spec MATCHES " -lmsvcrt ")
    string(REPLACE " -lmsvcrt " " -lucrt " zrapputil_libgcc_spec "${zrapputil_libgcc_spec}")
    set(zrapputil_specs_file ${PROJECT_BINARY_DIR}/ucrt.specs)
    file(CONFIGURE OUTPUT ${zrapputil_specs_file}
         CONTENT "*cpp:\n+ -D_UCRT\n\n*cc1plus:\n+ -DZRAPPUTIL_UCRT\n\n*libgcc:\n${zrapputil_libgcc_spec}\n${zrapputil_setjmp_gcc}")
    set(zrapputil_runtime_flags -specs=${zrapputil_specs_file})
  elseif(NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "${CMAKE_C_COMPILER} does not link msvcrt.dll by default: "
                        "ZRAPPUTIL_WINDOWS_RUNTIME=${ZRAPPUTIL_WINDOWS_RUNTIME} is not supported with it")
  endif()
  # clang reads no specs file: for the universal runtime it takes a configuration file per language
  # (-lucrt, which from such a file is no unused argument while compiling, and the specs file's
  # macros), which the package carries for clang on the GCC toolchain's headers and C++ runtime.
  if(ZRAPPUTIL_WINDOWS_RUNTIME STREQUAL "ucrt")
    set(zrapputil_clang_config_c ${PROJECT_BINARY_DIR}/mingw-ucrt-c.cfg)
    set(zrapputil_clang_config_cxx ${PROJECT_BINARY_DIR}/mingw-ucrt-cxx.cfg)
    file(CONFIGURE OUTPUT ${zrapputil_clang_config_c}
         CONTENT "-D_UCRT\n-lucrt\n${zrapputil_setjmp_clang}")
    file(CONFIGURE OUTPUT ${zrapputil_clang_config_cxx}
         CONTENT "-DZRAPPUTIL_UCRT\n-lucrt\n${zrapputil_setjmp_clang}")
  endif()
  if(CMAKE_C_COMPILER_ID STREQUAL "Clang")
    if(ZRAPPUTIL_WINDOWS_RUNTIME STREQUAL "ucrt")
      set(c --config=${zrapputil_clang_config_c})
      set(cxx --config=${zrapputil_clang_config_cxx})
      add_compile_options($<$<COMPILE_LANGUAGE:C>:${c}> $<$<COMPILE_LANGUAGE:CXX>:${cxx}>)
      add_link_options($<IF:$<LINK_LANGUAGE:CXX>,${cxx},${c}>)
    endif()
  elseif(zrapputil_runtime_flags)
    add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:${zrapputil_runtime_flags}>)
    add_link_options(${zrapputil_runtime_flags})
  endif()
  if(ZRAPPUTIL_WINDOWS_RUNTIME STREQUAL "ucrt")
    add_compile_options(
      $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>>:-D_UCRT>)
  endif()
endif()

# Every module as the platform's binary checks want it, so that the suite runs them as they ship:
# address-space randomisation and no executable data (both linkers' defaults), programs marked
# terminal-server aware, on 32-bit x86 no SEH handlers (nothing registers one; 64-bit code unwinds
# by the image's own tables whatever the mark says). clang and lld add Control Flow Guard (with
# windows/load_config.c), shadow stacks on 64-bit x86 (CETCOMPAT: Windows enforces them there only,
# and nothing of the build returns other than by ret), and a PDB beside each module, named in its
# CodeView record by its file name alone. With -Brepro time stamps and PDB signatures are hashes of
# the contents (GNU ld writes none); no build folder reaches the debugging information: paths are
# relative to the source folder, command lines stay out of the CodeView records, and the PDB's
# paths lie in one made-up folder, C:/libzrapputil-<version>.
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
