# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Builds msvc_program.c the Microsoft way: clang-cl for i686-pc-windows-msvc, lld-link with its
default flags (SafeSEH among them), against the import library zrapputil.lib. KERNEL32's and the
universal runtime's import libraries come from this folder's .def files, so that no Windows SDK is
needed; /nodefaultlib keeps the linker from looking for the SDK's.

    ZRAPPUTIL_BUILD_FACTS=BUILD/build.json build_msvc_program.py --include-dir DIR
                          --import-library zrapputil.lib --program EXE

The drivers of the package's tests use its functions too.
"""

from pathlib import Path

import harness

HERE = Path(__file__).resolve().parent


def make_sdk_libraries(dlltool, folder):
    """kernel32.lib and ucrt.lib in folder, as a Windows SDK would bring them."""
    folder.mkdir(parents=True, exist_ok=True)
    # KERNEL32's functions are stdcall: -k takes the argument bytes off the names it imports.
    harness.run([dlltool, "-m", "i386", "-k", "-d", HERE / "kernel32.def",
                 "-l", folder / "kernel32.lib"])
    harness.run([dlltool, "-m", "i386", "-d", HERE / "ucrt.def", "-l", folder / "ucrt.lib"])


def link_command(tools, include_dir, import_library, program, *options):
    """Compiles msvc_program.c for program (msvc_program.exe) and returns the command that links
    it, with the linker's options given; tools holds clang_cl, lld_link and llvm_dlltool. Its
    objects and the SDK's import libraries go into a folder beside it."""
    program = Path(program)
    work = program.with_suffix(".dir")
    make_sdk_libraries(tools.llvm_dlltool, work)
    # "--" before the source: clang-cl would read a path that starts with / as an option. /GS-
    # since the security cookie's code lives in the runtime's start-up library.
    harness.run([tools.clang_cl, "--target=i686-pc-windows-msvc", "/nologo", "/X", "/O2", "/W4",
                 "/WX", "/GS-", f"-I{include_dir}", "/c", f"/Fo{work / 'msvc_program.obj'}",
                 "--", HERE / "msvc_program.c"])
    return [tools.lld_link, "/nologo", "/subsystem:console", "/entry:start", "/nodefaultlib",
            *options, f"/out:{program}", work / "msvc_program.obj", import_library,
            work / "ucrt.lib", work / "kernel32.lib"]


def build(tools, include_dir, import_library, program):
    """Builds program from msvc_program.c, linked with lld-link's default options."""
    harness.run(link_command(tools, include_dir, import_library, program))


def main():
    arguments = harness.parser(__doc__.splitlines()[0])
    arguments.add_argument("--include-dir", required=True)
    arguments.add_argument("--import-library", required=True)
    arguments.add_argument("--program", required=True)
    given = arguments.parse_args()
    build(given, given.include_dir, given.import_library, given.program)


if __name__ == "__main__":
    harness.main(main)
