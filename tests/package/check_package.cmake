# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Installs the project into temporary prefixes and uses it from outside, as a consumer would: an
# outside project found with find_package, and C and C++ programs compiled by hand with the flags
# pkg-config gives. Both for the build at hand (a relative libdir, installed with --prefix) and for
# a second, small build whose libdir is absolute and lies outside its prefix; and the build at
# hand's archive from cpack, unpacked. The library as a part of an outside project, and static,
# are check_switches.cmake's.
#   cmake <the variables of common.cmake> -DRUNPATH=<the library's install RPATH>
#         -DMANUAL=<whether the reference's manual pages are built> [-DMAN=<man>]
#         -P check_package.cmake
# RUNPATH is empty for a build whose libdir is a system directory, which carries no search path:
# its installation is then found through LD_LIBRARY_PATH, as the system's own would be.

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

# The reference of an installation: the HTML, opening on the overview, with the C++ layer; a manual
# page for every function that the installed header declares, whose NAME line is its own (what
# whatis and apropos show, as lexgrog reads it for mandb), with the include and the link line in
# its SYNOPSIS, ERRORS where it returns a ZrError, and a SEE ALSO; the status family's page with a
# row for every code of ZR_ERROR_MAP; and none of the pages with a warning of groff's.
function(check_reference prefix)
  set(html index.html classzrau_1_1Table.html group__zrapputil__hashtable.html)
  list(TRANSFORM html PREPEND ${prefix}/${DOCDIR}/html/)
  expect_installed(${html})
  file(READ ${prefix}/${DOCDIR}/html/index.html index)
  if(NOT index MATCHES "The families" OR NOT index MATCHES "zrau::Table")
    message(FATAL_ERROR "the HTML reference does not open on the overview")
  endif()

  file(READ ${prefix}/${INCLUDEDIR}/zrapputil.h header)
  string(REGEX MATCHALL "ZRAU_API[^;]*ZRAU_CALL ZrAu[A-Za-z0-9]+\\(" declarations "${header}")
  string(REGEX REPLACE "[^;]*ZRAU_CALL (ZrAu[A-Za-z0-9]+)\\(" "\\1" functions "${declarations}")
  string(REGEX MATCHALL "ZRAU_API ZrError ZRAU_CALL ZrAu[A-Za-z0-9]+\\(" failing "${header}")
  string(REGEX REPLACE "[^;]*ZRAU_CALL (ZrAu[A-Za-z0-9]+)\\(" "\\1" failing "${failing}")
  list(LENGTH functions count)
  if(count LESS 18)
    message(FATAL_ERROR "only ${count} functions found in the installed header: ${functions}")
  endif()
  foreach(name IN LISTS functions)
    file(GLOB page ${prefix}/${MANDIR}/man3/${name}.3 ${prefix}/${MANDIR}/man3/${name}.3.gz)
    if(NOT page)
      message(FATAL_ERROR "no manual page for ${name} was installed")
    endif()
  endforeach()
  if(NOT MAN)
    message(STATUS "man not found: the manual pages were not read")
    return()
  endif()

  set(ENV{MANPATH} ${prefix}/${MANDIR})
  set(ENV{MANWIDTH} 200) # no line of the synopses broken
  file(GLOB pages ${prefix}/${MANDIR}/man3/*)
  cmake_path(GET MAN PARENT_PATH man_folder)
  find_program(lexgrog lexgrog HINTS ${man_folder} NO_CACHE)
  foreach(page IN LISTS pages)
    expect_run(COMMAND ${MAN} --warnings -P cat -l ${page} ERR "")
    set(text "${out}")
    cmake_path(GET page STEM name) # ZrAuPrintf of ZrAuPrintf.3.gz
    set(${name}_text "${text}")
    if(NOT text MATCHES "SYNOPSIS\n +#include <zrapputil.h>\n" OR
       NOT text MATCHES "SEE ALSO\n.*zrstatus\\(1\\)")
      message(FATAL_ERROR "${page} lacks the include or a SEE ALSO:\n${text}")
    endif()
    if(name IN_LIST failing AND NOT text MATCHES "\nERRORS\n +ZrError_[A-Za-z]+\n")
      message(FATAL_ERROR "${page} lists no ERRORS, though ${name} returns a ZrError:\n${text}")
    endif()
    if(name MATCHES "^ZrAu" AND (NOT text MATCHES "-lzrapputil" OR
                                 NOT text MATCHES "pkg-config --cflags --libs zrapputil"))
      message(FATAL_ERROR "${page} lacks the link line:\n${text}")
    endif()
    if(lexgrog AND name MATCHES "^ZrAu")
      run(${lexgrog} ${page})
      if(NOT out MATCHES ": \"${name} - [a-z]" OR out MATCHES "libzrapputil:")
        message(FATAL_ERROR "whatis would give for ${name}: ${out}")
      endif()
    endif()
  endforeach()
  unset(ENV{MANPATH})
  unset(ENV{MANWIDTH})

  string(REGEX MATCHALL "X\\(([A-Za-z0-9]+), (0x[0-9A-F]+)\\)" codes "${header}")
  foreach(code IN LISTS codes)
    string(REGEX REPLACE "X\\(([A-Za-z0-9]+), (0x[0-9A-F]+)\\)" "\\2 +\\1" row "${code}")
    if(NOT zrapputil_status_text MATCHES "\n +${row}\n")
      message(FATAL_ERROR "zrapputil_status(3) has no row '${row}':\n${zrapputil_status_text}")
    endif()
  endforeach()
  list(LENGTH codes count)
  if(count LESS 228)
    message(FATAL_ERROR "only ${count} codes found in the installed header")
  endif()
endfunction()

# Checks one installation whose package files lie under libdir; with manual set, its reference's
# manual pages too.
function(check_installation prefix libdir manual)
  set(in_prefix ${BINDIR}/zrstatus ${INCLUDEDIR}/zrapputil.h ${INCLUDEDIR}/zrapputil.hpp
                ${DOCDIR}/examples/command_line.c ${DOCDIR}/LICENSE
                ${DOCDIR}/README.md)
  set(in_libdir libzrapputil.so.${VERSION} libzrapputil.so.1 libzrapputil.so libzros.so.1
                libzros.so pkgconfig/zrapputil.pc cmake/zrapputil/zrapputilConfig.cmake
                cmake/zrapputil/zrapputilConfigVersion.cmake cmake/zrapputil/zrapputilTargets.cmake
                cmake/zrapputil/zrapputilToolTargets.cmake)
  list(TRANSFORM in_prefix PREPEND ${prefix}/)
  list(TRANSFORM in_libdir PREPEND ${libdir}/)
  expect_installed(${in_prefix} ${in_libdir})
  file(GLOB manpage ${prefix}/${MANDIR}/man1/zrstatus.1 ${prefix}/${MANDIR}/man1/zrstatus.1.gz)
  if(NOT manpage)
    message(FATAL_ERROR "the manual page of zrstatus was not installed")
  endif()
  if(manual)
    check_reference(${prefix})
  endif()
  foreach(link libzrapputil.so libzrapputil.so.1 libzros.so)
    if(NOT IS_SYMLINK ${libdir}/${link})
      message(FATAL_ERROR "${libdir}/${link} is not a link")
    endif()
  endforeach()

  # The search path is there only where the build gave one.
  expect_dynamic(${libdir} "${RUNPATH}" ${libdir}/libzrapputil.so.${VERSION}
                 ${prefix}/${BINDIR}/zrstatus)
  if(NOT RUNPATH)
    set(ENV{LD_LIBRARY_PATH} ${libdir})
  endif()

  # The installed tool finds its libraries wherever the prefix is.
  expect_output("0x00080002 TestCommandLineError" ${prefix}/${BINDIR}/zrstatus 0x00080002)

  # The version file accepts the same major version only.
  foreach(asked 1.0 2.0 0.9)
    set(PACKAGE_FIND_VERSION ${asked})
    string(REGEX MATCH "^[0-9]+" PACKAGE_FIND_VERSION_MAJOR ${asked})
    include(${libdir}/cmake/zrapputil/zrapputilConfigVersion.cmake)
    if(PACKAGE_VERSION_COMPATIBLE AND NOT asked STREQUAL "1.0")
      message(FATAL_ERROR "version ${VERSION} claims to serve a request for ${asked}")
    elseif(NOT PACKAGE_VERSION_COMPATIBLE AND asked STREQUAL "1.0")
      message(FATAL_ERROR "version ${VERSION} refuses a request for ${asked}")
    endif()
  endforeach()

  # pkg-config names the installation's own folders, found from the file's place where the libdir
  # is relative; the library finds the OS services by itself.
  set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
  file(REAL_PATH ${libdir} expected_libdir)
  file(REAL_PATH ${prefix}/${INCLUDEDIR} expected_includedir)
  foreach(variable IN ITEMS libdir includedir)
    run(${PKG_CONFIG} --variable=${variable} zrapputil)
    file(REAL_PATH "${out}" found)
    if(NOT found STREQUAL "${expected_${variable}}")
      message(FATAL_ERROR "pkg-config's ${variable} is ${out}, not that of ${prefix}")
    endif()
  endforeach()
  check_consumers(${prefix}-consumer ${libdir} "${RUNPATH}")
  unset(ENV{LD_LIBRARY_PATH})
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})

# The build at hand, installed somewhere else than it was configured for.
set(prefix ${WORK_DIR}/relative)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} ${config} --prefix ${prefix})
check_installation(${prefix} ${prefix}/${LIBDIR} "${MANUAL}")

# Its archive, unpacked anywhere (here into a folder with a space in its name), holds a working
# tool, stripped binaries whose debug information is in the -dbgsym archive beside it, and the
# example builds against it with its CMake package and with pkg-config's flags, and runs. Debian
# packages have a test of their own.
if(RUNPATH)
  run(${CPACK} -G TGZ --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/archive
      ${cpack_config})
  file(GLOB archives ${WORK_DIR}/archive/*-Linux.tar.gz ${WORK_DIR}/archive/*-Linux-dbgsym.tar.gz)
  foreach(file IN LISTS archives)
    file(ARCHIVE_EXTRACT INPUT ${file} DESTINATION "${WORK_DIR}/odd place")
  endforeach()
  file(GLOB unpacked LIST_DIRECTORIES true "${WORK_DIR}/odd place/*")
  expect_output("0x0000000E Busy" ${unpacked}/${BINDIR}/zrstatus 14)
  foreach(binary ${BINDIR}/zrstatus ${LIBDIR}/libzrapputil.so.${VERSION} ${LIBDIR}/libzros.so.1)
    run(${OBJDUMP} -h ${unpacked}/${binary})
    if(out MATCHES "\\.debug_|\\.symtab")
      message(FATAL_ERROR "${binary} in the archive is not stripped")
    endif()
  endforeach()
  file(GLOB debug "${unpacked}/lib/debug/.build-id/*/*.debug")
  list(LENGTH debug count)
  if(NOT count EQUAL 3)
    message(FATAL_ERROR "the -dbgsym archive holds ${count} debug files, not 3: ${debug}")
  endif()

  set(example_args -v -c 3 -g 1.5 dev0 -o -2 dev1)
  set(example_output "device dev0\ndevice dev1\ncount 3, offset -2, gain 1.5, verbose")
  set(example ${unpacked}/${DOCDIR}/examples/command_line.c)
  set(build "${WORK_DIR}/odd example")
  generate(${build} ${consumer} -Dzrapputil_DIR=${unpacked}/${LIBDIR}/cmake/zrapputil
           -DZRAPPUTIL_EXAMPLE=${example})
  expect_output("${example_output}" ${build}/example ${example_args})
  set(ENV{PKG_CONFIG_PATH} ${unpacked}/${LIBDIR}/pkgconfig)
  run(${PKG_CONFIG} --cflags --libs zrapputil)
  separate_arguments(flags UNIX_COMMAND "${out}")
  run(${C_COMPILER} ${c_flags} ${example} ${flags} "-Wl,-rpath,${unpacked}/${LIBDIR}"
      -o ${build}/pc_example)
  expect_output("${example_output}" ${build}/pc_example ${example_args})
endif()

# An absolute libdir outside the prefix: everything must still point at the right places.
set(prefix ${WORK_DIR}/absolute)
set(libdir ${WORK_DIR}/absolute-libdir)
generate(${WORK_DIR}/absolute-build ${SOURCE_DIR} -DZRAPPUTIL_BUILD_TESTS=OFF
         -DZRAPPUTIL_BUILD_DOCS=OFF -DCMAKE_INSTALL_PREFIX=${prefix}
         -DCMAKE_INSTALL_LIBDIR=${libdir} -DCMAKE_INSTALL_DOCDIR=${DOCDIR})
run(${CMAKE_COMMAND} --install ${WORK_DIR}/absolute-build ${config})
set(RUNPATH ${libdir})
check_installation(${prefix} ${libdir} OFF)

message(STATUS "installed, found and used with find_package and pkg-config, in C and C++")
