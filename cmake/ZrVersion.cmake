# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The version a build calls itself: the header's version alone when the sources are the release's
# own (git's HEAD is the tag vX.Y.Z), and otherwise the header's version with a development marker,
# +git.<the first 12 hex digits of the commit>, so that nobody mistakes a snapshot for the release.
# zrstatus --version and the packages show it. The marker depends only on the commit, never on the
# time, the folder or the state of the working tree, so that one commit gives the same bytes
# everywhere. Sources made by `git archive` carry the commit in cmake/commit.txt (see
# .gitattributes); sources without either get the marker +unknown. ZRAPPUTIL_VERSION_MARKER, given
# on the command line, replaces the marker (empty for none).
#
# Sets ZRAPPUTIL_VERSION_FULL.

if(DEFINED ZRAPPUTIL_VERSION_MARKER)
  set(zrapputil_marker "${ZRAPPUTIL_VERSION_MARKER}")
else()
  set(zrapputil_tag v${PROJECT_VERSION})
  set(zrapputil_marker "+unknown")
  set(zrapputil_git_status 1)
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --verify -q HEAD
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} RESULT_VARIABLE zrapputil_git_status
                    OUTPUT_VARIABLE zrapputil_commit ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  # Only a work tree whose top is this project's own folder: the sources may lie, unpacked, inside
  # someone else's repository.
  if(zrapputil_git_status EQUAL 0)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE zrapputil_git_top
                    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(REAL_PATH "${zrapputil_git_top}" zrapputil_git_top)
    file(REAL_PATH "${PROJECT_SOURCE_DIR}" zrapputil_source_real)
    if(NOT zrapputil_git_top STREQUAL zrapputil_source_real)
      set(zrapputil_git_status 1)
    endif()
  endif()
  if(zrapputil_git_status EQUAL 0)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --verify -q
                            "refs/tags/${zrapputil_tag}^{commit}"
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE zrapputil_tagged
                    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    # A commit, or a tag moved, reconfigures the build, so that the marker follows HEAD: the files
    # of HEAD, of the branch it is on (none when detached) and of the tag.
    execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE zrapputil_branch
                    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    foreach(ref HEAD packed-refs refs/tags/${zrapputil_tag} ${zrapputil_branch})
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path ${ref}
                      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE zrapputil_ref_file
                      OUTPUT_STRIP_TRAILING_WHITESPACE)
      cmake_path(ABSOLUTE_PATH zrapputil_ref_file BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
      if(EXISTS ${zrapputil_ref_file})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zrapputil_ref_file})
      endif()
    endforeach()
  else()
    # git archive writes the commit and the names pointing at it into commit.txt.
    file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/commit.txt zrapputil_archived REGEX "^[^#]")
    list(GET zrapputil_archived 0 zrapputil_commit)
    if(zrapputil_commit MATCHES "^[0-9a-f]+$")
      set(zrapputil_git_status 0)
      # The names follow the commit, after the list's semicolon.
      if(zrapputil_archived MATCHES "(;|, )tag: ${zrapputil_tag}(,|;|$)")
        set(zrapputil_tagged ${zrapputil_commit})
      endif()
    endif()
  endif()
  if(zrapputil_git_status EQUAL 0)
    if(zrapputil_tagged STREQUAL zrapputil_commit)
      set(zrapputil_marker "")
    else()
      # A fixed length: git's own abbreviation grows with the number of objects in a clone.
      string(SUBSTRING ${zrapputil_commit} 0 12 zrapputil_short)
      set(zrapputil_marker "+git.${zrapputil_short}")
    endif()
  endif()
endif()
set(ZRAPPUTIL_VERSION_FULL ${PROJECT_VERSION}${zrapputil_marker})
message(STATUS "libzrapputil ${ZRAPPUTIL_VERSION_FULL}")
