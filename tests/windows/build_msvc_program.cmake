# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Builds msvc_program.c the Microsoft way: clang-cl for i686-pc-windows-msvc, lld-link with its
# default flags (SafeSEH among them), against the import library zrapputil.lib. KERNEL32's and the
# universal runtime's import libraries come from this folder's .def files, so that no Windows SDK
# is needed; /nodefaultlib keeps the linker from looking for the SDK's.
#   cmake -DCLANG_CL=... -DLLD_LINK=... -DLLVM_DLLTOOL=... -DINCLUDE_DIR=<zrapputil.h's folder>
#         -DIMPORT_LIBRARY=<zrapputil.lib> -DPROGRAM=<the .exe to make> -P build_msvc_program.cmake

cmake_policy(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../commands.cmake)

cmake_path(GET PROGRAM STEM name)
cmake_path(REPLACE_EXTENSION PROGRAM .dir OUTPUT_VARIABLE work)
file(MAKE_DIRECTORY ${work})
# KERNEL32's functions are stdcall: -k takes the argument bytes off the names it imports.
run(${LLVM_DLLTOOL} -m i386 -k -d ${CMAKE_CURRENT_LIST_DIR}/kernel32.def -l ${work}/kernel32.lib)
run(${LLVM_DLLTOOL} -m i386 -d ${CMAKE_CURRENT_LIST_DIR}/ucrt.def -l ${work}/ucrt.lib)
# "--" before the source: clang-cl would read a path that starts with / as an option. /GS- since
# the security cookie's code lives in the runtime's start-up library.
run(${CLANG_CL} --target=i686-pc-windows-msvc /nologo /X /O2 /W4 /WX /GS- -I${INCLUDE_DIR} /c
    /Fo${work}/${name}.obj -- ${CMAKE_CURRENT_LIST_DIR}/${name}.c)
run(${LLD_LINK} /nologo /subsystem:console /entry:start /nodefaultlib /out:${PROGRAM}
    ${work}/${name}.obj ${IMPORT_LIBRARY} ${work}/ucrt.lib ${work}/kernel32.lib)
