# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The libraries' Debian packages for amd64, from the build at hand, and for i386, from a second,
# small build of the same sources with the linux32 toolchain, install side by side into a scratch
# dpkg root, as Multi-Arch: same promises; their shared files (the documentation) must be the same
# bytes, or dpkg refuses the second. Skipped where nothing can build for i386.
#   cmake <the variables of common.cmake> -DDPKG=<dpkg> -DEPOCH=<SOURCE_DATE_EPOCH>
#         -DVERSION_FULL=<the build's version, with its marker> -P check_deb_multiarch.cmake

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
# The second build takes the time and the version of the build at hand, which was configured
# from the same sources, perhaps at an earlier commit: Multi-Arch: same packages must have the
# same version.
set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
string(REPLACE "${VERSION}" "" marker "${VERSION_FULL}")
file(REMOVE_RECURSE ${WORK_DIR})

set(i386 ${WORK_DIR}/i386-build)
capture(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${i386} -G ${GENERATOR}
        -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
        -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/linux-i686.cmake
        -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
        -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_INSTALL_PREFIX=/usr
        -DZRAPPUTIL_BUILD_TESTS=OFF -DZRAPPUTIL_BUILD_DOCS=OFF -DZRAPPUTIL_VERSION_MARKER=${marker})
if(NOT status EQUAL 0)
  message(STATUS "skipped: the sources do not configure for i386 (Debian: g++-multilib):\n${err}")
  return()
endif()
run(${CMAKE_COMMAND} --build ${i386} ${config} --parallel 4)
run(${CPACK} -G DEB --config ${i386}/CPackConfig.cmake -B ${WORK_DIR}/i386 ${cpack_config})
run(${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/amd64 ${cpack_config})
file(GLOB packages ${WORK_DIR}/i386/libz*_i386.deb ${WORK_DIR}/amd64/libz*_amd64.deb)
list(FILTER packages EXCLUDE REGEX "-dev_")
list(LENGTH packages count)
if(NOT count EQUAL 8)
  message(FATAL_ERROR "expected 8 library packages, with their symbols, for both: ${packages}")
endif()

# The i386 library depends on the C library of that architecture's multiarch layout, which
# dpkg-shlibdeps names only where it is installed; else it names libc6-i386, the amd64 system's
# 32-bit copy, which no i386 system has.
foreach(package IN LISTS packages)
  run(${DPKG_DEB} -f ${package} Depends)
  if(out MATCHES "libc6-i386")
    message(FATAL_ERROR "${package} depends on libc6-i386: install libc6:i386 (after dpkg "
                        "--add-architecture i386) for dpkg-shlibdeps to name libc6")
  endif()
endforeach()

# A dpkg database of its own: nothing else installed, so the C library is not there to depend on.
set(root ${WORK_DIR}/root)
file(MAKE_DIRECTORY ${root}/var/lib/dpkg/info ${root}/var/lib/dpkg/updates)
file(TOUCH ${root}/var/lib/dpkg/status)
set(dpkg ${DPKG} --root=${root} --force-not-root --force-depends --force-bad-path)
run(${dpkg} --add-architecture i386)
run(${dpkg} --install ${packages})
run(${DPKG} --root=${root} --list)
foreach(package libzrapputil1:amd64 libzrapputil1:i386 libzros1:amd64 libzros1:i386)
  if(NOT out MATCHES "\nii  ${package} ")
    message(FATAL_ERROR "${package} is not installed:\n${out}")
  endif()
endforeach()
expect_installed(${root}/usr/lib/x86_64-linux-gnu/libzrapputil.so.1
                 ${root}/usr/lib/i386-linux-gnu/libzrapputil.so.1
                 ${root}/usr/lib/x86_64-linux-gnu/libzros.so.1
                 ${root}/usr/lib/i386-linux-gnu/libzros.so.1)
message(STATUS "the amd64 and i386 library packages install side by side")
