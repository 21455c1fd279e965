# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Makes the Windows ZIP packages with tools/package.py, checks their names and the files of each,
and uses them as a Windows user would: unpacked into one folder, a program built the Microsoft way
against its include/ and lib/zrapputil.lib (in the ZIP for the universal runtime, the only one that
carries it), and an outside MinGW project that finds its CMake package, built by the build's own
compiler with the package's flags for its runtime; both run beside its DLLs, as does its
zrstatus.exe.

    ZRAPPUTIL_BUILD_FACTS=BUILD/build.json check_package_zip.py --work-dir DIR

The ZIPs are written into the work folder.
"""

import re
import shutil
import sys
import zipfile
from pathlib import Path

import build_msvc_program
import harness
import windows_package

LIBRARY_FILES = [
    "LICENSE.txt", "README.txt", "bin/zrapputil.dll", "bin/zros.dll", "bin/zrstatus.exe",
    "include/zrapputil.h", "include/zrapputil.hpp", "lib/libzrapputil.dll.a", "lib/zrapputil.def",
    "lib/cmake/zrapputil/zrapputilConfig.cmake",
    "lib/cmake/zrapputil/zrapputilConfigVersion.cmake",
    "lib/cmake/zrapputil/zrapputilTargets.cmake",
    "lib/cmake/zrapputil/zrapputilToolTargets.cmake",
    "lib/cmake/zrapputil/zrapputilWindows.cmake", "share/doc/zrapputil/examples/command_line.c",
    "share/doc/zrapputil/windows.md", "share/doc/zrapputil/zrstatus.txt"]
SYMBOLS_FILES = ["bin/zrapputil.pdb", "bin/zros.pdb", "bin/zrstatus.pdb"]
# Only for the universal runtime: the import library for Microsoft's linkers, whose programs use
# that runtime, and clang's configuration files for it, C's and C++'s.
UCRT_FILES = ["lib/zrapputil.lib", "lib/mingw-ucrt-c.cfg", "lib/mingw-ucrt-cxx.cfg"]


def files_of(folder):
    """The files under folder, relative to it, sorted. The package's per-configuration targets
    files are named after the build type; of the API reference its front page stands for all of
    it."""
    files = []
    for path in folder.rglob("*"):
        name = path.relative_to(folder).as_posix()
        if path.is_dir() or re.fullmatch(
                r"lib/cmake/zrapputil/zrapputil(Tool)?Targets-[a-z]+\.cmake", name):
            continue
        if name.startswith("share/doc/zrapputil/html/") and name != (
                "share/doc/zrapputil/html/index.html"):
            continue
        files.append(name)
    return sorted(files)


def check_readme(readme, package, runtime):
    """The README is for Windows' own editors: Windows line ends only. It names the runtime of its
    ZIP and the other ZIP."""
    data = readme.read_bytes()
    lone = data.replace(b"\r\n", b"")
    if b"\r" in lone or b"\n" in lone:
        raise harness.Failure(f"{readme} has line ends other than Windows' (CR LF)")
    text = data.decode("utf-8", "replace").replace("\r\n", "\n")
    if runtime == "ucrt":
        names = ["universal C runtime", f"{package}.zip".replace("-ucrt", "-msvcrt")]
    else:
        names = ["msvcrt.dll", f"{package}.zip".replace("-msvcrt", "-ucrt")]
    for name in names:
        if name not in text:
            raise harness.Failure(f"{readme} does not name {name}:\n{text}")


def main():
    arguments = harness.parser(__doc__.splitlines()[0])
    arguments.add_argument("--work-dir", required=True, type=Path)
    given = arguments.parse_args()
    work, package, emulator = given.work_dir, windows_package.zip_stem(given), given.emulator
    package += f"-{given.windows_runtime}"

    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    harness.run([sys.executable, "-B", given.source_dir / "tools" / "package.py", given.build_dir,
                 "--out", work])
    zips = sorted(path.name for path in work.glob("*.zip"))
    expected = sorted([f"{package}.zip"] + ([f"{package}-symbols.zip"] if given.pdbs else []))
    if zips != expected:
        raise harness.Failure(f"tools/package.py made {zips}, expected {expected}")

    # Each ZIP holds exactly its files, in one folder named as the library's ZIP.
    expected_files = {"library": list(LIBRARY_FILES), "symbols": SYMBOLS_FILES}
    if given.windows_runtime == "ucrt":
        expected_files["library"] += UCRT_FILES
    if given.specs_file:
        expected_files["library"].append("lib/mingw-ucrt.specs")
    if given.docs:
        expected_files["library"].append("share/doc/zrapputil/html/index.html")
    unpacked = work / "unpacked"
    root = unpacked / package
    for zip_name in zips:
        kind = "symbols" if zip_name.endswith("-symbols.zip") else "library"
        with zipfile.ZipFile(work / zip_name) as archive:
            archive.extractall(work / kind)
            # Both unpacked into one folder, each PDB lands beside its module.
            archive.extractall(unpacked)
        top = sorted(path.name for path in (work / kind).iterdir())
        if top != [package]:
            raise harness.Failure(f"{zip_name} holds {top} at its top, expected one folder "
                                  f"{package}")
        files = files_of(work / kind / package)
        unexpected = sorted(set(files) - set(expected_files[kind]))
        missing = sorted(set(expected_files[kind]) - set(files))
        if unexpected or missing:
            raise harness.Failure(f"{zip_name} holds, in {package}/:\n  " + "\n  ".join(files)
                                  + f"\nnot expected: {', '.join(unexpected) or 'none'}"
                                  + f"\nmissing: {', '.join(missing) or 'none'}")

    check_readme(root / "README.txt", package, given.windows_runtime)
    checks = harness.Checks(f"{package}.zip used from outside")
    checks.expect([*emulator, root / "bin/zrstatus.exe", "0x00080002"],
                  out="0x00080002 TestCommandLineError", strip=True)

    # The Microsoft way: the headers and zrapputil.lib of the package, the program beside its DLLs.
    if given.windows_runtime == "ucrt":
        build_msvc_program.build(given, root / "include", root / "lib/zrapputil.lib",
                                 root / "bin/msvc_program.exe")
        checks.expect([*emulator, root / "bin/msvc_program.exe"], strip=True,
                      out_matches=r"(\A|\n)0 checks failed(\n|\Z)")

    # MinGW's way: an outside project that finds the package's CMake files, on the same C runtime,
    # configured as docs/windows.md tells (the flags of a CMake program's link are its language's).
    c_flags, cxx_flags = windows_package.route_flags(given, root, given.c_compiler_id)
    consumer = work / "consumer"
    harness.run([given.cmake, "-S", given.source_dir / "tests/package/consumer", "-B", consumer,
                 "-G", given.generator, f"-DCMAKE_MAKE_PROGRAM={given.make_program}",
                 *given.toolchain_configure, "-DCMAKE_BUILD_TYPE=Release",
                 f"-Dzrapputil_DIR={root}/lib/cmake/zrapputil", f"-DCMAKE_C_FLAGS={c_flags}",
                 f"-DCMAKE_CXX_FLAGS={cxx_flags}", "-DCMAKE_EXE_LINKER_FLAGS_INIT=-static"])
    harness.run([given.cmake, "--build", consumer])
    for dll in ("zrapputil.dll", "zros.dll"):
        shutil.copy(root / "bin" / dll, consumer)
    checks.expect([*emulator, consumer / "consumer_c.exe"], out="C: TestCommandLineError",
                  strip=True)
    checks.expect([*emulator, consumer / "consumer_cpp.exe"], out="C++: Busy", strip=True)
    checks.report()
    print(f"{', '.join(zips)}: as laid out, used the Microsoft way and MinGW's")


harness.main(main)
