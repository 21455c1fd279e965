# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The same sources give the same bytes from any folder, user, umask and time zone.

# The time that the outputs carry wherever a format wants one (archive members, manual pages, a PE
# header rewritten by GNU strip): SOURCE_DATE_EPOCH, by default the last commit's time, or in a
# tree that is no clone the top CMakeLists.txt's, which an unpacked source archive keeps.
set(ZRAPPUTIL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(ZRAPPUTIL_SOURCE_DATE_EPOCH STREQUAL "")
  set(ZRAPPUTIL_SOURCE_DATE_EPOCH "${zrapputil_commit_time}") # ZrVersion.cmake's
endif()
if(ZRAPPUTIL_SOURCE_DATE_EPOCH STREQUAL "")
  file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt ZRAPPUTIL_SOURCE_DATE_EPOCH "%s" UTC)
endif()

# In the environment, string(TIMESTAMP) reads it while configuring; later steps get it passed.
set(ENV{SOURCE_DATE_EPOCH} ${ZRAPPUTIL_SOURCE_DATE_EPOCH})

# No build path in the optimised builds' binaries, their debug information and __FILE__: the
# sources are "." and the build folder "build". GCC and clang try the last map given first, so the
# build folder, often inside the sources, comes last. Debug builds keep the real paths, for the
# debugger in the build tree; coverage needs them to find the sources. Windows builds map their
# paths as their PDBs want them (ZrWindows.cmake).
if(CMAKE_C_COMPILER_ID MATCHES "GNU|Clang" AND NOT ZRAPPUTIL_COVERAGE AND NOT WIN32)
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.;-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
endif()

# The build tree's search paths are relative to each binary ($ORIGIN/../zros), not absolute: the
# linker's build-id covers them, and installing removes them without changing the build-id.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# Installed folders are rwxr-xr-x whatever the umask (files have their modes from install()).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
