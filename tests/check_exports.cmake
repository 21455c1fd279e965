# Checks the built library's dynamic interface: it exports exactly the entry points listed in
# EXPORTS, imports the OS services listed in IMPORTS, and depends on no library but the OS services
# and the C runtime.
#   cmake -DLIBRARY=<file> -DNM=<nm> -DOBJDUMP=<objdump> -P check_exports.cmake

cmake_policy(VERSION 3.25)

set(EXPORTS
  ZrAuErrorName ZrAuGetOpt ZrAuGetArgValU32 ZrAuGetArgValS32 ZrAuGetArgValF32 ZrAuStrtod
  ZrAuPrintf ZrAuReadline ZrAuRand16 ZrAuHashtableCreate ZrAuHashtableInsert ZrAuHashtableFind
  ZrAuHashtableDelete ZrAuHashtableRewind ZrAuHashtableGetNext ZrAuHashtableDestroy ZrAuTokenize
  ZrAuTokenFree)
set(IMPORTS ZrOsAlloc ZrOsFree ZrOsStrlen ZrOsStrncpy ZrOsStrcmp ZrUStrtoul)
set(DEPENDENCIES "^libzros\\.so$" "^libc\\.so\\.[0-9]+$")

function(run out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed: ${status}")
  endif()
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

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

set(failures "")

symbols(defined --defined-only)
list(SORT defined)
set(expected ${EXPORTS})
list(SORT expected)
if(NOT defined STREQUAL expected)
  list(APPEND failures "exports are [${defined}], expected [${expected}]")
endif()

symbols(undefined --undefined-only)
foreach(name IN LISTS IMPORTS)
  if(NOT name IN_LIST undefined)
    list(APPEND failures "${name} is not imported")
  endif()
endforeach()

run(headers ${OBJDUMP} -p "${LIBRARY}")
foreach(line IN LISTS headers)
  if(line MATCHES "^[ \t]*NEEDED[ \t]+([^ \t]+)")
    set(needed ${CMAKE_MATCH_1})
    set(allowed FALSE)
    foreach(pattern IN LISTS DEPENDENCIES)
      if(needed MATCHES "${pattern}")
        set(allowed TRUE)
      endif()
    endforeach()
    if(NOT allowed)
      list(APPEND failures "unexpected dependency ${needed}")
    endif()
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " report)
  message(FATAL_ERROR "${LIBRARY}:\n  ${report}")
endif()
message(STATUS "${LIBRARY}: exports, imports and dependencies as expected")
