# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Run by cpack after it has made the .tar.gz (CPACK_POST_BUILD_SCRIPTS), with the variables of
# zrapputil-cpack.cmake. CPack's archive records each member's owner as the packing user's and
# lists a folder's members in the order the file system returns them, so the archive is packed
# again by GNU tar: members sorted by name, owned by root, rw-r--r-- or rwxr-xr-x, dated
# SOURCE_DATE_EPOCH, compressed without a name or time of its own.
cmake_policy(VERSION 3.25)

foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  set(folder ${archive}.d)
  file(REMOVE_RECURSE ${folder})
  file(ARCHIVE_EXTRACT INPUT ${archive} DESTINATION ${folder})
  file(GLOB top RELATIVE ${folder} ${folder}/*)
  execute_process(COMMAND ${ZRAPPUTIL_TAR} --sort=name --owner=0 --group=0 --numeric-owner
                          --mode=u+rwX,go+rX,go-w --mtime=@$ENV{SOURCE_DATE_EPOCH} --format=gnu
                          -C ${folder} -cf - ${top}
                  COMMAND ${ZRAPPUTIL_GZIP} -9n
                  OUTPUT_FILE ${archive} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${folder})
endforeach()
