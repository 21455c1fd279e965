# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# The export lists have one source each: the declarations of a public header. Every function that
# a header declares with its export macro (ZRAU_API in zrapputil.h, ZROS_API in zros.h) is an
# export, and nothing else is: the build writes the ELF version script and the Windows .def from
# the list, and hands it to the export test through build.json.

# The names that header declares with the export macro, in the order of the header. With a
# calling-convention macro given as well, every such declaration must name it before the function.
function(zrapputil_declared_exports header macro out)
  file(READ ${header} text)
  # A declaration begins a line with the macro; its #define does not.
  string(REGEX MATCHALL "\n${macro} [^(;]*[ *][A-Za-z_][A-Za-z0-9_]*\\(" declarations "${text}")
  set(names "")
  foreach(declaration IN LISTS declarations)
    # The function's name, and the word before it.
    string(REGEX MATCH "([A-Za-z_][A-Za-z0-9_]*)[ *\n]+([A-Za-z_][A-Za-z0-9_]*)\\($" name
           "${declaration}")
    if(ARGC GREATER 3 AND NOT CMAKE_MATCH_1 STREQUAL "${ARGV3}")
      message(FATAL_ERROR "${header}: ${CMAKE_MATCH_2} is declared without ${ARGV3}")
    endif()
    list(APPEND names ${CMAKE_MATCH_2})
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "${header} declares nothing with ${macro}")
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()
