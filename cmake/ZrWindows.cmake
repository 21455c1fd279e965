# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Everything of the build that only Windows has: what follows from the architecture, the C runtime
# of a MinGW build, which is decided here and nowhere else, the marks and debugging information of
# the modules, Control Flow Guard's load configuration, and Wine for a cross build's tests; and the
# functions through which a target is stripped as it ships, finds its DLLs and carries a version
# resource, which do nothing on the other systems, so that the targets call them everywhere.
#
# The rest of the build reads what is decided here: ZRAPPUTIL_WINDOWS_ARCH (the toolchain file's,
# checked against the compiler here) and zrapputil_windows_tag, zrapputil_windows_name,
# zrapputil_dlltool_machine and zrapputil_msvc_target, which follow from it;
# ZRAPPUTIL_WINDOWS_RUNTIME (the cache option, checked here), zrapputil_specs_file (the specs file
# for MinGW-w64's GCC on the universal runtime, where one is made) and zrapputil_clang_config_c and
# zrapputil_clang_config_cxx (clang's configuration files for C and C++ on that runtime), which the
# package carries, and ZRAPPUTIL_WINDOWS_PDBS (the modules have PDBs).

# The LLVM tools that make and check the Windows files, with either compiler.
if(WIN32)
  include(ZrLlvm)
endif()

# A Windows module that the ZIPs carry is stripped after each link, so that the suite runs it as it
# ships: DWARF debugging information, which no Windows debugger reads, and the symbol table. Even
# where the build writes PDBs, lld copies into the module the DWARF sections of the GCC toolchain's
# runtime objects (libgcc's, MinGW-w64's start-up code).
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

# The architecture, which the toolchain file chose (ZRAPPUTIL_WINDOWS_ARCH, see
# mingw-w64-target.cmake) and the compiler builds for: the rest of the build reads what follows
# from it here, and nothing else names the processor. zrapputil_windows_tag is Windows' own name
# of the platform (win32, win64), which the ZIPs and Wine's prefix take; zrapputil_dlltool_machine
# zrapputil_windows_name how the README names the platform; zrapputil_dlltool_machine the import
# libraries' machine; zrapputil_msvc_target the target of a Microsoft-style program.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(zrapputil_compiler_arch x86_64)
else()
  set(zrapputil_compiler_arch i686)
endif()
if(NOT DEFINED ZRAPPUTIL_WINDOWS_ARCH)
  set(ZRAPPUTIL_WINDOWS_ARCH ${zrapputil_compiler_arch})
elseif(NOT ZRAPPUTIL_WINDOWS_ARCH STREQUAL zrapputil_compiler_arch)
  message(FATAL_ERROR "ZRAPPUTIL_WINDOWS_ARCH is ${ZRAPPUTIL_WINDOWS_ARCH}, but ${CMAKE_C_COMPILER} "
                      "builds for ${zrapputil_compiler_arch}")
endif()
if(ZRAPPUTIL_WINDOWS_ARCH STREQUAL "x86_64")
  set(zrapputil_windows_tag win64)
  set(zrapputil_windows_name "64-bit x86 Windows")
  set(zrapputil_dlltool_machine i386:x86-64)
  set(zrapputil_msvc_target x86_64-pc-windows-msvc)
else()
  set(zrapputil_windows_tag win32)
  set(zrapputil_windows_name "32-bit x86 Windows")
  set(zrapputil_dlltool_machine i386)
  set(zrapputil_msvc_target i686-pc-windows-msvc)
endif()

