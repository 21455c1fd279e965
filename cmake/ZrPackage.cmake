# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Packages that `cpack` makes from what installing puts in place (see ZrInstall.cmake for the
# components). On Linux: a .tar.gz of the whole installation, which can be unpacked anywhere, with
# the binaries' debug information in a second one. The Debian packages are debhelper's, made by
# dpkg-buildpackage from debian/. On Windows: ZIPs, below.
set(CPACK_PACKAGE_NAME zrapputil)
set(CPACK_PACKAGE_VENDOR "the libzrapputil authors")
set(CPACK_PACKAGE_CONTACT
    "the libzrapputil authors <maintainers@users.noreply.c-seed-4c65847e.example>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_PACKAGE_VERSION ${ZRAPPUTIL_VERSION_FULL})
set(CPACK_SOURCE_GENERATOR "")
# Settings cpack reads as it runs, written below for each system.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/zrapputil-cpack.cmake)

if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR TGZ)
  # The tools the archives are made with: the binaries are stripped and their debug information
  # split off with objcopy and readelf, and both archives are packed again by GNU tar, which can
  # sort and set the owners (tgz-finish.cmake). A missing one is named now, and cpack then refuses
  # to make an archive rather than make a broken one. Each tool as its variable, its program and
  # its Debian package.
  set(zrapputil_missing_tools "")
  find_program(ZRAPPUTIL_TAR NAMES gtar tar)
  execute_process(COMMAND ${ZRAPPUTIL_TAR} --sort=name --version RESULT_VARIABLE status
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    list(APPEND zrapputil_missing_tools "GNU tar 1.28 or later (Debian: tar)")
  endif()
  set(zrapputil_tools CMAKE_STRIP strip binutils ZRAPPUTIL_GZIP gzip gzip CMAKE_OBJCOPY objcopy
                      binutils CMAKE_READELF readelf binutils)
  while(zrapputil_tools)
    list(POP_FRONT zrapputil_tools variable program package)
    if(NOT EXISTS "${${variable}}")
      list(APPEND zrapputil_missing_tools "${program} (Debian: ${package})")
    endif()
  endwhile()
  if(zrapputil_missing_tools)
    list(JOIN zrapputil_missing_tools ", " zrapputil_missing_tools)
    message(WARNING "cpack cannot make this build's archives without ${zrapputil_missing_tools}: "
                    "install them and configure again.")
  endif()

  # A build for /usr carries no search path, so its archive could not be unpacked just anywhere.
  file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT [=[
if("@CMAKE_INSTALL_PREFIX@" STREQUAL "/usr")
  message(FATAL_ERROR "A build for /usr makes no .tar.gz, which could not be unpacked anywhere but "
                      "/usr: configure another prefix, or make the Debian packages with "
                      "dpkg-buildpackage (debian/).")
endif()
if(NOT "@zrapputil_missing_tools@" STREQUAL "")
  message(FATAL_ERROR "This build's archives need @zrapputil_missing_tools@, which were not found "
                      "when it was configured: install them and configure again.")
endif()
# tgz-finish.cmake strips the binaries itself, their debug information going to an archive of its
# own (split-debug.cmake), and packs both archives in a fixed order and with fixed owners.
set(CPACK_STRIP_FILES OFF)
set(ZRAPPUTIL_OBJCOPY [[@CMAKE_OBJCOPY@]])
set(ZRAPPUTIL_READELF [[@CMAKE_READELF@]])
set(ZRAPPUTIL_STRIP [[@CMAKE_STRIP@]])
set(CPACK_POST_BUILD_SCRIPTS [[@PROJECT_SOURCE_DIR@/cmake/tgz-finish.cmake]])
set(ZRAPPUTIL_TAR [[@ZRAPPUTIL_TAR@]])
set(ZRAPPUTIL_GZIP [[@ZRAPPUTIL_GZIP@]])
# Every file's time is the sources' (ZrReproducible.cmake).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} @ZRAPPUTIL_SOURCE_DATE_EPOCH@)
endif()
]=] @ONLY)
endif()

if(WIN32)
  # A ZIP per C runtime, named after it, since a program and the DLL must share one: everything
  # installed, the stand-in zros.dll included, under one folder of the same name, laid out as
  # Windows users expect (see ZrInstall.cmake). Debugging symbols, where the build makes PDBs, go
  # into a ZIP of their own with the same folder, so that unpacked over the other it puts each PDB
  # beside its module; a PDB matches only the modules of its own build, so each runtime has its
  # own. The build strips the modules (see zrapputil_shipped_module).
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
  set(CPACK_PACKAGE_FILE_NAME ${ZRAPPUTIL_PACKAGE_ZIP_STEM}-${ZRAPPUTIL_WINDOWS_RUNTIME})
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  foreach(component IN ITEMS RUNTIME DEVELOPMENT TOOL STANDIN)
    set(CPACK_COMPONENT_${component}_GROUP library)
  endforeach()
  set(CPACK_ARCHIVE_LIBRARY_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
  set(CPACK_ARCHIVE_SYMBOLS_FILE_NAME ${CPACK_PACKAGE_FILE_NAME}-symbols)
  # The same bytes from any folder, user, umask or time zone: every member's times are
  # SOURCE_DATE_EPOCH's, its folders' modes fixed (ZrReproducible.cmake), its owner root; a ZIP's
  # DOS time is local time, so cpack reckons in UTC.
  file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT [[
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} @ZRAPPUTIL_SOURCE_DATE_EPOCH@)
endif()
set(ENV{TZ} UTC0)
]] @ONLY)
  # Nor the packing user's ids (cmake/zip_owner.py), where Python is at hand.
  find_package(Python3 COMPONENTS Interpreter QUIET)
  if(Python3_Interpreter_FOUND)
    set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/zrapputil-cpack-owner.cmake)
    file(CONFIGURE OUTPUT ${CPACK_POST_BUILD_SCRIPTS} CONTENT [[
execute_process(COMMAND "@Python3_EXECUTABLE@" "@PROJECT_SOURCE_DIR@/cmake/zip_owner.py"
                        ${CPACK_PACKAGE_FILES} COMMAND_ERROR_IS_FATAL ANY)
]] @ONLY)
  else()
    message(WARNING "Python 3 not found: the ZIPs record the numeric ids of the user who packs them")
  endif()
endif()

include(CPack)
