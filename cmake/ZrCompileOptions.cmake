# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Options shared by the project's own targets.

# On 32-bit x86, floating-point arithmetic in SSE2 registers, as the platform's compilers do by
# default, rather than in the x87 unit: its wider intermediates, whose precision also depends on the
# caller's FPU control word, would change results that the library defines bit for bit (ZrAuStrtod
# rounds each step to double), and the tests' own reckoning of them.
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86|i[3-6]86|x86_64|AMD64)$"
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-msse2 -mfpmath=sse)
endif()

# A runtime library is C++ linked by the C driver (zrapputil_runtime_library), to whose link CMake
# adds the C++ compiler's own libraries: on MinGW libstdc++ and libgcc_s, the DLL of GCC's helper
# functions, ahead of the static libgcc. A helper that the code calls, such as __popcountsi2 for
# std::popcount, must come from the static libgcc, as -static-libgcc asks, not from that DLL.
if(MINGW)
  list(REMOVE_ITEM CMAKE_CXX_IMPLICIT_LINK_LIBRARIES stdc++ gcc_s)
endif()

# The C runtime of a MinGW build, for every target of it: a program and the DLLs it uses must share
# one, or each writes standard output through buffers of its own. The universal runtime is what
# Microsoft's tools link and what the platform's programs use; Debian's MinGW-w64 compilers link
# msvcrt.dll by default, so for the universal one a specs file made from the compiler's own
# replaces its -lmsvcrt by -lucrt and defines _UCRT for MinGW-w64's headers: through the cpp spec
# for C, through the cc1plus spec for C++, whose compiler does not read the cpp spec.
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
  if(zrapputil_libgcc_spec MATCHES " -l${ZRAPPUTIL_WINDOWS_RUNTIME} ")
    # The compiler's default already.
  elseif(ZRAPPUTIL_WINDOWS_RUNTIME STREQUAL "ucrt" AND zrapputil_libgcc_spec MATCHES " -lmsvcrt ")
    string(REPLACE " -lmsvcrt " " -lucrt " zrapputil_libgcc_spec "${zrapputil_libgcc_spec}")
    set(zrapputil_specs_file ${PROJECT_BINARY_DIR}/ucrt.specs)
    file(CONFIGURE OUTPUT ${zrapputil_specs_file}
         CONTENT "*cpp:\n+ -D_UCRT\n\n*cc1plus:\n+ -D_UCRT\n\n*libgcc:\n${zrapputil_libgcc_spec}\n")
    # Also for outside programs that the tests build.
    set(zrapputil_runtime_flags -specs=${zrapputil_specs_file})
  elseif(NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "${CMAKE_C_COMPILER} does not link msvcrt.dll by default: "
                        "ZRAPPUTIL_WINDOWS_RUNTIME=${ZRAPPUTIL_WINDOWS_RUNTIME} is not supported with it")
  endif()
  if(CMAKE_C_COMPILER_ID STREQUAL "Clang")
    # clang links msvcrt.dll unless a -lucrt names another runtime; from a configuration file the
    # option is no unused argument while compiling.
    unset(zrapputil_runtime_flags)
    if(ZRAPPUTIL_WINDOWS_RUNTIME STREQUAL "ucrt")
      set(zrapputil_runtime_config ${PROJECT_BINARY_DIR}/ucrt.cfg)
      file(CONFIGURE OUTPUT ${zrapputil_runtime_config} CONTENT "-D_UCRT\n-lucrt\n")
      set(zrapputil_runtime_flags --config=${zrapputil_runtime_config})
    endif()
  endif()
  if(zrapputil_runtime_flags)
    add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:${zrapputil_runtime_flags}>)
    add_link_options(${zrapputil_runtime_flags})
  endif()
endif()

# Windows modules as the platform's binary checks want them, every module of the build, so that the
# suite runs them as they ship: address-space randomisation and no executable data (both linkers'
# defaults), no SEH handlers (NO_SEH: nothing registers one, C++ exceptions unwind with DWARF
# tables), programs marked terminal-server aware. clang and lld add Control Flow Guard, with the
# load configuration of src/windows/, and a PDB beside each module, named in the module's
# CodeView record by its file name alone. With lld's -Brepro the modules' time stamps and the PDBs'
# signatures are hashes of their contents (GNU ld writes none); no build folder reaches the
# debugging information: the compilers' paths are relative to the source folder, their command
# lines (with the folders in them) stay out of the CodeView records, and the PDB's
# paths of objects, sources and the build itself lie in one made-up folder, C:/libzrapputil-<version>.
if(MINGW)
  add_link_options(LINKER:--no-seh $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-Wl,--tsaware>)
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
  else()
    add_link_options(LINKER:--no-insert-timestamp)
  endif()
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

