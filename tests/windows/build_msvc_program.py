# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Builds msvc_program.c the Microsoft way: clang-cl for the build's Microsoft-style target
(i686-pc-windows-msvc or x86_64-pc-windows-msvc, the build's facts), lld-link with its default
flags (SafeSEH among them on 32-bit x86), against the import library zrapputil.lib. KERNEL32's and
the universal runtime's import libraries come from this folder's .def files, so that no Windows SDK
is needed; /nodefaultlib keeps the linker from looking for the SDK's.

    ZRAPPUTIL_BUILD_FACTS=BUILD/build.json build_msvc_program.py --include-dir DIR
                          --import-library zrapputil.lib --program EXE

The drivers of the package's tests use its functions too.
"""

import re
from pathlib import Path

import harness

HERE = Path(__file__).resolve().parent


def make_sdk_libraries(tools, folder):
    """kernel32.lib and ucrt.lib in folder, as a Windows SDK would bring them, for the build's
    machine; tools holds llvm_dlltool and dlltool_machine."""
    folder.mkdir(parents=True, exist_ok=True)
    machine = tools.dlltool_machine
    kernel32 = HERE / "kernel32.def"
    if machine == "i386":
        # KERNEL32's functions are stdcall: -k takes the argument bytes off the names it imports.
        options = ["-k"]
    else:
        # 64-bit x86 has one calling convention, and its names carry no argument bytes.
        options = []
        text = kernel32.read_text(encoding="utf-8")
        kernel32 = folder / "kernel32.def"
        kernel32.write_text(re.sub(r"@[0-9]+$", "", text, flags=re.MULTILINE), encoding="utf-8")
    harness.run([tools.llvm_dlltool, "-m", machine, *options, "-d", kernel32,
                 "-l", folder / "kernel32.lib"])
    harness.run([tools.llvm_dlltool, "-m", machine, "-d", HERE / "ucrt.def",
                 "-l", folder / "ucrt.lib"])


def link_command(tools, include_dir, import_library, program, *options):
    """Compiles msvc_program.c for program (msvc_program.exe) and returns the command that links
    it, with the linker's options given; tools holds clang_cl, lld_link, llvm_dlltool,
    dlltool_machine and msvc_target. Its
    objects and the SDK's import libraries go into a folder beside it."""
    program = Path(program)
    work = program.with_suffix(".dir")
    make_sdk_libraries(tools, work)
    # "--" before the source: clang-cl would read a path that starts with / as an option. /GS-
    # since the security cookie's code lives in the runtime's start-up library.
    harness.run([tools.clang_cl, f"--target={tools.msvc_target}", "/nologo", "/X", "/O2", "/W4",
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
