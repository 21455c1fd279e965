# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# What `cmake --install` puts in place: the library with its OS services, the headers, zrstatus and
# its manual page, the Windows layout, a CMake package `zrapputil` and a pkg-config file
# (ZrPkgConfig.cmake).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# As a part of another project, nothing is installed unless ZRAPPUTIL_INSTALL asks for it.
if(NOT ZRAPPUTIL_INSTALL)
  return()
endif()

# The library and the tool find libzros, installed beside the library, by a search path relative to
# where they lie, so that an installation can be moved; in a system folder, which the loader
# searches anyway, they carry none, as distributions require (Windows looks beside the program).
if(UNIX AND NOT APPLE AND zrapputil_library_type STREQUAL "SHARED")
  set(zrapputil_system_libdirs ${CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES}
                               ${CMAKE_C_IMPLICIT_LINK_DIRECTORIES})
  if(NOT CMAKE_INSTALL_FULL_LIBDIR IN_LIST zrapputil_system_libdirs)
    set_target_properties(zrapputil PROPERTIES INSTALL_RPATH "$ORIGIN")
    if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
      set(zrapputil_tool_rpath "${CMAKE_INSTALL_LIBDIR}")
    else()
      file(RELATIVE_PATH zrapputil_bin_to_lib /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
      set(zrapputil_tool_rpath "$ORIGIN/${zrapputil_bin_to_lib}")
    endif()
    if(TARGET zrstatus)
      set_target_properties(zrstatus PROPERTIES INSTALL_RPATH "${zrapputil_tool_rpath}")
    endif()
  endif()
endif()

# Components, as distributions split a library: runtime, standin (the stand-in OS services, which
# the platform brings on the device), development and tool.
install(TARGETS zrapputil EXPORT zrapputilTargets
        LIBRARY COMPONENT runtime NAMELINK_COMPONENT development
        RUNTIME COMPONENT runtime
        ARCHIVE COMPONENT development
        FILE_SET HEADERS COMPONENT development)
if(WIN32 AND zrapputil_library_type STREQUAL "SHARED")
  # Of the stand-in only its DLL, which programs never link but need at run time: the package gives
  # it a target that zrapputil::zrapputil carries for the run time only (zrapputilConfig.cmake).
  install(FILES $<TARGET_FILE:zros> DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT standin)
  set(ZRAPPUTIL_PACKAGE_ZROS_DLL zros.dll)
else()
  # A static library leaves the OS services to the program's link, on Windows as well.
  install(TARGETS zros EXPORT zrapputilTargets
          LIBRARY COMPONENT standin NAMELINK_COMPONENT development
          RUNTIME COMPONENT standin
          ARCHIVE COMPONENT development)
endif()
if(TARGET zrstatus)
  install(TARGETS zrstatus EXPORT zrapputilToolTargets RUNTIME COMPONENT tool)
endif()

# The archives' name (tools/package.py). On Linux the packer strips the binaries and splits off
# their debug information with binutils: a missing tool is named now, and the packer refuses.
set(ZRAPPUTIL_PACKAGE_NAME ${PROJECT_NAME}-${ZRAPPUTIL_VERSION_FULL}-${CMAKE_SYSTEM_NAME})
set(zrapputil_missing_tools "")
foreach(tool IN ITEMS strip objcopy readelf)
  string(TOUPPER ${tool} variable)
  if(NOT WIN32 AND NOT EXISTS "${CMAKE_${variable}}")
    list(APPEND zrapputil_missing_tools "${tool} (Debian: binutils)")
  endif()
endforeach()
if(zrapputil_missing_tools)
  list(JOIN zrapputil_missing_tools ", " zrapputil_missing_tools)
  message(WARNING "tools/package.py cannot make this build's archives without "
                  "${zrapputil_missing_tools}: install them and configure again.")
endif()
if(WIN32)
  # The GCC build's ZIPs, whose modules lack Control Flow Guard and PDBs, are named apart.
  set(ZRAPPUTIL_PACKAGE_ZIP_STEM
      lib${PROJECT_NAME}-${ZRAPPUTIL_VERSION_FULL}-${zrapputil_windows_tag})
  if(CMAKE_C_COMPILER_ID STREQUAL "GNU")
    string(APPEND ZRAPPUTIL_PACKAGE_ZIP_STEM -gcc)
  endif()
  set(ZRAPPUTIL_PACKAGE_NAME ${ZRAPPUTIL_PACKAGE_ZIP_STEM}-${ZRAPPUTIL_WINDOWS_RUNTIME})
  # As Windows users lay out an installation: beside MinGW's import library the .def and, on the
  # universal runtime only, the one for Microsoft's linkers, whose programs use that runtime (/MD);
  # README.txt (its template marks the lines of one runtime, or of a build with PDBs) and the
  # licence at the top, with Windows line ends, and the manual page as text.
  get_target_property(zrapputil_implib zrapputil ZRAPPUTIL_MSVC_IMPLIB)
  if(NOT zrapputil_implib OR NOT ZRAPPUTIL_WINDOWS_RUNTIME STREQUAL "ucrt")
    set(zrapputil_implib "")
  endif()
  install(FILES $<TARGET_PROPERTY:zrapputil,ZRAPPUTIL_DEF_FILE> ${zrapputil_implib}
          DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  file(READ ${CMAKE_CURRENT_LIST_DIR}/windows/README.txt.in zrapputil_text)
  string(REGEX REPLACE "^(#[^\n]*\n)+" "\n" zrapputil_text "${zrapputil_text}")
  foreach(kind IN ITEMS ucrt msvcrt pdbs)
    if(kind STREQUAL ZRAPPUTIL_WINDOWS_RUNTIME OR (kind STREQUAL "pdbs" AND ZRAPPUTIL_WINDOWS_PDBS))
      string(REPLACE "\n${kind}: " "\n" zrapputil_text "${zrapputil_text}")
    else()
      string(REGEX REPLACE "\n${kind}: [^\n]*" "" zrapputil_text "${zrapputil_text}")
    endif()
  endforeach()
  string(SUBSTRING "${zrapputil_text}" 1 -1 zrapputil_text)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/README.txt CONTENT "${zrapputil_text}" @ONLY
       NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt @ONLY
                 NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .
          COMPONENT runtime)
  if(ZRAPPUTIL_WINDOWS_PDBS)
    foreach(target IN ITEMS zrapputil zros zrstatus)
      install(FILES $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.pdb
              DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT symbols)
    endforeach()
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/docs/windows.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
          COMPONENT development)
  if(ZRAPPUTIL_GROFF)
    install(FILES ${PROJECT_BINARY_DIR}/tools/zrstatus.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}
            COMPONENT tool)
  endif()
