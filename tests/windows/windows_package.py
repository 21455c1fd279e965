# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""What the drivers of the Windows package share: the ZIPs' names, the package's folder in an
unpacked tree, and the flags with which docs/windows.md builds a MinGW program on the package's
runtime."""

from pathlib import Path

import harness

PLATFORMS = {"i686": "win32", "x86_64": "win64"}


def zip_stem(given, arch=None):
    """The ZIPs' names before the runtime, for the build's architecture or arch: the GCC build's
    are named apart from the shipped ones, which clang builds."""
    toolchain = "-gcc" if given.c_compiler_id == "GNU" else ""
    platform = PLATFORMS[arch] if arch else given.windows_tag
    return f"libzrapputil-{given.version_full}-{platform}{toolchain}"


def package_prefix(unpacked):
    """The package's folder, wherever in the unpacked tree it lies, however the ZIP names it."""
    configs = sorted(Path(unpacked).rglob("zrapputilConfig.cmake"))
    if len(configs) != 1:
        raise harness.Failure(f"expected one zrapputilConfig.cmake in {unpacked}, found: "
                              f"{', '.join(map(str, configs))}")
    return configs[0].parents[3]


def route_flags(given, prefix, compiler):
    """The flags for C and C++ of a MinGW program on the package's runtime, built by compiler
    ("GNU" or "Clang") against the package in prefix: on msvcrt.dll none, on the universal runtime
    GCC's specs file or clang's configuration file of each language, which the package carries."""
    if given.windows_runtime == "msvcrt":
        return "", ""
    if compiler == "GNU":
        files = [prefix / "lib/mingw-ucrt.specs"] * 2
    else:
        files = [prefix / "lib/mingw-ucrt-c.cfg", prefix / "lib/mingw-ucrt-cxx.cfg"]
    for file in files:
        if not file.is_file():
            raise harness.Failure(f"the package for the universal runtime lacks {file}")
    option = "-specs=" if compiler == "GNU" else "--config="
    return tuple(f"{option}{file}" for file in files)
