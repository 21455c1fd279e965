# Checks a built library's dynamic interface: it exports exactly the entry points listed in
# EXPORTS, imports the OS services listed in IMPORTS, and depends on no library but the OS services
# and the system's own (the C runtime, and on Windows KERNEL32.dll). Reads ELF shared objects
# (nm -D, objdump -p) and Windows DLLs (objdump -p: the export and import tables).
#   cmake -DLIBRARY=<file> -DNM=<nm> -DOBJDUMP=<objdump> [-DROLE=zrapputil|zros]
#         [-DSANITIZE=<sanitizers>] -P check_exports.cmake
# ROLE zrapputil (the default) checks the library, zros the stand-in OS services. A sanitized
# build (SANITIZE as ZRAPPUTIL_SANITIZE) also depends on the sanitizers' shared runtimes.

cmake_policy(VERSION 3.25)

set(SERVICES ZrOsAlloc ZrOsFree ZrOsStrlen ZrOsStrncpy ZrOsStrcmp ZrUStrtoul)
if(NOT DEFINED ROLE OR ROLE STREQUAL "zrapputil")
  set(EXPORTS
    ZrAuErrorName ZrAuGetOpt ZrAuGetArgValU32 ZrAuGetArgValS32 ZrAuGetArgValF32 ZrAuStrtod
    ZrAuPrintf ZrAuReadline ZrAuRand16 ZrAuHashtableCreate ZrAuHashtableInsert ZrAuHashtableFind
    ZrAuHashtableDelete ZrAuHashtableRewind ZrAuHashtableGetNext ZrAuHashtableDestroy ZrAuTokenize
    ZrAuTokenFree)
  set(IMPORTS ${SERVICES})
  set(ELF_DEPENDENCIES "^libzros\\.so$" "^libc\\.so\\.[0-9]+$")
  set(PE_DEPENDENCIES "^zros\\.dll$" "^kernel32\\.dll$" "^msvcrt\\.dll$")
  # Where each import must come from, on Windows: ZrAuPrintf hands its format to the C runtime's
  # vprintf, not to a printf linked into the library.
  set(PE_IMPORTS_FROM_zros.dll ${SERVICES})
  set(PE_IMPORTS_FROM_msvcrt.dll vprintf)
elseif(ROLE STREQUAL "zros")
  set(EXPORTS ${SERVICES})
  set(IMPORTS "")
  set(ELF_DEPENDENCIES "^libc\\.so\\.[0-9]+$")
  set(PE_DEPENDENCIES "^kernel32\\.dll$" "^msvcrt\\.dll$")
else()
  message(FATAL_ERROR "unknown ROLE ${ROLE}")
endif()
if(SANITIZE)
  list(APPEND ELF_DEPENDENCIES "^libclang_rt\\.[a-z_]+-[a-z0-9_]+\\.so$" "^lib[a-z]+san\\.so\\.[0-9]+$")
endif()

function(run out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed: ${status}")
  endif()
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Whether name matches one of the patterns. Windows DLL names are lower-cased before they come here.
function(allowed out name)
  set(result FALSE)
  foreach(pattern IN LISTS ARGN)
    if(name MATCHES "${pattern}")
      set(result TRUE)
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

set(failures "")
function(expect_exports names)
  list(SORT names)
  set(expected ${EXPORTS})
  list(SORT expected)
  if(NOT names STREQUAL expected)
    list(APPEND failures "exports are [${names}], expected [${expected}]")
    set(failures "${failures}" PARENT_SCOPE)
  endif()
endfunction()

run(headers ${OBJDUMP} -p "${LIBRARY}")
set(format "")
foreach(line IN LISTS headers)
  if(line MATCHES "file format (pei-|pe-)")
    set(format PE)
  elseif(line MATCHES "file format elf")
    set(format ELF)
  endif()
endforeach()

if(format STREQUAL "ELF")
  # Symbol names from nm's "address type name" lines, without any version suffix.
  function(symbols out)
    run(lines ${NM} -D ${ARGN} "${LIBRARY}")
    set(names "")
    foreach(line IN LISTS lines)
      if(line MATCHES "[ \t]([A-Za-z_][A-Za-z0-9_]*)(@[^ ]*)?$")
        list(APPEND names ${CMAKE_MATCH_1})
      endif()
    endforeach()
    set(${out} "${names}" PARENT_SCOPE)
  endfunction()

  symbols(defined --defined-only)
  expect_exports("${defined}")

  symbols(undefined --undefined-only)
  foreach(name IN LISTS IMPORTS)
    if(NOT name IN_LIST undefined)
      list(APPEND failures "${name} is not imported")
    endif()
  endforeach()

  foreach(line IN LISTS headers)
    if(line MATCHES "^[ \t]*NEEDED[ \t]+([^ \t]+)")
      allowed(ok ${CMAKE_MATCH_1} ${ELF_DEPENDENCIES})
      if(NOT ok)
        list(APPEND failures "unexpected dependency ${CMAKE_MATCH_1}")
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
    elseif(section STREQUAL "import" AND line MATCHES "^[ \t]*[0-9a-fA-F]+[ \t]+[0-9]+[ \t]+([A-Za-z_][A-Za-z0-9_@]*)[ \t]*$")
      list(APPEND imports_${dll} ${CMAKE_MATCH_1})
    elseif(section STREQUAL "export" AND line MATCHES "^[ \t]*\\[[ 0-9]+\\] ([^ \t]+)$")
      list(APPEND exported ${CMAKE_MATCH_1})
    endif()
  endforeach()

  expect_exports("${exported}")

  foreach(dll IN LISTS dlls)
    allowed(ok ${dll} ${PE_DEPENDENCIES})
    if(NOT ok)
      list(APPEND failures "unexpected dependency ${dll}")
    endif()
    list(APPEND imported ${imports_${dll}})
  endforeach()
  foreach(name IN LISTS IMPORTS)
    if(NOT name IN_LIST imported)
      list(APPEND failures "${name} is not imported")
    endif()
  endforeach()
  foreach(dll IN ITEMS zros.dll msvcrt.dll)
    foreach(name IN LISTS PE_IMPORTS_FROM_${dll})
      if(NOT name IN_LIST imports_${dll})
        list(APPEND failures "${name} is not imported from ${dll}")
      endif()
    endforeach()
  endforeach()

else()
  message(FATAL_ERROR "${LIBRARY}: neither ELF nor PE")
endif()

if(failures)
  list(JOIN failures "\n  " report)
  message(FATAL_ERROR "${LIBRARY}:\n  ${report}")
endif()
message(STATUS "${LIBRARY}: exports, imports and dependencies as expected")