elseif(TARGET zrstatus)
  # Compressed where gzip is at hand, as man and the distributions expect, without name or time.
  find_program(ZRAPPUTIL_GZIP gzip)
  set(zrapputil_manpage ${PROJECT_BINARY_DIR}/tools/zrstatus.1)
  if(ZRAPPUTIL_GZIP)
    add_custom_command(OUTPUT ${zrapputil_manpage}.gz DEPENDS ${zrapputil_manpage}
                       COMMAND ${ZRAPPUTIL_GZIP} -9nkf ${zrapputil_manpage} VERBATIM)
    add_custom_target(zrapputil_manpage ALL DEPENDS ${zrapputil_manpage}.gz)
    string(APPEND zrapputil_manpage .gz)
  endif()
  install(FILES ${zrapputil_manpage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/examples/command_line.c
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples COMPONENT development)
if(NOT WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)
endif()

# The CMake package. zros is exported with the library so that a consumer's link can find it (ELF
# needs a library's own dependencies at link time too); the tool has an export file of its own, in
# its own component, which the package loads where present.
set(zrapputil_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/zrapputil)
install(EXPORT zrapputilTargets NAMESPACE zrapputil:: DESTINATION ${zrapputil_package_dir}
        COMPONENT development)
if(TARGET zrstatus)
  install(EXPORT zrapputilToolTargets NAMESPACE zrapputil:: DESTINATION ${zrapputil_package_dir}
          COMPONENT tool)
endif()
if(WIN32)
  # The package records the architecture and the C runtime it is built for, and refuses a consumer
  # of another one (zrapputilWindows.cmake), naming the specs file and clang's configuration files
  # that switch MinGW-w64's GCC and clang to the universal runtime, which go with it.
  set(ZRAPPUTIL_PACKAGE_RUNTIME ${ZRAPPUTIL_WINDOWS_RUNTIME})
  set(ZRAPPUTIL_PACKAGE_ARCH ${ZRAPPUTIL_WINDOWS_ARCH})
  set(ZRAPPUTIL_PACKAGE_PLATFORM ${zrapputil_windows_tag})
  if(zrapputil_library_type STREQUAL "STATIC")
    set(ZRAPPUTIL_PACKAGE_STATIC ON)
  endif()
  set(ZRAPPUTIL_PACKAGE_UCRT_SPECS "")
  if(zrapputil_specs_file)
    set(ZRAPPUTIL_PACKAGE_UCRT_SPECS ${CMAKE_INSTALL_LIBDIR}/mingw-ucrt.specs)
    install(FILES ${zrapputil_specs_file} DESTINATION ${CMAKE_INSTALL_LIBDIR}
            RENAME mingw-ucrt.specs COMPONENT development)
  endif()
  set(ZRAPPUTIL_PACKAGE_UCRT_CLANG_CONFIGS "")
  if(zrapputil_clang_config_c)
    set(ZRAPPUTIL_PACKAGE_UCRT_CLANG_CONFIGS ${CMAKE_INSTALL_LIBDIR}/mingw-ucrt-c.cfg
                                             ${CMAKE_INSTALL_LIBDIR}/mingw-ucrt-cxx.cfg)
    install(FILES ${zrapputil_clang_config_c} ${zrapputil_clang_config_cxx}
            DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  endif()
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/zrapputilWindows.cmake
          DESTINATION ${zrapputil_package_dir} COMPONENT development)
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/zrapputilConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/zrapputilConfig.cmake
                              INSTALL_DESTINATION ${zrapputil_package_dir}
                              PATH_VARS CMAKE_INSTALL_BINDIR CMAKE_INSTALL_LIBDIR
                                        CMAKE_INSTALL_INCLUDEDIR)
# The version file refuses a consumer whose pointers are of another width with a bare "64bit" in
# CMake's list of packages not taken; on Windows the package's own check says which architectures
# and which ZIP instead (zrapputilWindows.cmake), so the version file leaves the architecture to it.
set(zrapputil_version_arch "")
if(WIN32)
  set(zrapputil_version_arch ARCH_INDEPENDENT)
endif()
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zrapputilConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion ${zrapputil_version_arch})
install(FILES ${PROJECT_BINARY_DIR}/zrapputilConfig.cmake
              ${PROJECT_BINARY_DIR}/zrapputilConfigVersion.cmake
        DESTINATION ${zrapputil_package_dir} COMPONENT development)

include(ZrPkgConfig) # the pkg-config file
