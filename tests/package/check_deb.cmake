# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Makes the Debian packages of the build at hand, which must be configured for /usr, checks them
# with lintian where it is installed, unpacks them into a scratch root as dpkg would install them,
# checks the binaries' hardening with hardening-check where it is given, and builds and runs the
# outside C and C++ programs against that root.
#   cmake <the variables of common.cmake> -DDPKG_DEB=<dpkg-deb> -DLINTIAN=<lintian or empty>
#         [-DHARDENING_CHECK=<hardening-check> -DFORTIFIED=<1 if optimised with fortified calls>]
#         -P check_deb.cmake

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
run(${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR} ${cpack_config})
file(GLOB packages ${WORK_DIR}/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 7)
  message(FATAL_ERROR "cpack made ${count} packages, not 7 (4 and the symbols of 3): ${packages}")
endif()

# lintian's errors fail the test; its warnings are printed.
if(LINTIAN)
  expect_run(COMMAND ${LINTIAN} --fail-on error --tag-display-limit 0 ${packages})
  message(STATUS "lintian:\n${out}")
else()
  message(STATUS "lintian is not installed (Debian: lintian): the packages go unchecked by it")
endif()

set(root ${WORK_DIR}/root)
foreach(package IN LISTS packages)
  run(${DPKG_DEB} -x ${package} ${root})
endforeach()
set(libdir ${root}/usr/${LIBDIR})

# Every hardening that the build gives, but the control-flow protection, for which Debian 12's C
# start-up files carry no marks. The services have no array or address-taken local for a stack
# protector to guard and call no C runtime function that a fortified form could check (memchr,
# memcpy and strlen, with sizes unknown at compile time), so only their relocations are judged.
if(HARDENING_CHECK)
  set(options --nocfprotection)
  if(NOT FORTIFIED)
    list(APPEND options --nofortify)
  endif()
  run(${HARDENING_CHECK} ${options} ${libdir}/libzrapputil.so.${VERSION} ${root}/usr/bin/zrstatus)
  run(${HARDENING_CHECK} --nocfprotection --nostackprotector --nofortify ${libdir}/libzros.so.1)
endif()

# Nothing carries a search path.
expect_dynamic(${libdir} OFF ${libdir}/libzrapputil.so.${VERSION} ${root}/usr/bin/zrstatus)

# The system's loader would find the libraries in /usr; here the environment says where they are,
# and pkg-config's flags point into the scratch root.
set(ENV{LD_LIBRARY_PATH} ${libdir})
expect_output("0x0000000E Busy" ${root}/usr/bin/zrstatus 14)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${root})
check_consumers(${WORK_DIR}/consumer ${libdir} "")

message(STATUS "the Debian packages install, and outside programs build and run against them")
