# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# What tools/package.py packs this build into, described in package.json for it: on Linux a
# .tar.gz of the whole installation, which can be unpacked anywhere, with the binaries' debug
# information in a second one; on Windows a ZIP per C runtime, named after it, since a program and
# the DLL must share one, with everything installed but the PDBs (the components of
# ZrInstall.cmake), and where the build makes PDBs a ZIP of them, whose folder is the same, so that
# unpacked over the other it puts each PDB beside its module. The Debian packages are debhelper's,
# made by dpkg-buildpackage from debian/.
set(zrapputil_package_refusal "")
set(zrapputil_package_tools "")
if(WIN32)
  set(zrapputil_package_name ${ZRAPPUTIL_PACKAGE_ZIP_STEM}-${ZRAPPUTIL_WINDOWS_RUNTIME})
  set(zrapputil_package_format zip)
  set(zrapputil_package_archives
      [[{"suffix": "", "components": ["runtime", "development", "tool", "standin"]}]])
  if(ZRAPPUTIL_WINDOWS_PDBS)
    string(APPEND zrapputil_package_archives
           [[, {"suffix": "-symbols", "components": ["symbols"]}]])
  endif()
else()
  set(zrapputil_package_name ${PROJECT_NAME}-${ZRAPPUTIL_VERSION_FULL}-${CMAKE_SYSTEM_NAME})
  set(zrapputil_package_format tar.gz)
  set(zrapputil_package_archives [[{"suffix": "", "components": []}]])
  # The binaries are stripped and their debug information split off with these: a missing one is
  # named now, and tools/package.py refuses to make the archives rather than make broken ones.
  set(zrapputil_missing_tools "")
  foreach(tool IN ITEMS STRIP OBJCOPY READELF)
    string(TOLOWER ${tool} program)
    list(APPEND zrapputil_package_tools
         "\"${program}\": [\"CMAKE_${tool}\", \"${CMAKE_${tool}}\", \"binutils\"]")
    if(NOT EXISTS "${CMAKE_${tool}}")
      list(APPEND zrapputil_missing_tools "${program} (Debian: binutils)")
    endif()
  endforeach()
  list(JOIN zrapputil_package_tools ", " zrapputil_package_tools)
  if(zrapputil_missing_tools)
    list(JOIN zrapputil_missing_tools ", " zrapputil_missing_tools)
    message(WARNING "tools/package.py cannot make this build's archives without "
                    "${zrapputil_missing_tools}: install them and configure again.")
  endif()
  # A build for /usr carries no search path, so its archive could not be unpacked just anywhere.
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(zrapputil_package_refusal
        "A build for /usr makes no .tar.gz, which could not be unpacked anywhere but /usr: \
configure another prefix, or make the Debian packages with dpkg-buildpackage (debian/).")
  endif()
endif()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/package.json CONTENT [[
{
  "name": "@zrapputil_package_name@",
  "format": "@zrapputil_package_format@",
  "epoch": @ZRAPPUTIL_SOURCE_DATE_EPOCH@,
  "refusal": "@zrapputil_package_refusal@",
  "tools": {@zrapputil_package_tools@},
  "archives": [@zrapputil_package_archives@]
}
]] @ONLY)
