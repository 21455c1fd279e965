# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# A coverage build (ZRAPPUTIL_COVERAGE, GCC): every target is compiled for gcov, and the target
# `coverage` reports the line and branch coverage of the library's sources with gcovr, from
# whatever ran before it (as a rule the whole test suite). A report for finding untested paths,
# not a gate: it never fails for a low figure.
if(ZRAPPUTIL_COVERAGE)
  find_program(ZRAPPUTIL_GCOVR gcovr REQUIRED)
  # Atomic counters: the suite's threads would otherwise race on them and leave counts that gcov
  # cannot read.
  add_compile_options(--coverage -fprofile-update=atomic)
  add_link_options(--coverage)
  set(zrapputil_report ${PROJECT_BINARY_DIR}/coverage)
  add_custom_target(coverage
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zrapputil_report}
    COMMAND ${ZRAPPUTIL_GCOVR} --root ${PROJECT_SOURCE_DIR} --filter ${PROJECT_SOURCE_DIR}/src/
            --exclude-unreachable-branches --print-summary --branches --txt ${zrapputil_report}/branches.txt
            --html-details ${zrapputil_report}/index.html ${PROJECT_BINARY_DIR}
    COMMAND ${CMAKE_COMMAND} -E cat ${zrapputil_report}/branches.txt
    COMMENT "Coverage of the library's sources: ${zrapputil_report}/index.html"
    VERBATIM)
endif()
