# What `cmake --install` puts in place: the library with its OS services, the headers, zrstatus and
# its manual page, a CMake package `zrapputil` and a pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The library needs libzros at run time, and consumers never name it, so it is installed beside
# the library and found from there. ELF has no such rule of its own, so the library and the tool
# carry a search path relative to where they lie; Windows finds DLLs beside the program anyway.
if(UNIX AND NOT APPLE)
  set_target_properties(zrapputil PROPERTIES INSTALL_RPATH "$ORIGIN")
  if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set_target_properties(zrstatus PROPERTIES INSTALL_RPATH "${CMAKE_INSTALL_LIBDIR}")
  else()
    file(RELATIVE_PATH zrapputil_bin_to_lib /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
    set_target_properties(zrstatus PROPERTIES INSTALL_RPATH "$ORIGIN/${zrapputil_bin_to_lib}")
  endif()
endif()

install(TARGETS zrapputil zros zrstatus EXPORT zrapputilTargets FILE_SET HEADERS)
install(FILES ${PROJECT_BINARY_DIR}/tools/zrstatus.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The CMake package. zros is exported with the library so that a consumer's link can find it.
set(zrapputil_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/zrapputil)
install(EXPORT zrapputilTargets NAMESPACE zrapputil:: DESTINATION ${zrapputil_package_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/zrapputilConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/zrapputilConfig.cmake
                              INSTALL_DESTINATION ${zrapputil_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zrapputilConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zrapputilConfig.cmake
              ${PROJECT_BINARY_DIR}/zrapputilConfigVersion.cmake
        DESTINATION ${zrapputil_package_dir})

# The pkg-config file. A relative directory is written relative to ${prefix}, an absolute one as it
# is. The prefix itself is filled in while installing, so that the file names the prefix really
# installed to (cmake --install --prefix), not the one configured.
foreach(kind IN ITEMS LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(zrapputil_pc_${kind} "${CMAKE_INSTALL_${kind}}")
  elseif(kind STREQUAL "LIBDIR")
    set(zrapputil_pc_${kind} "\${exec_prefix}/${CMAKE_INSTALL_${kind}}")
  else()
    set(zrapputil_pc_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
install(CODE "
  set(zrapputil_pc_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(zrapputil_pc_LIBDIR [[${zrapputil_pc_LIBDIR}]])
  set(zrapputil_pc_INCLUDEDIR [[${zrapputil_pc_INCLUDEDIR}]])
  set(PROJECT_DESCRIPTION [[${PROJECT_DESCRIPTION}]])
  set(PROJECT_VERSION [[${PROJECT_VERSION}]])
  configure_file([[${CMAKE_CURRENT_LIST_DIR}/zrapputil.pc.in]] [[${PROJECT_BINARY_DIR}/zrapputil.pc]]
                 @ONLY)")
install(FILES ${PROJECT_BINARY_DIR}/zrapputil.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
