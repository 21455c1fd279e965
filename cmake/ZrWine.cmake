# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Runs the build's Windows programs under Wine: CMAKE_CROSSCOMPILING_EMULATOR becomes a wrapper
# script that keeps Wine's prefix inside the build folder (wine/prefix) and runs without a display.
# The prefix is prepared once per build, by the target zrapputil_wine_prefix.
# The prefix is of the build's architecture (WINEARCH, ZrWindows.cmake's zrapputil_windows_tag):
# 64-bit programs need a 64-bit prefix and Wine's 64-bit loader, which Debian's wine64 package
# installs outside the PATH; 32-bit ones need Wine's 32-bit half (wine32:i386).
if(zrapputil_windows_tag STREQUAL "win64")
  find_program(ZRAPPUTIL_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(ZRAPPUTIL_WINE wine64 REQUIRED)
else()
  find_program(ZRAPPUTIL_WINE wine REQUIRED)
endif()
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
