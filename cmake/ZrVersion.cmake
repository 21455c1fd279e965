# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The version, as the sources write it: the public header's ZRAPPUTIL_VERSION_MAJOR, _MINOR and
# _PATCH, and the stage below: empty in a release's own commit, "~dev" from the next commit on,
# when the header moves to the next version (dpkg and pkg-config sort 1.2.0~dev before 1.2.0).
set(zrapputil_version_stage "~dev")

# Read before project(), which takes the numbers, and as a script (`cmake -P ZrVersion.cmake`),
# which prints the whole version for the release script. The whole version,
# ZRAPPUTIL_VERSION_FULL, is the first of: ZRAPPUTIL_VERSION, given on the command line (a Debian
# build passes its changelog's), which must begin with the sources' version; the file VERSION,
# which the release script writes into its source archive; between releases, in a clone of this
# project's own repository, the sources' version with the last commit's date (UTC), the number of
# commits up to it and the commit, 1.2.0~dev.20270102.1234.gbf45dfbc3ba7, which sort in the order
# of history; the sources' version. None depends on the time, the folder or the work tree.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH zrapputil_source_dir)
file(READ ${zrapputil_source_dir}/include/zrapputil.h zrapputil_header)
set(zrapputil_version "")
foreach(part IN ITEMS MAJOR MINOR PATCH)
  if(NOT zrapputil_header MATCHES "\n#define ZRAPPUTIL_VERSION_${part} ([0-9]+)\n")
    message(FATAL_ERROR "include/zrapputil.h does not define ZRAPPUTIL_VERSION_${part}")
  endif()
  list(APPEND zrapputil_version ${CMAKE_MATCH_1})
endforeach()
list(JOIN zrapputil_version . zrapputil_version)
set(zrapputil_version_source ${zrapputil_version}${zrapputil_version_stage})

# Fails unless version names these sources: their version, alone or followed by more that is not
# a digit (1.2.0~dev.…, 1.2.0+ds).
function(zrapputil_check_version version origin)
  string(REPLACE "." "\\." pattern "${zrapputil_version_source}")
  if(NOT version MATCHES "^${pattern}([^0-9].*)?$")
    message(FATAL_ERROR "${origin} gives the version '${version}', which is not one of these "
                        "sources: they are ${zrapputil_version_source}")
  endif()
endfunction()

# The one place that asks git, and only in this project's own clone: a work tree whose top is this
# folder (the sources may lie, unpacked, inside someone else's repository). The last commit gives
# a snapshot's version and the time of the build's outputs (ZrReproducible.cmake).
set(zrapputil_commit_time "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel --is-shallow-repository
                          --symbolic-full-name HEAD --git-path HEAD --git-path packed-refs
                          --git-common-dir
                  WORKING_DIRECTORY ${zrapputil_source_dir} RESULT_VARIABLE zrapputil_git_status
                  OUTPUT_VARIABLE zrapputil_git ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE "\n" ";" zrapputil_git "${zrapputil_git}")
  list(LENGTH zrapputil_git zrapputil_git_lines)
  if(zrapputil_git_status EQUAL 0 AND zrapputil_git_lines EQUAL 6)
    list(GET zrapputil_git 0 zrapputil_git_top)
    file(REAL_PATH "${zrapputil_git_top}" zrapputil_git_top)
    file(REAL_PATH "${zrapputil_source_dir}" zrapputil_source_real)
  endif()
endif()
if(DEFINED zrapputil_git_top AND zrapputil_git_top STREQUAL zrapputil_source_real)
  list(GET zrapputil_git 1 zrapputil_shallow)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${GIT_EXECUTABLE} log -1
                          --format=%ct.%cd.%H --date=format-local:%Y%m%d
                  WORKING_DIRECTORY ${zrapputil_source_dir} OUTPUT_VARIABLE zrapputil_commit
                  ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
                  WORKING_DIRECTORY ${zrapputil_source_dir} OUTPUT_VARIABLE zrapputil_count
                  ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if("${zrapputil_commit}.${zrapputil_count}" MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9a-f]+)\\.([0-9]+)$")
    set(zrapputil_commit_time ${CMAKE_MATCH_1})
    # A fixed length: git's own abbreviation grows with the number of objects in a clone.
    string(SUBSTRING ${CMAKE_MATCH_3} 0 12 zrapputil_commit_short)
    set(zrapputil_snapshot .${CMAKE_MATCH_2}.${CMAKE_MATCH_4}.g${zrapputil_commit_short})
  endif()
  # A commit reconfigures the build, so that the version follows HEAD: the files of HEAD and of
  # the branch it is on (none when detached), and the packed references.
  list(GET zrapputil_git 2 zrapputil_branch)
  list(SUBLIST zrapputil_git 3 3 zrapputil_ref_files)
  list(POP_BACK zrapputil_ref_files zrapputil_common_dir)
  list(APPEND zrapputil_ref_files ${zrapputil_common_dir}/${zrapputil_branch})
  foreach(file IN LISTS zrapputil_ref_files)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${zrapputil_source_dir})
    if(EXISTS ${file} AND NOT CMAKE_SCRIPT_MODE_FILE)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    endif()
  endforeach()
endif()

if(DEFINED ZRAPPUTIL_VERSION AND NOT ZRAPPUTIL_VERSION STREQUAL "")
  zrapputil_check_version("${ZRAPPUTIL_VERSION}" ZRAPPUTIL_VERSION)
  set(ZRAPPUTIL_VERSION_FULL "${ZRAPPUTIL_VERSION}")
elseif(EXISTS ${zrapputil_source_dir}/VERSION)
  file(STRINGS ${zrapputil_source_dir}/VERSION ZRAPPUTIL_VERSION_FULL LIMIT_COUNT 1)
  zrapputil_check_version("${ZRAPPUTIL_VERSION_FULL}" "${zrapputil_source_dir}/VERSION")
else()
  set(ZRAPPUTIL_VERSION_FULL ${zrapputil_version_source})
  # The count of a shallow clone is that of the commits it holds, which would sort wrongly.
  if(zrapputil_version_stage AND zrapputil_shallow STREQUAL "true")
    message(WARNING "This is a shallow clone, whose number of commits is not the history's: "
                    "the build calls itself ${ZRAPPUTIL_VERSION_FULL}, without its commit.")
  elseif(zrapputil_version_stage)
    string(APPEND ZRAPPUTIL_VERSION_FULL "${zrapputil_snapshot}")
  endif()
endif()
if(CMAKE_SCRIPT_MODE_FILE)
  # The script's only output, for the release script.
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${ZRAPPUTIL_VERSION_FULL}")
endif()