# Cross-built Windows programs (tests, the tool, the example) run under Wine.
if(ZRAPPUTIL_BUILD_TESTS AND CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  include(ZrWine)
endif()

# The C runtime of a MinGW build, for every target of it: a program and the DLLs it uses must share
# one, or each writes standard output through buffers of its own. The universal runtime is what
# Microsoft's tools link and what the platform's programs use; Debian's MinGW-w64 compilers link
# msvcrt.dll by default, so for the universal one a specs file made from the compiler's own
# replaces its -lmsvcrt by -lucrt and defines _UCRT for MinGW-w64's headers, through the cpp spec,
# for C only. The C++ runtime of Debian's MinGW-w64 GCC was compiled for msvcrt.dll, and a C++
# program compiled with _UCRT against it crashes under Wine in the streams' locale set-up as soon
# as a thread opens a file stream. Its C++ therefore keeps the headers' msvcrt.dll declarations,
# which the universal runtime's import library also serves, and gets ZRAPPUTIL_UCRT in their place
# through the cc1plus spec (which C++ reads instead of the cpp spec): the library's header and its
# CMake package take it for the universal runtime. The DLLs' own C++ uses nothing of the C++
# runtime, and keeps the universal runtime's declarations, with which it was always built.
if(MINGW)
  if(NOT ZRAPPUTIL_WINDOWS_RUNTIME MATCHES "^(ucrt|msvcrt)$")
    message(FATAL_ERROR "ZRAPPUTIL_WINDOWS_RUNTIME is ucrt or msvcrt, not '${ZRAPPUTIL_WINDOWS_RUNTIME}'")
  endif()
  # The specs file is made also where clang builds, from the GCC toolchain beside it, since the
  # package carries it for MinGW users (see ZrInstall.cmake).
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
  # Debian's winpthreads, which C++ programs link statically (GCC's unwinder and C++ runtime call
  # it, and -static links it), were compiled for msvcrt.dll: on 64-bit x86 they call its _setjmp,
  # the function that the universal runtime exports as __intrinsic_setjmp (the same function, with
  # the same frame argument, which MinGW-w64's headers call by that name once _UCRT is defined,
  # as winpthreads built for the universal runtime do). That runtime's import library has no
  # _setjmp, so such a program would not link. The linker is told to take the runtime's name for
  # the old one, as lld takes a default name for an undefined symbol (/alternatename, used only
  # where _setjmp is wanted) and GNU ld defines a symbol as another (--defsym, which always imports
  # __intrinsic_setjmp). Linking msvcrt.dll's _setjmp instead would put two C runtimes in one
  # program. The specs file and clang's configuration files carry it, for the package's users too.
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
  # clang reads no specs file: for the universal runtime it takes a configuration file per
  # language, which the package carries too (for clang on the MinGW-w64 GCC toolchain's headers and
  # C++ runtime, as this build uses them). Each names -lucrt, with which clang links no msvcrt.dll,
  # and which from a configuration file is no unused argument while compiling; the macros are the
  # specs file's, _UCRT for C only, for the same reason.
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

# Windows modules as the platform's binary checks want them, every module of the build, so that the
# suite runs them as they ship: address-space randomisation and no executable data (both linkers'
# defaults), no SEH handlers (NO_SEH: nothing registers one, C++ exceptions unwind with DWARF
# tables), programs marked terminal-server aware. clang and lld add Control Flow Guard, with the
# load configuration of windows/load_config.c, and a PDB beside each module, named in the module's CodeView
# record by its file name alone. With lld's -Brepro the modules' time stamps and the PDBs'
# signatures are hashes of their contents (GNU ld writes none); no build folder reaches the
# debugging information: the compilers' paths are relative to the source folder, their command
# lines (with the folders in them) stay out of the CodeView records, and the PDB's paths of
# objects, sources and the build itself lie in one made-up folder, C:/libzrapputil-<version>.
if(MINGW)
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-Wl,--tsaware>)
  # SEH handlers and their tables are 32-bit x86's: 64-bit code unwinds through the image's own
  # unwind tables, C++ exceptions among them, whatever the mark says.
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
    # Shadow stacks (CETCOMPAT), which Windows enforces for 64-bit programs only: nothing of the
    # build returns other than by ret, and C++ exceptions unwind through the system's unwinder
    # there. lld 16's MinGW driver has no option of its own for it.
    if(ZRAPPUTIL_WINDOWS_ARCH STREQUAL "x86_64")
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
