# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Compresses the manual pages that Doxygen wrote into FOLDER, each into a .gz of its own beside it.
#   cmake -DGZIP=<gzip> -DFOLDER=<folder> -P compress.cmake
file(GLOB pages ${FOLDER}/*.3)
if(pages)
  execute_process(COMMAND ${GZIP} -9nf ${pages} COMMAND_ERROR_IS_FATAL ANY)
endif()
