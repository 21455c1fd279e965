# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The export check (check_exports.py) for the scripts of tests/package/ and tests/windows/ that
# still run it in script mode; it goes once they run the driver themselves.
#   cmake -DLIBRARY=<file> -DNM=<nm> -DOBJDUMP=<objdump> [-DREADELF=<readelf>]
#         [-DROLE=zrapputil|zros] [-DSANITIZE=<sanitizers>] [-DRUNTIME=ucrt|msvcrt]
#         -P check_exports.cmake

cmake_policy(VERSION 3.25)
set(root ${CMAKE_CURRENT_LIST_DIR}/../..)
include(${root}/cmake/ZrExports.cmake)
zrapputil_declared_exports(${root}/include/zrapputil.h ZRAU_API exports ZRAU_CALL)
zrapputil_declared_exports(${root}/src/os/zros.h ZROS_API services)
set(options "")
if(ROLE)
  list(APPEND options --role ${ROLE})
endif()
if(SANITIZE)
  list(APPEND options --sanitized)
endif()
if(RUNTIME)
  list(APPEND options --runtime ${RUNTIME})
endif()
find_program(python NAMES python3 REQUIRED)
set(ENV{PYTHONPATH} ${root}/tests)
execute_process(COMMAND ${python} -B ${CMAKE_CURRENT_LIST_DIR}/check_exports.py ${LIBRARY}
                        ${options} --nm ${NM} --objdump ${OBJDUMP} --readelf=${READELF}
                        --exports ${exports} --services ${services}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${LIBRARY}: the export check failed")
endif()
