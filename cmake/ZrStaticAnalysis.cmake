# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The analysers of the preset lint, which names them in CMAKE_<LANG>_CLANG_TIDY and
# CMAKE_<LANG>_CPPCHECK: CMake runs them beside the compiler on each source of the library's own
# code (src/, zros/, tools/, examples/; the preset builds no tests, benchmarks or fuzz targets),
# in parallel and again only for what changed, and any finding fails the build. clang-tidy takes
# its checks from .clang-tidy; a deliberate finding is suppressed where it is, with its reason.
foreach(language C CXX)
  foreach(analyser CLANG_TIDY CPPCHECK)
    set(command ${CMAKE_${language}_${analyser}})
    if(command)
      list(GET command 0 program)
      find_program(zrapputil_found_${analyser} ${program} NO_CACHE)
      if(NOT zrapputil_found_${analyser})
        string(TOLOWER ${analyser} package)
        string(REPLACE "_" "-" package ${package})
        message(FATAL_ERROR "CMAKE_${language}_${analyser} names ${program}, which was not found "
                            "(Debian: ${package})")
      endif()
    endif()
  endforeach()
endforeach()

# The C++ layer is header-only and no source of the library includes it: the analysers read it in
# a source of its own, compiled as a C++17 program that includes it, without exceptions.
if(CMAKE_CXX_CLANG_TIDY OR CMAKE_CXX_CPPCHECK)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/lint/zrapputil_hpp.cpp
       CONTENT "#include \"zrapputil.hpp\"\n")
  add_library(zrapputil_hpp_lint OBJECT ${PROJECT_BINARY_DIR}/lint/zrapputil_hpp.cpp)
  target_link_libraries(zrapputil_hpp_lint PRIVATE zrapputil)
  set_target_properties(zrapputil_hpp_lint PROPERTIES CXX_STANDARD 17 CXX_EXTENSIONS OFF)
  target_compile_options(zrapputil_hpp_lint PRIVATE -fno-exceptions -pedantic)
  zrapputil_warnings(zrapputil_hpp_lint)
endif()
