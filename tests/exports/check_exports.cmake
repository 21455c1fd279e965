# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Checks a built library's interface: it exports exactly the functions that its header
# declares for export, imports the OS services, and depends on no library but the OS services and
# the system's own (the C runtime, and on Windows KERNEL32.dll). Reads ELF shared objects (nm -D,
# objdump -p, readelf for the dependency each import is bound to) and Windows DLLs (objdump -p: the
# export and import tables), and of a static library's archive what applies to it (readelf -s for
# ELF objects; nm and the linker's directives for COFF ones).
#   cmake -DLIBRARY=<file> -DNM=<nm> -DOBJDUMP=<objdump> [-DREADELF=<readelf>, for ELF files]
#         [-DROLE=zrapputil|zros] [-DSANITIZE=<sanitizers>] [-DRUNTIME=ucrt|msvcrt]
#         -P check_exports.cmake
# ROLE zrapputil (the default) checks the library against include/zrapputil.h, zros the stand-in
# OS services against src/os/zros.h. A sanitized build (SANITIZE as ZRAPPUTIL_SANITIZE) also
# depends on the sanitizers' shared runtimes. RUNTIME is the C runtime of a Windows build
# (ZRAPPUTIL_WINDOWS_RUNTIME): the universal one (the default), reached through its
# api-ms-win-crt-*.dll forwarders or ucrtbase.dll, or msvcrt.dll.

cmake_policy(VERSION 3.25)
set(root ${CMAKE_CURRENT_LIST_DIR}/../..)
include(${root}/cmake/ZrExports.cmake)
include(${root}/tests/commands.cmake)

zrapputil_declared_exports(${root}/src/os/zros.h ZROS_API SERVICES)
# The Windows C runtime's DLLs, and where its vprintf comes from: in the universal runtime every
# printf is one formatter, __stdio_common_vfprintf, on a stream that __acrt_iob_func hands out.
if(RUNTIME STREQUAL "msvcrt")
  set(PE_RUNTIME "^msvcrt\\.dll$")
  set(PE_PRINTF_DLL msvcrt.dll)
  set(PE_IMPORTS_FROM_msvcrt.dll vprintf)
else()
  set(PE_RUNTIME "^api-ms-win-crt-[a-z]+-l1-1-0\\.dll$" "^ucrtbase\\.dll$")
  set(PE_PRINTF_DLL api-ms-win-crt-stdio-l1-1-0.dll)
  set(PE_IMPORTS_FROM_api-ms-win-crt-stdio-l1-1-0.dll __stdio_common_vfprintf __acrt_iob_func)
endif()
if(NOT DEFINED ROLE OR ROLE STREQUAL "zrapputil")
  zrapputil_declared_exports(${root}/include/zrapputil.h ZRAU_API EXPORTS ZRAU_CALL)
  set(IMPORTS ${SERVICES})
  set(ELF_DEPENDENCIES "^libzros\\.so\\.1$" "^libc\\.so\\.[0-9]+$")
  set(PE_DEPENDENCIES "^zros\\.dll$" "^kernel32\\.dll$" ${PE_RUNTIME})
  # Where each import must come from, on Windows: ZrAuPrintf hands its format to the C runtime's
  # vprintf, not to a printf linked into the library.
  set(PE_IMPORTS_FROM_zros.dll ${SERVICES})
  set(PE_IMPORTS_CHECKED zros.dll ${PE_PRINTF_DLL})
elseif(ROLE STREQUAL "zros")
  set(EXPORTS ${SERVICES})
  set(IMPORTS "")
  set(ELF_DEPENDENCIES "^libc\\.so\\.[0-9]+$")
  set(PE_DEPENDENCIES "^kernel32\\.dll$" ${PE_RUNTIME})
else()
  message(FATAL_ERROR "unknown ROLE ${ROLE}")
endif()
if(SANITIZE)
  list(APPEND ELF_DEPENDENCIES "^libclang_rt\\.[a-z_]+-[a-z0-9_]+\\.so$"
       "^lib[a-z]+san\\.so\\.[0-9]+$")
