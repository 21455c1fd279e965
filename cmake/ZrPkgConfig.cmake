# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The installed pkg-config file, zrapputil.pc (not on Windows, whose programs take the CMake
# package). Relative folders are written relative to ${prefix}, which with a relative libdir is
# found from the file's own place (${pcfiledir}), so that an installation works wherever it is
# unpacked; installed into /usr (the Debian packages), it is /usr, as pkg-config's sysroot expects;
# otherwise the prefix installed to, filled in while installing. A space is written escaped, which
# pkg-config escapes again in the flags it prints, for a shell. A static library's users link the
# OS services too (--static) and compile without the DLL's import declarations.
if(WIN32)
  return()
endif()
foreach(kind IN ITEMS LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    string(REPLACE " " "\\ " zrapputil_pc_${kind} "${CMAKE_INSTALL_${kind}}")
  elseif(kind STREQUAL "LIBDIR")
    set(zrapputil_pc_${kind} "\${exec_prefix}/${CMAKE_INSTALL_${kind}}")
  else()
    set(zrapputil_pc_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
if(zrapputil_library_type STREQUAL "STATIC")
  set(zrapputil_pc_CFLAGS " -DZRAPPUTIL_STATIC")
endif()
set(zrapputil_pc_relative_prefix "")
if(NOT IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  # Up from the file's folder, <libdir>/pkgconfig, to the prefix.
  set(zrapputil_pc_up /)
  cmake_path(RELATIVE_PATH zrapputil_pc_up BASE_DIRECTORY /${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  set(zrapputil_pc_relative_prefix "\${pcfiledir}/${zrapputil_pc_up}")
endif()
# Everything but the prefix is known now; the prefix is filled in while installing.
set(zrapputil_pc_PREFIX @zrapputil_pc_PREFIX@)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zrapputil.pc.in ${PROJECT_BINARY_DIR}/zrapputil.pc.in @ONLY)
install(CODE "
  set(zrapputil_pc_PREFIX [[${zrapputil_pc_relative_prefix}]])
  if(NOT zrapputil_pc_PREFIX OR CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    string(REPLACE \" \" [[\\ ]] zrapputil_pc_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  endif()
  configure_file([[${PROJECT_BINARY_DIR}/zrapputil.pc.in]]
                 [[${PROJECT_BINARY_DIR}/zrapputil.pc]] @ONLY)" COMPONENT development)
install(FILES ${PROJECT_BINARY_DIR}/zrapputil.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)
