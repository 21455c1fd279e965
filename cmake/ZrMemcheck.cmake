# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The target `memcheck` runs this build's whole test suite under valgrind's memcheck, through
# ctest's memory-check mode: any error or leak valgrind reports fails its test, and with it the
# target. CTEST_PARALLEL_LEVEL sets how many tests run at once. Not in a cross build, whose
# programs run under an emulator (qemu, Wine), which is all that valgrind would see.
find_program(ZRAPPUTIL_VALGRIND valgrind)
if(ZRAPPUTIL_VALGRIND AND NOT CMAKE_CROSSCOMPILING)
  add_custom_target(memcheck
    COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${PROJECT_BINARY_DIR} -T memcheck --output-on-failure
            --overwrite MemoryCheckCommand=${ZRAPPUTIL_VALGRIND}
            --overwrite "MemoryCheckCommandOptions=--leak-check=full --track-origins=yes \
--errors-for-leak-kinds=definite,indirect,possible --error-exitcode=1"
    COMMENT "The test suite under valgrind"
    VERBATIM USES_TERMINAL)
endif()
