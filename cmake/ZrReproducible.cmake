# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The same sources give the same bytes from any folder, user, umask and time zone.

# Every time stamp (the Debian changelog, the manual pages, the packages' files) is
# SOURCE_DATE_EPOCH: the environment's, or else the time of the last commit, or, in sources without
# their history, the modification time of CHANGELOG.md, which a source archive keeps. It is put
# into the environment, where string(TIMESTAMP) reads it, and ZRAPPUTIL_SOURCE_DATE_EPOCH holds it
# for the steps that run later (cpack, the manual pages).
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ZRAPPUTIL_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  find_package(Git QUIET)
  set(zrapputil_commit_time "")
  if(GIT_EXECUTABLE)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} RESULT_VARIABLE status
                    OUTPUT_VARIABLE zrapputil_commit_time ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  if(zrapputil_commit_time MATCHES "^[0-9]+$")
    set(ZRAPPUTIL_SOURCE_DATE_EPOCH ${zrapputil_commit_time})
  else()
    file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CHANGELOG.md ZRAPPUTIL_SOURCE_DATE_EPOCH "%s" UTC)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${ZRAPPUTIL_SOURCE_DATE_EPOCH})
endif()

# No build path in the optimised builds' binaries, their debug information and __FILE__: the
# sources are "." and the build folder "build". GCC and clang try the last map given first, so the
# build folder, often inside the sources, comes last. Debug builds keep the real paths, for the
# debugger in the build tree; coverage needs them to find the sources.
if(CMAKE_C_COMPILER_ID MATCHES "GNU|Clang" AND NOT ZRAPPUTIL_COVERAGE)
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.;-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
endif()

# The build tree's search paths are relative to each binary ($ORIGIN/../zros), not absolute: the
# linker's build-id covers them, and installing removes them without changing the build-id.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# Installed folders are rwxr-xr-x whatever the umask (files have their modes from install()).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
