# Installs the project into temporary prefixes and uses it from outside, as a consumer would: an
# outside project found with find_package, and C and C++ programs compiled by hand with the flags
# pkg-config gives. Both for the build at hand (a relative libdir, installed with --prefix) and for
# a second, small build whose libdir is absolute and lies outside its prefix.
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DCONFIG=... -DWORK_DIR=... -DGENERATOR=...
#         -DMAKE_PROGRAM=... -DC_COMPILER=... -DCXX_COMPILER=... -DBUILD_TYPE=...
#         -DPKG_CONFIG=... -DLIBDIR=... -DBINDIR=... -DINCLUDEDIR=... -DMANDIR=...
#         -DVERSION=... [-DTOOLCHAIN_FILE=...] [-DC_FLAGS=...] [-DCXX_FLAGS=...] -P check_package.cmake

cmake_policy(VERSION 3.25)
set(consumer ${CMAKE_CURRENT_LIST_DIR}/consumer)
if(NOT PKG_CONFIG)
  message(FATAL_ERROR "pkg-config was not found when the suite was configured")
endif()

# Runs a command that must succeed; its standard output lands in out.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " shown)
    message(FATAL_ERROR "${shown}: ${status}\n${out}${err}")
  endif()
  string(STRIP "${out}" out)
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_output expected)
  run(${ARGN})
  if(NOT out STREQUAL expected)
    list(JOIN ARGN " " shown)
    message(FATAL_ERROR "${shown} printed '${out}', expected '${expected}'")
  endif()
endfunction()

# Outside builds target what the build at hand targets (a 32-bit build on a 64-bit host, say).
if(TOOLCHAIN_FILE)
  set(toolchain -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
endif()
separate_arguments(c_flags UNIX_COMMAND "${C_FLAGS}")
separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS}")

function(generate build source)
  run(${CMAKE_COMMAND} -S ${source} -B ${build} -G ${GENERATOR} -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} ${toolchain}
      -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
      -DCMAKE_BUILD_TYPE=${BUILD_TYPE} ${ARGN})
  run(${CMAKE_COMMAND} --build ${build} --config ${CONFIG} --parallel 4)
endfunction()

# Checks one installation whose package files lie under libdir.
function(check_installation prefix libdir)
  foreach(file
      ${BINDIR}/zrstatus ${INCLUDEDIR}/zrapputil.h ${INCLUDEDIR}/zrapputil.hpp
      ${MANDIR}/man1/zrstatus.1 ${libdir}/libzrapputil.so.${VERSION} ${libdir}/libzrapputil.so.1
      ${libdir}/libzrapputil.so ${libdir}/libzros.so ${libdir}/pkgconfig/zrapputil.pc
      ${libdir}/cmake/zrapputil/zrapputilConfig.cmake
      ${libdir}/cmake/zrapputil/zrapputilConfigVersion.cmake
      ${libdir}/cmake/zrapputil/zrapputilTargets.cmake)
    if(NOT IS_ABSOLUTE ${file})
      set(file ${prefix}/${file})
    endif()
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${file} was not installed")
    endif()
  endforeach()
  foreach(link libzrapputil.so libzrapputil.so.1)
    if(NOT IS_SYMLINK ${libdir}/${link})
      message(FATAL_ERROR "${libdir}/${link} is not a link")
    endif()
  endforeach()

  # The installed tool finds its libraries wherever the prefix is.
  expect_output("0x00080002 TestCommandLineError" ${prefix}/${BINDIR}/zrstatus 0x00080002)

  # The version file accepts the same major version only.
  foreach(asked 1.0 2.0 0.9)
    set(PACKAGE_FIND_VERSION ${asked})
    string(REPLACE "." ";" parts ${asked})
    list(GET parts 0 PACKAGE_FIND_VERSION_MAJOR)
    include(${libdir}/cmake/zrapputil/zrapputilConfigVersion.cmake)
    if(PACKAGE_VERSION_COMPATIBLE AND NOT asked STREQUAL "1.0")
      message(FATAL_ERROR "version ${VERSION} claims to serve a request for ${asked}")
    elseif(NOT PACKAGE_VERSION_COMPATIBLE AND asked STREQUAL "1.0")
      message(FATAL_ERROR "version ${VERSION} refuses a request for ${asked}")
    endif()
  endforeach()

  # find_package, from an outside project.
  set(build ${prefix}-consumer)
  generate(${build} ${consumer} -Dzrapputil_DIR=${libdir}/cmake/zrapputil)
  expect_output("C: TestCommandLineError" ${build}/consumer_c)
  expect_output("C++: Busy" ${build}/consumer_cpp)

  # pkg-config, by hand. The programs' own search path is the only one the test adds: the library
  # finds the OS services by itself.
  set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
  expect_output(${VERSION} ${PKG_CONFIG} --modversion zrapputil)
  expect_output(${libdir} ${PKG_CONFIG} --variable=libdir zrapputil)
  expect_output(${prefix}/${INCLUDEDIR} ${PKG_CONFIG} --variable=includedir zrapputil)
  run(${PKG_CONFIG} --cflags --libs zrapputil)
  separate_arguments(flags UNIX_COMMAND "${out}")
  set(warnings -Wall -Wextra -Werror -pedantic)
  run(${C_COMPILER} ${c_flags} -std=c99 ${warnings} ${consumer}/consumer.c ${flags} -Wl,-rpath,${libdir}
      -o ${build}/pc_consumer_c)
  run(${CXX_COMPILER} ${cxx_flags} -std=c++17 ${warnings} ${consumer}/consumer.cpp ${flags}
      -Wl,-rpath,${libdir} -o ${build}/pc_consumer_cpp)
  expect_output("C: TestCommandLineError" ${build}/pc_consumer_c)
  expect_output("C++: Busy" ${build}/pc_consumer_cpp)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})

# The build at hand, installed somewhere else than it was configured for.
set(prefix ${WORK_DIR}/relative)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --config ${CONFIG} --prefix ${prefix})
check_installation(${prefix} ${prefix}/${LIBDIR})

# An absolute libdir outside the prefix: everything must still point at the right places.
set(prefix ${WORK_DIR}/absolute)
set(libdir ${WORK_DIR}/absolute-libdir)
generate(${WORK_DIR}/absolute-build ${SOURCE_DIR} -DZRAPPUTIL_BUILD_TESTS=OFF
         -DCMAKE_INSTALL_PREFIX=${prefix} -DCMAKE_INSTALL_LIBDIR=${libdir})
run(${CMAKE_COMMAND} --install ${WORK_DIR}/absolute-build --config ${CONFIG})
check_installation(${prefix} ${libdir})

message(STATUS "installed, found and used with find_package and pkg-config, in C and C++")
