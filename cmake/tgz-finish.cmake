# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Run by cpack after it has made the .tar.gz (CPACK_POST_BUILD_SCRIPTS), with the variables of
# zrapputil-cpack.cmake. The binaries' debug information goes into an archive of its own beside
# it, NAME-dbgsym.tar.gz, under lib/debug/.build-id/ of the same top folder (a debugger finds it
# with debug-file-directory set to that lib/debug), and the binaries are stripped. CPack's archive
# records each member's owner as the packing user's and lists a folder's members in the order the
# file system returns them, so both archives are packed by GNU tar: members sorted by name, owned
# by root, rw-r--r-- or rwxr-xr-x, dated SOURCE_DATE_EPOCH, compressed without a name or time.
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/split-debug.cmake)

function(zrapputil_tgz_pack folder archive)
  file(GLOB top RELATIVE ${folder} ${folder}/*)
  execute_process(COMMAND ${ZRAPPUTIL_TAR} --sort=name --owner=0 --group=0 --numeric-owner
                          --mode=u+rwX,go+rX,go-w --mtime=@$ENV{SOURCE_DATE_EPOCH} --format=gnu
                          -C ${folder} -cf - ${top}
                  COMMAND ${ZRAPPUTIL_GZIP} -9n
                  OUTPUT_FILE ${archive} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  set(folder ${archive}.d)
  set(symbols ${archive}.dbgsym)
  file(REMOVE_RECURSE ${folder} ${symbols})
  file(ARCHIVE_EXTRACT INPUT ${archive} DESTINATION ${folder})
  file(GLOB_RECURSE files LIST_DIRECTORIES false ${folder}/*)
  list(SORT files)
  foreach(file IN LISTS files)
    # Each binary's debug information under lib/debug of its own top folder.
    file(RELATIVE_PATH relative ${folder} ${file})
    string(REGEX MATCH "^[^/]+" top "${relative}")
    zrapputil_split_debug(${file} ${symbols}/${top}/lib/debug id)
  endforeach()
  zrapputil_tgz_pack(${folder} ${archive})
  if(EXISTS ${symbols})
    cmake_path(GET archive FILENAME name)
    string(REGEX REPLACE "\\.tar\\.gz$" "-dbgsym.tar.gz" name ${name})
    zrapputil_tgz_pack(${symbols} ${CPACK_PACKAGE_DIRECTORY}/${name})
    file(SHA256 ${CPACK_PACKAGE_DIRECTORY}/${name} sum)
    file(WRITE ${CPACK_PACKAGE_DIRECTORY}/${name}.sha256 "${sum}  ${name}\n")
    message(STATUS "- package: ${CPACK_PACKAGE_DIRECTORY}/${name} generated.")
  endif()
  file(REMOVE_RECURSE ${folder} ${symbols})
endforeach()
