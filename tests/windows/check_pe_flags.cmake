# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Checks the marks that Windows' binary scanners look for in the modules that the ZIPs carry, read
# from the files by llvm-readobj: address-space randomisation (DYNAMIC_BASE), no executable data
# (NX_COMPAT), no section both writable and executable, no SEH handlers (NO_SEH) or a SafeSEH
# table, a program marked terminal-server aware, and no DWARF debugging information or symbol
# table left. With GUARD also Control Flow Guard (GUARD_CF) with a load configuration whose table
# of guarded functions is not empty, and a CodeView record that names the module's PDB by its file
# name alone; that PDB's public symbols hold every entry point of the header.
#   cmake -DREADOBJ=<llvm-readobj> -DFILES=<a.dll|b.exe|...> [-DGUARD=ON -DPDBUTIL=<llvm-pdbutil>]
#         -P check_pe_flags.cmake

cmake_policy(VERSION 3.25)
set(root ${CMAKE_CURRENT_LIST_DIR}/../..)
include(${root}/cmake/ZrExports.cmake)
include(${root}/tests/commands.cmake)

string(REPLACE "|" ";" files "${FILES}")
set(collect_failures ON)
foreach(file IN LISTS files)
  get_filename_component(name ${file} NAME)
  get_filename_component(base ${file} NAME_WE)
  run(${READOBJ} --file-headers --sections --coff-load-config --coff-debug-directory ${file})
  string(REPLACE ";" "," out "${out}")
  string(REPLACE "\n" ";" lines "${out}")

  set(marks DYNAMIC_BASE NX_COMPAT)
  if(name MATCHES "\\.exe$")
    list(APPEND marks TERMINAL_SERVER_AWARE)
  endif()
  if(GUARD)
    list(APPEND marks GUARD_CF)
  endif()
  foreach(mark IN LISTS marks)
    if(NOT out MATCHES "IMAGE_DLL_CHARACTERISTICS_${mark} ")
      fail("${name}: not ${mark}")
    endif()
  endforeach()
  if(NOT out MATCHES "IMAGE_DLL_CHARACTERISTICS_NO_SEH "
     AND NOT out MATCHES "SEHandlerCount: [1-9]")
    fail("${name}: neither NO_SEH nor a SafeSEH table")
  endif()
  if(NOT out MATCHES "SymbolCount: 0\n" OR out MATCHES "Name: \\.debug_")
    fail("${name}: not stripped (a symbol table or DWARF sections)")
  endif()

  # Each section's flags, from its name to the next section's.
  set(sections "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^ *Name: ([^ ]+)")
      list(APPEND sections ${CMAKE_MATCH_1})
    elseif(sections AND line MATCHES "IMAGE_SCN_MEM_(WRITE|EXECUTE) ")
      list(GET sections -1 section)
      string(APPEND flags_${section} " ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  foreach(section IN LISTS sections)
    if(flags_${section} MATCHES "WRITE" AND flags_${section} MATCHES "EXECUTE")
      fail("${name}: section ${section} is writable and executable")
    endif()
    unset(flags_${section})
  endforeach()

  if(GUARD)
    if(NOT out MATCHES "GuardCFFunctionCount: ([0-9]+)" OR CMAKE_MATCH_1 EQUAL 0)
      fail("${name}: no load configuration with guarded functions")
    endif()
    if(NOT out MATCHES "PDBFileName: ([^\n]*)\n" OR NOT CMAKE_MATCH_1 STREQUAL "${base}.pdb")
      fail("${name}: its CodeView record names '${CMAKE_MATCH_1}', not ${base}.pdb")
    endif()
    get_filename_component(dir ${file} DIRECTORY)
    if(NOT EXISTS ${dir}/${base}.pdb)
      fail("${name}: no ${base}.pdb beside it")
    elseif(name MATCHES "^zrapputil\\.dll$")
      zrapputil_declared_exports(${root}/include/zrapputil.h ZRAU_API entry_points)
      run(${PDBUTIL} dump --publics ${dir}/${base}.pdb)
      foreach(entry_point IN LISTS entry_points)
        if(NOT out MATCHES "`_${entry_point}`")
          fail("${base}.pdb: no public symbol ${entry_point}")
        endif()
      endforeach()
    endif()
  endif()
endforeach()

report_failures("Windows modules without the marks they ship with:")