endif()
# Where glibc keeps the stack protector's canary in a global rather than in the thread's control
# block (arm64, armhf, riscv64), the dynamic loader defines it, and every module built with the
# protector needs the loader. It is a dependency there for that symbol alone: a module taking
# anything else from the loader depends on it in a way the C runtime does not make it.
set(ELF_LOADER "^ld(64|-linux[-a-z0-9_]*)\\.so\\.[0-9]+$")
set(ELF_FROM_LOADER __stack_chk_guard)

# Runs a command, which must succeed, and sets result to the lines of its output.
function(output_lines result)
  run(${ARGN})
  string(REPLACE "\n" ";" lines "${out}")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

# Runs a command, which must succeed, and sets result to the first group of pattern in each line
# of its output that matches it.
function(matches result pattern)
  output_lines(lines ${ARGN})
  set(found "")
  foreach(line IN LISTS lines)
    if(line MATCHES "${pattern}")
      list(APPEND found ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

# Fails for a dependency that none of the patterns matches. Windows DLL names are lower-cased
# before they come here.
function(expect_dependency name)
  list(JOIN ARGN "|" patterns)
  if(NOT name MATCHES "${patterns}")
    fail("unexpected dependency ${name}")
  endif()
endfunction()

set(collect_failures ON)
function(expect_exports names)
  list(SORT names)
  set(expected ${EXPORTS})
  list(SORT expected)
  if(NOT names STREQUAL expected)
    fail("exports are [${names}], expected [${expected}]")
  endif()
endfunction()

# Fails for each of the names that the list found lacks, saying what it is not (imported, say).
function(expect_among names found what)
  foreach(name IN LISTS names)
    if(NOT name IN_LIST found)
      fail("${name} is not ${what}")
    endif()
  endforeach()
endfunction()

output_lines(headers ${OBJDUMP} -p "${LIBRARY}")
set(format "")
if(headers MATCHES "file format pei?-")
  set(format PE)
elseif(headers MATCHES "file format elf")
  set(format ELF)
endif()
# An archive by its magic, since GNU objdump says "In archive" and llvm-objdump does not.
file(READ "${LIBRARY}" magic LIMIT 8)
if(magic STREQUAL "!<arch>\n")
  string(APPEND format " archive")
endif()

if(format STREQUAL "ELF archive")
  # A static library's objects: what a program linking them can call is what they define with
  # default visibility, all else being hidden; what they need must be the OS services or the C
  # runtime, never the C++ runtime, which a C program's link does not bring. Not counted: the weak
  # copies of the C++ standard library's inline functions (std::popcount and the like) that an
  # unoptimised build leaves in each object using them, which libstdc++ declares with default
  # visibility and every other copy of which is the same code.
  output_lines(lines ${READELF} -s --wide "${LIBRARY}")
  set(defined "")
  set(undefined "")
  foreach(line IN LISTS lines)
    if(line MATCHES
       "^ *[0-9]+: [0-9a-f]+ +[0-9]+ [A-Z_]+ +(GLOBAL|WEAK) +DEFAULT +([A-Z0-9]+) +([^ ]+)$")
      set(binding ${CMAKE_MATCH_1})
      set(name ${CMAKE_MATCH_3})
      if(CMAKE_MATCH_2 STREQUAL "UND")
        list(APPEND undefined ${name})
      elseif(NOT (binding STREQUAL "WEAK" AND name MATCHES "^_ZN?K?St"))
        list(APPEND defined ${name})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES defined)
  expect_exports("${defined}")
  foreach(name IN LISTS undefined)
    if(name MATCHES "^(_Z|__cxa_|__gxx_)")
      fail("${name}, of the C++ runtime, is needed")
    endif()
  endforeach()
  expect_among("${IMPORTS}" "${undefined}" imported)

elseif(format STREQUAL "PE archive")
  # COFF objects have no visibility: the entry points must be there, and no object may ask the
  # linker to export anything from the program it becomes a part of.
  matches(defined " T _?([A-Za-z_][A-Za-z0-9_]*)$" ${NM} -g --defined-only "${LIBRARY}")
  expect_among("${EXPORTS}" "${defined}" defined)
  # objdump fails when no object has directives at all.
  capture(${OBJDUMP} -s -j .drectve "${LIBRARY}")
  if(out MATCHES "-export:")
    fail("an object exports symbols (.drectve -export:)")
  endif()

