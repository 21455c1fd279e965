# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# LLVM 16: its clang and lld build the shipped Windows files and the other Linux architectures,
# and its tools (llvm-dlltool, clang-cl, lld-link, llvm-rc, llvm-mt, llvm-readobj, llvm-pdbutil)
# make and check the Windows files. The one place that names its version and folder (Debian:
# clang-16 lld-16 llvm-16 clang-tools-16); read by the toolchain files and by ZrWindows.cmake.
set(ZRAPPUTIL_LLVM_ROOT /usr/lib/llvm-16 CACHE PATH
    "LLVM 16, whose compilers and tools the clang cross builds and the Windows build use")
