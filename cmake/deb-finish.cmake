# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Run by cpack after it has made the Debian packages (CPACK_POST_BUILD_SCRIPTS), with the
# variables of zrapputil-cpack.cmake. CPack 3.25 cannot write a Multi-Arch field, and its own
# debug symbols packages list build paths in their md5sums and lack the copyright, so each package
# is remade here with dpkg-deb:
# - its binaries are stripped, their debug information going to a NAME-dbgsym package under
#   /usr/lib/debug/.build-id/, as Debian's own packages keep theirs;
# - the libraries' packages (ZRAPPUTIL_DEB_MULTIARCH) and their symbols are "Multi-Arch: same";
# - modes are rw-r--r-- and rwxr-xr-x, owners root, times SOURCE_DATE_EPOCH, whoever builds.
# The symbols packages are written beside the others, in the output folder, with their checksums.
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/split-debug.cmake)

# Writes the package in folder as file, after fixing its modes, md5sums and installed size.
function(zrapputil_deb_build folder file)
  execute_process(COMMAND chmod -R u+rwX,go+rX,go-w ${folder} COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/*)
  list(FILTER entries EXCLUDE REGEX "^DEBIAN(/|$)")
  list(SORT entries)
  set(md5sums "")
  set(kib 0)
  foreach(entry IN LISTS entries)
    if(IS_SYMLINK ${folder}/${entry} OR IS_DIRECTORY ${folder}/${entry})
      math(EXPR kib "${kib} + 1")
    else()
      file(MD5 ${folder}/${entry} sum)
      string(APPEND md5sums "${sum}  ${entry}\n")
      file(SIZE ${folder}/${entry} size)
      math(EXPR kib "${kib} + (${size} + 1023) / 1024")
    endif()
  endforeach()
  file(WRITE ${folder}/DEBIAN/md5sums "${md5sums}")
  file(READ ${folder}/DEBIAN/control control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+" "" control "${control}")
  string(STRIP "${control}" control)
  string(APPEND control "\nInstalled-Size: ${kib}\n")
  file(WRITE ${folder}/DEBIAN/control "${control}")
  file(CHMOD ${folder}/DEBIAN/md5sums ${folder}/DEBIAN/control
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND ${ZRAPPUTIL_DPKG_DEB} --root-owner-group -Zxz --build ${folder} ${file}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endfunction()

foreach(package_file IN LISTS CPACK_PACKAGE_FILES)
  set(folder ${package_file}.d)
  file(REMOVE_RECURSE ${folder} ${folder}-dbgsym)
  execute_process(COMMAND ${ZRAPPUTIL_DPKG_DEB} -R ${package_file} ${folder} COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${folder}/DEBIAN/control control)
  foreach(field IN ITEMS Package Version Architecture Maintainer)
    string(REGEX MATCH "(^|\n)${field}: ([^\n]+)" _ "${control}")
    string(TOLOWER ${field} field)
    set(${field} "${CMAKE_MATCH_2}")
  endforeach()
  set(multiarch "")
  if(package IN_LIST ZRAPPUTIL_DEB_MULTIARCH)
    set(multiarch "Multi-Arch: same\n")
    string(REPLACE "Architecture: ${architecture}\n" "Architecture: ${architecture}\n${multiarch}"
           control "${control}")
    file(WRITE ${folder}/DEBIAN/control "${control}")
  endif()

  # CPack's maintainer scripts only call ldconfig, which the packages' trigger does already.
  file(REMOVE ${folder}/DEBIAN/postinst ${folder}/DEBIAN/postrm)

  # The binaries stripped, their debug information for the NAME-dbgsym package.
  set(build_ids "")
  file(GLOB_RECURSE files LIST_DIRECTORIES false ${folder}/usr/*)
  list(SORT files)
  foreach(file IN LISTS files)
    zrapputil_split_debug(${file} ${folder}-dbgsym/usr/lib/debug id)
    list(APPEND build_ids ${id})
  endforeach()
  zrapputil_deb_build(${folder} ${package_file})

  if(build_ids)
    set(dbgsym ${folder}-dbgsym)
    list(JOIN build_ids " " build_ids)
    file(WRITE ${dbgsym}/DEBIAN/control
"Package: ${package}-dbgsym
Version: ${version}
Architecture: ${architecture}
${multiarch}Maintainer: ${maintainer}
Depends: ${package} (= ${version})
Section: debug
Priority: optional
Description: debug symbols for ${package}
Auto-Built-Package: debug-symbols
Build-Ids: ${build_ids}
")
    # The documentation is the package's own, which the symbols depend on exactly.
    file(MAKE_DIRECTORY ${dbgsym}/usr/share/doc)
    file(CREATE_LINK ${package} ${dbgsym}/usr/share/doc/${package}-dbgsym SYMBOLIC)
    cmake_path(GET package_file FILENAME name)
    string(REPLACE "${package}_" "${package}-dbgsym_" name ${name})
    zrapputil_deb_build(${dbgsym} ${CPACK_PACKAGE_DIRECTORY}/${name})
    file(SHA256 ${CPACK_PACKAGE_DIRECTORY}/${name} sum)
    file(WRITE ${CPACK_PACKAGE_DIRECTORY}/${name}.sha256 "${sum}  ${name}\n")
    message(STATUS "- package: ${CPACK_PACKAGE_DIRECTORY}/${name} generated.")
  endif()
  file(REMOVE_RECURSE ${folder} ${folder}-dbgsym)
endforeach()
