# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The target `static-analysis`: clang-tidy, with the checks of .clang-tidy, and cppcheck over the
# library's own code (src/, zros/, tools/, examples/ and the headers in include/), never over the
# tests, benchmarks or fuzz targets. Any finding fails the target; a deliberate one is suppressed
# where it is, with its reason. The sources are read as this build compiles them, from its compile
# database; nothing needs to be built first. The preset lint is the build made for it: clang, whose
# flags clang-tidy reads as they are, and no tests.
find_program(ZRAPPUTIL_CLANG_TIDY NAMES clang-tidy clang-tidy-14)
find_program(ZRAPPUTIL_CPPCHECK cppcheck)
set(zrapputil_database ${PROJECT_BINARY_DIR}/compile_commands.json)

# Where the analysis cannot run, the target says why and fails.
if(NOT ZRAPPUTIL_CLANG_TIDY OR NOT ZRAPPUTIL_CPPCHECK)
  set(zrapputil_cannot "static-analysis needs clang-tidy and cppcheck (Debian: clang-tidy cppcheck)")
elseif(NOT CMAKE_EXPORT_COMPILE_COMMANDS)
  set(zrapputil_cannot "static-analysis reads the compile database: use the preset lint, or configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON")
endif()
if(zrapputil_cannot)
  add_custom_target(static-analysis
    COMMAND ${CMAKE_COMMAND} -E echo "${zrapputil_cannot}"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
  return()
endif()

# Every header of the project, which each source may include: a change to one analyses again.
file(GLOB_RECURSE zrapputil_headers CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/include/*.h ${PROJECT_SOURCE_DIR}/include/*.hpp
     ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/zros/*.h)
set(zrapputil_analysis ${PROJECT_BINARY_DIR}/static-analysis)

# clang-tidy, one command per source so that the build runs them in parallel and again only for
# what changed. Each marks its success with a stamp file. Without carets the compiler does not count
# aloud the diagnostics that clang-tidy leaves out (those in system headers); clang-tidy's own still
# show the source.
foreach(target IN ITEMS zrapputil zros zros_text zrstatus example_command_line)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  list(FILTER sources INCLUDE REGEX "\\.(c|cpp)$")
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
    cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE name)
    list(APPEND zrapputil_sources ${source})
    set(stamp ${zrapputil_analysis}/${name}.tidy)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${ZRAPPUTIL_CLANG_TIDY} --quiet --extra-arg=-fno-caret-diagnostics
              -p ${PROJECT_BINARY_DIR} ${source}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${source} ${zrapputil_headers} ${PROJECT_SOURCE_DIR}/.clang-tidy ${zrapputil_database}
      COMMENT "clang-tidy ${name}"
      VERBATIM)
    list(APPEND zrapputil_stamps ${stamp})
  endforeach()
endforeach()

# The C++ layer is header-only and no source of the library includes it: it is analysed on its
# own, as a C++17 program that includes it would compile it.
set(zrapputil_layer ${PROJECT_SOURCE_DIR}/include/zrapputil.hpp)
add_custom_command(OUTPUT ${zrapputil_analysis}/include/zrapputil.hpp.tidy
  COMMAND ${ZRAPPUTIL_CLANG_TIDY} --quiet ${zrapputil_layer} -- -xc++ -std=c++17
          -I${PROJECT_SOURCE_DIR}/include -fno-exceptions -Wall -Wextra -pedantic -Werror
          -fno-caret-diagnostics
  COMMAND ${CMAKE_COMMAND} -E touch ${zrapputil_analysis}/include/zrapputil.hpp.tidy
  DEPENDS ${zrapputil_headers} ${PROJECT_SOURCE_DIR}/.clang-tidy
  COMMENT "clang-tidy include/zrapputil.hpp"
  VERBATIM)
list(APPEND zrapputil_stamps ${zrapputil_analysis}/include/zrapputil.hpp.tidy)

# cppcheck, over the whole program at once, with every check, unusedFunction included; then the C++
# layer, whose functions no program here calls. The system headers are not given to it, which
# cppcheck advises: it knows the C and C++ libraries from its own descriptions of them.
set(zrapputil_cppcheck_options --enable=all --inline-suppr --error-exitcode=1 --quiet
    --template=gcc --suppress=missingIncludeSystem)
set(zrapputil_filters src zros tools examples)
list(TRANSFORM zrapputil_filters REPLACE ".+" "--file-filter=${PROJECT_SOURCE_DIR}/\\0/*")
add_custom_command(OUTPUT ${zrapputil_analysis}/cppcheck
  COMMAND ${ZRAPPUTIL_CPPCHECK} --project=${zrapputil_database} ${zrapputil_filters}
          ${zrapputil_cppcheck_options}
  COMMAND ${ZRAPPUTIL_CPPCHECK} --language=c++ --std=c++17 -I${PROJECT_SOURCE_DIR}/include
          ${zrapputil_cppcheck_options} --suppress=unusedFunction ${zrapputil_layer}
  COMMAND ${CMAKE_COMMAND} -E touch ${zrapputil_analysis}/cppcheck
  DEPENDS ${zrapputil_sources} ${zrapputil_headers} ${zrapputil_database}
  COMMENT "cppcheck"
  VERBATIM)
list(APPEND zrapputil_stamps ${zrapputil_analysis}/cppcheck)

add_custom_target(static-analysis DEPENDS ${zrapputil_stamps})
