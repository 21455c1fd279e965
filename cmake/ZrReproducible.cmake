# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The same sources give the same bytes from any folder, user, umask and time zone.

# Every time stamp (the Debian changelog, the manual pages, the packages' files) is
# ZRAPPUTIL_SOURCE_DATE_EPOCH (ZrSourceDate.cmake), which is put into the environment, where
# string(TIMESTAMP) reads it while configuring; the steps that run later get it passed.
set(ENV{SOURCE_DATE_EPOCH} ${ZRAPPUTIL_SOURCE_DATE_EPOCH})

# No build path in the optimised builds' binaries, their debug information and __FILE__: the
# sources are "." and the build folder "build". GCC and clang try the last map given first, so the
# build folder, often inside the sources, comes last. Debug builds keep the real paths, for the
# debugger in the build tree; coverage needs them to find the sources. Windows builds map their
# paths as their PDBs want them (ZrCompileOptions.cmake).
if(CMAKE_C_COMPILER_ID MATCHES "GNU|Clang" AND NOT ZRAPPUTIL_COVERAGE AND NOT WIN32)
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.;-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
endif()

# The build tree's search paths are relative to each binary ($ORIGIN/../zros), not absolute: the
# linker's build-id covers them, and installing removes them without changing the build-id.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# Installed folders are rwxr-xr-x whatever the umask (files have their modes from install()).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
