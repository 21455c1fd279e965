# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Packages that `cpack` makes from what installing puts in place (see ZrInstall.cmake for the
# components). On Linux: a .tar.gz of the whole installation, which can be unpacked anywhere, and
# Debian packages split as Debian splits a library:
#   libzrapputil1     the library (runtime)
#   libzros1          the stand-in OS services (standin)
#   libzrapputil-dev  headers, the CMake and pkg-config files, the example (development)
#   zrstatus          the tool and its manual page (tool)
# Debian packages install into /usr and must carry no search path into it, so they are made only
# by a build configured with CMAKE_INSTALL_PREFIX=/usr (the preset `package`), and the archive
# only by the others. On Windows: ZIPs, below.
set(CPACK_PACKAGE_NAME zrapputil)
set(CPACK_PACKAGE_VENDOR "the libzrapputil authors")
set(CPACK_PACKAGE_CONTACT
    "the libzrapputil authors <maintainers@users.noreply.c-seed-4c65847e.example>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_CHECKSUM SHA256)
# Between releases the packages carry the development marker (ZrVersion.cmake), which sorts after
# the release it follows, for dpkg as well.
set(CPACK_PACKAGE_VERSION ${ZRAPPUTIL_VERSION_FULL})
set(CPACK_SOURCE_GENERATOR "")
# Settings cpack reads as it runs, written below for each system.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/zrapputil-cpack.cmake)

if(UNIX AND NOT APPLE)
  # A build for /usr carries no search path, so its archive could not be unpacked just anywhere.
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(CPACK_GENERATOR DEB)
  else()
    set(CPACK_GENERATOR TGZ)
  endif()
  # The tools the packages are made with: every package's binaries are stripped and their debug
  # information split off with objcopy and readelf; the .tar.gz is packed again by GNU tar, which
  # can sort and set the owners (tgz-finish.cmake); CPack's Debian generator asks dpkg for the
  # architecture and dpkg-shlibdeps for the dependencies, and deb-finish.cmake remakes each package
  # with dpkg-deb. A missing one is named now, and cpack then refuses to make a package rather
  # than make a broken one (named for the wrong architecture, without dependencies or unstripped).
  # Each tool as its variable, its program and its Debian package.
  set(zrapputil_tools CMAKE_STRIP strip binutils)
  set(zrapputil_missing_tools "")
  if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(ZRAPPUTIL_DPKG dpkg)
    find_program(ZRAPPUTIL_DPKG_DEB dpkg-deb)
    find_program(ZRAPPUTIL_DPKG_SHLIBDEPS dpkg-shlibdeps)
    list(APPEND zrapputil_tools ZRAPPUTIL_DPKG dpkg dpkg ZRAPPUTIL_DPKG_DEB dpkg-deb dpkg
                                ZRAPPUTIL_DPKG_SHLIBDEPS dpkg-shlibdeps dpkg-dev)
  else()
    find_program(ZRAPPUTIL_TAR NAMES gtar tar)
    execute_process(COMMAND ${ZRAPPUTIL_TAR} --sort=name --version RESULT_VARIABLE status
                    OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
      list(APPEND zrapputil_missing_tools "GNU tar 1.28 or later (Debian: tar)")
    endif()
    list(APPEND zrapputil_tools ZRAPPUTIL_GZIP gzip gzip)
  endif()
  list(APPEND zrapputil_tools CMAKE_OBJCOPY objcopy binutils CMAKE_READELF readelf binutils)
  while(zrapputil_tools)
    list(POP_FRONT zrapputil_tools variable program package)
    if(NOT EXISTS "${${variable}}")
      list(APPEND zrapputil_missing_tools "${program} (Debian: ${package})")
    endif()
  endwhile()
  if(zrapputil_missing_tools)
    list(JOIN zrapputil_missing_tools ", " zrapputil_missing_tools)
    message(WARNING "cpack cannot make this build's packages (${CPACK_GENERATOR}) without "
                    "${zrapputil_missing_tools}: install them and configure again.")
  endif()

  file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT [=[
if(NOT "@zrapputil_missing_tools@" STREQUAL "")
  message(FATAL_ERROR "This build's packages need @zrapputil_missing_tools@, which were not found "
                      "when it was configured: install them and configure again.")
endif()
# deb-finish.cmake and tgz-finish.cmake strip the binaries themselves, their debug information
# going to packages of their own (split-debug.cmake).
set(CPACK_STRIP_FILES OFF)
set(ZRAPPUTIL_OBJCOPY [[@CMAKE_OBJCOPY@]])
set(ZRAPPUTIL_READELF [[@CMAKE_READELF@]])
set(ZRAPPUTIL_STRIP [[@CMAKE_STRIP@]])
if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT "@CMAKE_INSTALL_PREFIX@" STREQUAL "/usr")
    message(FATAL_ERROR "Debian packages need a build configured with CMAKE_INSTALL_PREFIX=/usr, "
                        "not @CMAKE_INSTALL_PREFIX@ (cmake --preset package)")
  endif()
  # deb-finish.cmake also sets the Multi-Arch fields, and remakes each package with dpkg-deb.
  set(ZRAPPUTIL_DPKG_DEB [[@ZRAPPUTIL_DPKG_DEB@]])
  set(CPACK_POST_BUILD_SCRIPTS [[@PROJECT_SOURCE_DIR@/cmake/deb-finish.cmake]])
  set(ZRAPPUTIL_DEB_MULTIARCH libzrapputil1 libzros1)
  # Each package's description begins with a summary of its own, before which CPack would put the
  # project's unless that is left at CPack's default.
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CPACK_DEFAULT_PACKAGE_DESCRIPTION_SUMMARY}")
else()
  # tgz-finish.cmake also packs both archives in a fixed order and with fixed owners.
  set(CPACK_POST_BUILD_SCRIPTS [[@PROJECT_SOURCE_DIR@/cmake/tgz-finish.cmake]])
  set(ZRAPPUTIL_TAR [[@ZRAPPUTIL_TAR@]])
  set(ZRAPPUTIL_GZIP [[@ZRAPPUTIL_GZIP@]])
endif()
# Every file's time is the sources' (ZrReproducible.cmake).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} @ZRAPPUTIL_SOURCE_DATE_EPOCH@)
endif()
]=] @ONLY)

  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  # Control files with the modes Debian wants, not those the umask left.
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # The architecture of the target, which need not be the host's (linux32 on amd64).
  find_program(ZRAPPUTIL_DPKG_ARCHITECTURE dpkg-architecture)
  if(CMAKE_LIBRARY_ARCHITECTURE AND ZRAPPUTIL_DPKG_ARCHITECTURE)
    execute_process(COMMAND ${ZRAPPUTIL_DPKG_ARCHITECTURE} -t ${CMAKE_LIBRARY_ARCHITECTURE}
                            -qDEB_HOST_ARCH
                    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  # The dependencies on the system's libraries are worked out from the binaries.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/src ${PROJECT_BINARY_DIR}/zros)
  set(zrapputil_deb_version ${ZRAPPUTIL_VERSION_FULL}-${CPACK_DEBIAN_PACKAGE_RELEASE})

  # Those between the packages, as dpkg-shlibdeps would work them out from the shlibs files below:
  # a program or library needs a library package at least as new as the first version that had
  # every function it may call, so that it survives upgrades. The development files need the very
  # library they describe. Every function of the library is in 1.0.0; one added later fails the
  # ABI test (tests/abi), and then needs the version it first appears in here.
  set(zrapputil_runtime_abi_since 1.0.0)
  set(zrapputil_standin_abi_since 1.0.0)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "libzros1 (>= ${zrapputil_standin_abi_since})")
  set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "libzrapputil1 (>= ${zrapputil_runtime_abi_since})")
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libzrapputil1 (= ${zrapputil_deb_version})")

  # component, package, section, the description's lines (the first one is its summary; Debian
  # wants at most 80 columns)
  set(zrapputil_deb_runtime libzrapputil1 libs
      "utilities for the command-line test programs of a device platform"
      "libzrapputil scans single-letter options, turns argument text into numbers,"
      "names every status code of the platform, prints, draws reproducible random"
      "numbers, and offers a text-keyed hash table and a delimiter tokenizer, behind"
      "a plain C interface. This package holds the shared library.")
  set(zrapputil_deb_standin libzros1 libs
      "stand-in OS services for libzrapputil"
      "libzrapputil takes its memory and basic text primitives from the device"
      "platform's OS-services library, libzros. This package holds a stand-in for it,"
      "on top of the C runtime, for systems other than the device.")
  set(zrapputil_deb_development libzrapputil-dev libdevel
      "utilities for the command-line test programs of a device platform (headers)"
      "The C header and the header-only C++17 layer of libzrapputil, its CMake"
      "package and pkg-config file, and an example program.")
  set(zrapputil_deb_tool zrstatus utils
      "names the status codes of a device platform"
      "zrstatus prints the name of each status code it is given, the code of a name,"
      "or every named code whose name contains a text.")
  # The libraries' packages tell dependent packages what to depend on (shlibs, and symbols files
  # listing every function of a header's export macro with the first version that had it, and
  # naming the -dev package whose headers declare them), and have the loader's cache renewed when
  # they are installed or removed (a trigger).
  set(zrapputil_deb ${PROJECT_BINARY_DIR}/debian)
  file(CONFIGURE OUTPUT ${zrapputil_deb}/triggers CONTENT "activate-noawait ldconfig\n")
  foreach(library IN ITEMS "runtime;zrapputil;${PROJECT_VERSION_MAJOR};include/zrapputil.h;ZRAU_API"
                           "standin;zros;1;src/os/zros.h;ZROS_API")
    list(POP_FRONT library component name soversion header macro)
    set(since ${zrapputil_${component}_abi_since})
    zrapputil_declared_exports(${PROJECT_SOURCE_DIR}/${header} ${macro} symbols)
    list(TRANSFORM symbols REPLACE ".+" " \\0@Base ${since}\n")
    string(JOIN "" symbols "lib${name}.so.${soversion} lib${name}${soversion} #MINVER#\n"
           "* Build-Depends-Package: libzrapputil-dev\n" ${symbols})
    file(CONFIGURE OUTPUT ${zrapputil_deb}/${component}/symbols CONTENT "${symbols}")
    file(CONFIGURE OUTPUT ${zrapputil_deb}/${component}/shlibs
         CONTENT "lib${name} ${soversion} lib${name}${soversion} (>= ${since})\n")
    string(TOUPPER ${component} upper)
    set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_EXTRA ${zrapputil_deb}/triggers
        ${zrapputil_deb}/${component}/shlibs ${zrapputil_deb}/${component}/symbols)
  endforeach()

  # Each Debian package brings its copyright file and its changelog in its own documentation
  # folder. They are installed only for a package (EXCLUDE_FROM_ALL), never by a plain install.
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE zrapputil_license)
  list(TRANSFORM zrapputil_license PREPEND " ")
  list(TRANSFORM zrapputil_license REPLACE "^ $" " .")
  list(JOIN zrapputil_license "\n" zrapputil_license)
  file(CONFIGURE OUTPUT ${zrapputil_deb}/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: libzrapputil

Files: *
Copyright: 2026 the libzrapputil authors
License: Expat
${zrapputil_license}
")
  string(TIMESTAMP zrapputil_deb_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  file(CONFIGURE OUTPUT ${zrapputil_deb}/changelog.Debian CONTENT
"zrapputil (${zrapputil_deb_version}) unstable; urgency=medium

  * Packaged from libzrapputil ${ZRAPPUTIL_VERSION_FULL}; its changes are in
    CHANGELOG.md of the sources.

 -- ${CPACK_PACKAGE_CONTACT}  ${zrapputil_deb_date}
")
  zrapputil_gzip(${zrapputil_deb}/changelog.Debian zrapputil_deb_changelog)

  foreach(component IN ITEMS runtime standin development tool)
    string(TOUPPER ${component} upper)
    list(POP_FRONT zrapputil_deb_${component} package section summary)
    list(JOIN zrapputil_deb_${component} "\n" body)
    set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
    set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION ${section})
    set(CPACK_COMPONENT_${upper}_DESCRIPTION "${summary}\n${body}")
    install(FILES ${zrapputil_deb}/copyright ${zrapputil_deb_changelog}
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
            COMPONENT ${component} EXCLUDE_FROM_ALL)
    # lintian's remaining warning, with the reason it does not apply.
    file(CONFIGURE OUTPUT ${zrapputil_deb}/overrides/${package} CONTENT [[
# Built outside Debian's archive: there is no bug for a first upload to close.
${package}: initial-upload-closes-no-bugs
]])
    install(FILES ${zrapputil_deb}/overrides/${package}
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
            COMPONENT ${component} EXCLUDE_FROM_ALL)
  endforeach()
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