# Hardening, in every Linux build unless ZRAPPUTIL_HARDENING is off (for a packager who brings
# flags of their own): stack protector, fortified C runtime calls where optimising (they need the
# optimiser's object sizes, and are left out under the sanitizers, whose interceptors would not
# see the checked calls), relocations read-only after loading and bound at once, programs built as
# PIE, and the control-flow protection of x86 where the compiler has it.
if(ZRAPPUTIL_HARDENING AND CMAKE_SYSTEM_NAME STREQUAL "Linux"
   AND CMAKE_C_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckCCompilerFlag)
  include(CheckCSourceCompiles)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES C CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  foreach(flag IN ITEMS -fstack-protector-strong -fcf-protection)
    string(MAKE_C_IDENTIFIER "ZRAPPUTIL_HAVE${flag}" have)
    check_c_compiler_flag(${flag} ${have})
    if(${have})
      add_compile_options(${flag})
    endif()
  endforeach()
  add_link_options(LINKER:-z,relro,-z,now)

  # The highest level that the C library grants this compiler, unless the user's flags choose one.
  string(TOUPPER "${CMAKE_BUILD_TYPE}" zrapputil_config)
  if(NOT ZRAPPUTIL_SANITIZE AND NOT "${CMAKE_C_FLAGS} ${CMAKE_C_FLAGS_${zrapputil_config}}
         ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${zrapputil_config}}" MATCHES "_FORTIFY_SOURCE")
    foreach(level IN ITEMS 3 2)
      set(CMAKE_REQUIRED_FLAGS "-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=${level} -Werror")
      check_c_source_compiles("#include <string.h>
        #if !defined(__USE_FORTIFY_LEVEL) || __USE_FORTIFY_LEVEL < ${level}
        #error
        #endif
        int main(void) { return 0; }" ZRAPPUTIL_HAVE_FORTIFY_SOURCE_${level})
      unset(CMAKE_REQUIRED_FLAGS)
      if(ZRAPPUTIL_HAVE_FORTIFY_SOURCE_${level})
        add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=${level}>")
        break()
      endif()
    endforeach()
  endif()
endif()

# Warnings for any target of the project.
function(zrapputil_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra
                         $<$<BOOL:${ZRAPPUTIL_WARNINGS_AS_ERRORS}>:-Werror>)
endfunction()

# A runtime library written in C++ that must need no C++ runtime: no exceptions, no RTTI, no
# guarded statics, linked by the C driver so that libstdc++ is never a dependency.
function(zrapputil_runtime_library target)
  zrapputil_warnings(${target})
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics>)
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C)
  if(ZRAPPUTIL_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # clang's check of calls through function pointers compares C++ type information, which
    # would make the library need the C++ runtime; nothing in it calls through such a pointer.
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-sanitize=function>)
  endif()
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,--as-needed -Wl,-Bsymbolic)
  elseif(MINGW)
    # A DLL named as on the platform (zros.dll, not libzros.dll), which imports nothing of the
    # compiler's runtime: only the OS services and Windows' own DLLs.
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
      set_target_properties(${target} PROPERTIES PREFIX "")
    endif()
    target_link_options(${target} PRIVATE -Wl,--no-undefined -static-libgcc
                        $<$<C_COMPILER_ID:GNU>:-static-libstdc++>)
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

# A Windows module's version resource (cmake/version.rc.in): the project's version and name, the
# licence's copyright line and the description given, as Windows shows them among the file's
# properties. Nothing elsewhere.
function(zrapputil_version_resource target description)
  if(NOT WIN32)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(zrapputil_rc_file_type VFT_APP)
  else()
    set(zrapputil_rc_file_type VFT_DLL)
  endif()
  set(zrapputil_rc_target ${target})
  set(zrapputil_rc_description "${description}")
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE zrapputil_rc_copyright REGEX "^Copyright " LIMIT_COUNT 1)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc}.in @ONLY)
  # The file name is known only once the target's properties are final.
  file(GENERATE OUTPUT ${rc} INPUT ${rc}.in)
  target_sources(${target} PRIVATE ${rc})
endfunction()

# Sanitizers for every target of the build: ZRAPPUTIL_SANITIZE holds what -fsanitize= takes
# ("address,undefined", "thread"). The first report ends the program, so that a test cannot pass
# with one.
if(ZRAPPUTIL_SANITIZE)
  add_compile_options(-fsanitize=${ZRAPPUTIL_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${ZRAPPUTIL_SANITIZE})
  if(CMAKE_C_COMPILER_ID MATCHES "Clang")
    # clang puts a static runtime into executables only, which leaves the shared libraries with
    # sanitizer symbols that -Wl,--no-undefined refuses. Every module takes the shared runtime
    # instead (GCC's default), found where the compiler keeps it.
    execute_process(COMMAND ${CMAKE_C_COMPILER} --print-runtime-dir
                    OUTPUT_VARIABLE zrapputil_sanitizer_runtime_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
    add_link_options(-shared-libsan "LINKER:-rpath,${zrapputil_sanitizer_runtime_dir}")
  endif()
endif()

# A fuzz build: every target carries libFuzzer's coverage instrumentation, the library included,
# and the fuzz targets become libFuzzer programs. The shared libraries take the hooks of that
# instrumentation from the shared AddressSanitizer runtime, so a fuzz build is an address one too.
if(ZRAPPUTIL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR NOT ZRAPPUTIL_SANITIZE MATCHES "address")
    message(FATAL_ERROR "ZRAPPUTIL_FUZZ needs clang and ZRAPPUTIL_SANITIZE with address")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