elseif(format STREQUAL "ELF")
  # Symbol names from nm's "address type name" lines, without any version suffix.
  set(symbol "[ \t]([A-Za-z_][A-Za-z0-9_]*)(@[^ ]*)?$")
  matches(defined "${symbol}" ${NM} -D --defined-only "${LIBRARY}")
  expect_exports("${defined}")

  matches(undefined "${symbol}" ${NM} -D --undefined-only "${LIBRARY}")
  expect_among("${IMPORTS}" "${undefined}" imported)

  # The dependency that each versioned import is bound to: readelf gives an import's version index
  # after its name ("memset@GLIBC_2.17 (2)"), then the file each index is required from ("File:
  # libc.so.6", then "Name: GLIBC_2.17  Flags: none  Version: 2"). Version names alone would not
  # tell, since the loader and the C library share them.
  output_lines(lines ${READELF} --dyn-syms --version-info --wide "${LIBRARY}")
  foreach(line IN LISTS lines)
    if(line MATCHES " UND +([A-Za-z_][A-Za-z0-9_]*)@[^ ]+ \\(([0-9]+)\\)$")
      list(APPEND imports_of_version_${CMAKE_MATCH_2} ${CMAKE_MATCH_1})
    elseif(line MATCHES "[ \t]File: ([^ \t]+)")
      set(file ${CMAKE_MATCH_1})
    elseif(line MATCHES "[ \t]Name: .*[ \t]Version: ([0-9]+)$")
      list(APPEND imports_from_${file} ${imports_of_version_${CMAKE_MATCH_1}})
    endif()
  endforeach()

  foreach(line IN LISTS headers)
    if(line MATCHES "^[ \t]*NEEDED[ \t]+([^ \t]+)")
      set(needed ${CMAKE_MATCH_1})
      if(NOT (needed MATCHES "${ELF_LOADER}"
              AND "${imports_from_${needed}}" STREQUAL "${ELF_FROM_LOADER}"))
        expect_dependency(${needed} ${ELF_DEPENDENCIES})
      endif()
    endif()
  endforeach()

elseif(format STREQUAL "PE")
  # objdump -p lists the imports DLL by DLL ("DLL Name: X", then "hint-address hint name" lines),
  # then the exports ("[Ordinal/Name Pointer] Table", then "[index] name" lines).
  set(exported "")
  set(imported "")
  set(dlls "")
  set(section "")
  foreach(line IN LISTS headers)
    if(line MATCHES "^[ \t]*DLL Name: (.+)$")
      string(STRIP "${CMAKE_MATCH_1}" dll)
      string(TOLOWER "${dll}" dll)
      list(APPEND dlls ${dll})
      set(imports_${dll} "")
      set(section import)
    elseif(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
      set(section export)
    elseif(line MATCHES "^[ \t]*$")
      set(section "")
    elseif(section STREQUAL "import"
           AND line MATCHES "^[ \t]*[0-9a-fA-F]+[ \t]+[0-9]+[ \t]+([A-Za-z_][A-Za-z0-9_@]*)[ \t]*$")
      list(APPEND imports_${dll} ${CMAKE_MATCH_1})
    elseif(section STREQUAL "export" AND line MATCHES "^[ \t]*\\[[ 0-9]+\\] ([^ \t]+)$")
      list(APPEND exported ${CMAKE_MATCH_1})
    endif()
  endforeach()

  expect_exports("${exported}")

  foreach(dll IN LISTS dlls)
    expect_dependency(${dll} ${PE_DEPENDENCIES})
    list(APPEND imported ${imports_${dll}})
  endforeach()
  expect_among("${IMPORTS}" "${imported}" imported)
  foreach(dll IN LISTS PE_IMPORTS_CHECKED)
    expect_among("${PE_IMPORTS_FROM_${dll}}" "${imports_${dll}}" "imported from ${dll}")
  endforeach()

else()
  message(FATAL_ERROR "${LIBRARY}: neither ELF nor PE")
endif()

report_failures("${LIBRARY}:")
message(STATUS "${LIBRARY}: exports, imports and dependencies as expected")
