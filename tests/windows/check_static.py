# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""The static Windows library as a MinGW user takes it: a build of the sources with
BUILD_SHARED_LIBS=OFF for the same C runtime, installed; its archives export nothing from the
programs they become a part of; an outside MinGW project finds it with find_package, and its
programs, which need no DLL of the project, print in program order and work, as the installed
zrstatus.exe does.

    ZRAPPUTIL_BUILD_FACTS=BUILD/build.json check_static.py --work-dir DIR
"""

import re
import shutil
from pathlib import Path

import harness


def main():
    arguments = harness.parser(__doc__.splitlines()[0])
    arguments.add_argument("--work-dir", required=True, type=Path)
    given = arguments.parse_args()
    cmake, source, work = given.cmake, given.source_dir, given.work_dir
    shutil.rmtree(work, ignore_errors=True)
    generator = ["-G", given.generator, f"-DCMAKE_MAKE_PROGRAM={given.make_program}",
                 *given.gcc_configure, "-DCMAKE_BUILD_TYPE=Release"]
    prefix = work / "prefix"

    harness.run([cmake, "-S", source, "-B", work / "build", *generator, "-DBUILD_SHARED_LIBS=OFF",
                 "-DZRAPPUTIL_BUILD_TESTS=OFF", "-DZRAPPUTIL_BUILD_DOCS=OFF",
                 f"-DZRAPPUTIL_WINDOWS_RUNTIME={given.windows_runtime}"])
    harness.run([cmake, "--build", work / "build", "--parallel", "4"])
    harness.run([cmake, "--install", work / "build", "--prefix", prefix])
    dlls = sorted((prefix / "bin").glob("*.dll"))
    if dlls:
        raise harness.Failure(f"a static build installed {', '.join(map(str, dlls))}")
    for role in ("zrapputil", "zros"):
        harness.run_driver("exports/check_exports.py", prefix / f"lib/lib{role}.a", "--role", role)

    # The outside project on the same C runtime: Debian's MinGW-w64 GCC needs the package's specs
    # file for the universal one.
    flags = []
    specs = prefix / "lib/mingw-ucrt.specs"
    if specs.exists():
        flags = [f"-DCMAKE_C_FLAGS=-specs={specs}", f"-DCMAKE_CXX_FLAGS=-specs={specs}"]
    project = work / "consumer"
    harness.run([cmake, "-S", source / "tests/windows/mingw_consumer", "-B", project,
                 *generator, f"-Dzrapputil_DIR={prefix}/lib/cmake/zrapputil", *flags])
    harness.run([cmake, "--build", project, "--parallel", "4"])
    for program in (project / "printf_order.exe", project / "consumer_cpp.exe",
                    prefix / "bin/zrstatus.exe"):
        imported = re.search(r"DLL Name: (zrapputil|zros)\.dll",
                             harness.run([given.objdump, "-p", program]))
        if imported:
            raise harness.Failure(f"{program} imports from {imported[1]}.dll")

    harness.run_driver("printf_order/check_printf_order.py",
                       "--work-dir", project / "order", project / "printf_order.exe")
    checks = harness.Checks("the static library used by an outside MinGW project")
    checks.expect([*given.emulator, project / "consumer_cpp.exe"], out="C++: Busy", strip=True)
    checks.expect([*given.emulator, prefix / "bin/zrstatus.exe", "14"], out="0x0000000E Busy",
                  strip=True)
    checks.report()
    print("the static library, installed and used by an outside MinGW project")


harness.main(main)
