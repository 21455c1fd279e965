# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The build's switches as other projects and users meet them, each in a build of its own:
#   - BUILD_SHARED_LIBS=OFF installs static archives, into a prefix with a space, whose CMake
#     package and pkg-config file (--static) link outside programs that need no library at run
#     time; the archives export only the entry points. BUILD_TESTING=OFF builds no test there.
#   - Built with add_subdirectory, the library builds only itself and the stand-in, installs
#     nothing into the outer project's installation, and everything with ZRAPPUTIL_INSTALL=ON.
#   - Bad configurations stop with a message saying what to do: the source folder as the build
#     folder, GoogleTest missing; a missing packaging tool is named, and cpack refuses; a build
#     for /usr makes no .tar.gz.
#   cmake <the variables of common.cmake> -DNM=<nm> -DREADELF=<readelf> -P check_switches.cmake

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
file(REMOVE_RECURSE ${WORK_DIR})

# Configures source in build with the arguments after the folders, which must fail and print
# each of the texts in the list expected.
function(expect_refused source build expected)
  expect_run(COMMAND ${CMAKE_COMMAND} -S ${source} -B ${build} -G ${GENERATOR}
                     -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} ${ARGN} FAILS)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${out}${err}")
  foreach(part IN LISTS expected)
    string(FIND "${text}" "${part}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "configuring ${source} in ${build} did not say '${part}':\n${err}")
    endif()
  endforeach()
endfunction()

# The outside builds' libdir, which need not be the build at hand's (lib/<multiarch> for /usr).
function(find_libdir out prefix)
  file(GLOB_RECURSE found "${prefix}/*/zrapputil.pc")
  if(NOT found)
    message(FATAL_ERROR "no zrapputil.pc was installed into ${prefix}")
  endif()
  cmake_path(GET found PARENT_PATH found) # pkgconfig/
  cmake_path(GET found PARENT_PATH found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# ---- Static archives, and no tests ----
set(build ${WORK_DIR}/static-build)
set(prefix "${WORK_DIR}/static prefix")
generate(${build} ${SOURCE_DIR} -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF
         -DZRAPPUTIL_BUILD_DOCS=OFF "-DCMAKE_INSTALL_PREFIX=${prefix}")
run(${CMAKE_CTEST_COMMAND} --test-dir ${build} -N)
if(EXISTS ${build}/tests OR NOT out MATCHES "Total Tests: 0")
  message(FATAL_ERROR "BUILD_TESTING=OFF still built tests:\n${out}")
endif()
run(${CMAKE_COMMAND} --install ${build} ${config})
find_libdir(libdir "${prefix}")
file(GLOB shared "${libdir}/*.so*")
if(shared)
  message(FATAL_ERROR "a static build installed ${shared}")
endif()
foreach(role zrapputil zros)
  run(${CMAKE_COMMAND} "-DLIBRARY=${libdir}/lib${role}.a" -DROLE=${role} -DNM=${NM}
      -DOBJDUMP=${OBJDUMP} -DREADELF=${READELF}
      -P ${CMAKE_CURRENT_LIST_DIR}/../exports/check_exports.cmake)
endforeach()
set(consumers ${WORK_DIR}/static-consumers)
check_consumers(${consumers} "${libdir}" "" --static)
foreach(program "${prefix}/${BINDIR}/zrstatus" ${consumers}/consumer_c ${consumers}/consumer_cpp
        ${consumers}/pc_consumer_c ${consumers}/pc_consumer_cpp)
  run(${OBJDUMP} -p ${program})
  if(out MATCHES "NEEDED[ \t]+(libzrapputil|libzros)[^\n]*")
    message(FATAL_ERROR "${program} needs ${CMAKE_MATCH_0}")
  endif()
endforeach()
unset(ENV{PKG_CONFIG_PATH})

# ---- A part of an outside project ----
set(build ${WORK_DIR}/subproject)
generate(${build} ${consumer} -DZRAPPUTIL_SOURCE_DIR=${SOURCE_DIR} ${same_version})
expect_output("C: TestCommandLineError" ${build}/consumer_c)
expect_output("C++: Busy" ${build}/consumer_cpp)
foreach(folder tests tools examples docs fuzz)
  if(EXISTS ${build}/zrapputil/${folder})
    message(FATAL_ERROR "as a part of another project the library built its ${folder}")
  endif()
endforeach()
run(${CMAKE_COMMAND} --install ${build} ${config} --prefix ${WORK_DIR}/subproject-prefix)
file(GLOB_RECURSE installed RELATIVE ${WORK_DIR}/subproject-prefix ${WORK_DIR}/subproject-prefix/*)
list(SORT installed)
if(NOT installed STREQUAL "${BINDIR}/consumer_c;${BINDIR}/consumer_cpp")
  message(FATAL_ERROR "the outside project's installation holds ${installed}")
endif()
# Asked to, it installs the library and what building against it needs, but no tool.
run(${CMAKE_COMMAND} -DZRAPPUTIL_INSTALL=ON ${build})
run(${CMAKE_COMMAND} --build ${build} ${config})
run(${CMAKE_COMMAND} --install ${build} ${config} --prefix ${WORK_DIR}/subproject-installing)
find_libdir(libdir ${WORK_DIR}/subproject-installing)
expect_installed(${libdir}/libzrapputil.so.1 ${libdir}/libzros.so.1
                 ${libdir}/cmake/zrapputil/zrapputilConfig.cmake
                 ${WORK_DIR}/subproject-installing/${INCLUDEDIR}/zrapputil.h)
if(EXISTS ${WORK_DIR}/subproject-installing/${BINDIR}/zrstatus)
  message(FATAL_ERROR "zrstatus was installed, though not asked for")
endif()

# ---- Bad configurations ----
# The source folder as its own build folder: only the top file is needed to be refused.
set(in_source ${WORK_DIR}/in-source)
file(MAKE_DIRECTORY ${in_source})
file(COPY ${SOURCE_DIR}/CMakeLists.txt DESTINATION ${in_source})
expect_refused(${in_source} ${in_source} "does not build in its source folder;cmake -S . -B build")

# GoogleTest nowhere to be found, installed or as sources.
expect_refused(${SOURCE_DIR} ${WORK_DIR}/no-gtest
               "libgtest-dev;-DZRAPPUTIL_BUILD_TESTS=OFF;-DBUILD_TESTING=OFF"
               -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DZRAPPUTIL_GTEST_FROM_SOURCE=OFF
               -DZRAPPUTIL_BUILD_DOCS=OFF)
expect_refused(${SOURCE_DIR} ${WORK_DIR}/no-gtest-sources
               "googletest;ZRAPPUTIL_GTEST_SOURCE_DIR;-DZRAPPUTIL_BUILD_TESTS=OFF"
               -DZRAPPUTIL_GTEST_FROM_SOURCE=ON -DZRAPPUTIL_GTEST_SOURCE_DIR=${WORK_DIR}/nowhere
               -DZRAPPUTIL_BUILD_DOCS=OFF)

# The .tar.gz without strip and objcopy: named at configure time, refused by cpack before it
# builds or installs anything.
set(build ${WORK_DIR}/no-tools)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR}
    -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DZRAPPUTIL_BUILD_TESTS=OFF -DZRAPPUTIL_BUILD_DOCS=OFF
    -DCMAKE_STRIP=${WORK_DIR}/nowhere/strip -DCMAKE_OBJCOPY=${WORK_DIR}/nowhere/objcopy)
string(REGEX REPLACE "[ \t\r\n]+" " " text "${err}")
if(NOT text MATCHES "without strip \\(Debian: binutils\\), objcopy \\(Debian: binutils\\)")
  message(FATAL_ERROR "configuring for the .tar.gz without its tools said:\n${err}")
endif()
expect_run(COMMAND ${CPACK} --config ${build}/CPackConfig.cmake -B ${build}/packages FAILS)
if(NOT "${out}${err}" MATCHES "need strip" OR EXISTS ${build}/src/libzrapputil.so.${VERSION})
  message(FATAL_ERROR "cpack made packages without their tools:\n${out}${err}")
endif()

# A build for /usr, whose binaries carry no search path: cpack refuses to make a .tar.gz of it, and
# names the way to the Debian packages.
set(build ${WORK_DIR}/usr)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR}
    -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_INSTALL_PREFIX=/usr -DZRAPPUTIL_BUILD_TESTS=OFF
    -DZRAPPUTIL_BUILD_DOCS=OFF)
expect_run(COMMAND ${CPACK} --config ${build}/CPackConfig.cmake -B ${build}/packages FAILS)
if(NOT "${out}${err}" MATCHES "dpkg-buildpackage" OR EXISTS ${build}/src/libzrapputil.so.${VERSION})
  message(FATAL_ERROR "cpack made a .tar.gz of a build for /usr:\n${out}${err}")
endif()

message(STATUS "static archives, no tests, a part of another project and bad configurations: "
               "as expected")
