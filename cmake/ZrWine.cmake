# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Runs the build's Windows programs under Wine: CMAKE_CROSSCOMPILING_EMULATOR becomes a wrapper
# script that keeps Wine's prefix inside the build folder (wine/prefix) and runs without a display.
# The prefix is prepared once per build, by the target zrapputil_wine_prefix.
find_program(ZRAPPUTIL_WINE wine REQUIRED)
find_program(ZRAPPUTIL_WINESERVER wineserver REQUIRED)
set(ZRAPPUTIL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine/prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/wine-run.in ${CMAKE_BINARY_DIR}/wine/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine/wine-run)

add_custom_command(OUTPUT ${ZRAPPUTIL_WINE_PREFIX}/.ready
                   COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --init
                   COMMENT "Preparing the Wine prefix ${ZRAPPUTIL_WINE_PREFIX}")
add_custom_target(zrapputil_wine_prefix ALL DEPENDS ${ZRAPPUTIL_WINE_PREFIX}/.ready)
