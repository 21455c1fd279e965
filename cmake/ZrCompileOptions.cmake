# Options shared by the project's own targets.

# Warnings for any target of the project.
function(zr_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${ZRAPPUTIL_WARNINGS_AS_ERRORS}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra
                           $<$<BOOL:${ZRAPPUTIL_WARNINGS_AS_ERRORS}>:-Werror>)
  endif()
endfunction()

# A runtime library written in C++ that must need no C++ runtime: no exceptions, no RTTI, no
# guarded statics, linked by the C driver so that libstdc++ is never a dependency.
function(zr_runtime_library target)
  zr_warnings(${target})
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics>)
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,--as-needed -Wl,-Bsymbolic)
  endif()
endfunction()

# A Windows program finds its DLLs beside it: copy the project's libraries there after each link,
# so that the program runs straight from the build tree, natively or under an emulator.
function(zr_runtime_dlls_beside target)
  if(WIN32)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_RUNTIME_DLLS:${target}>
              $<TARGET_FILE_DIR:${target}>
      COMMAND_EXPAND_LISTS)
  endif()
endfunction()
