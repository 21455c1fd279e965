# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Which of the build's own import libraries a SafeSEH image can link, as docs/windows.md says:
msvc_program.c, compiled by clang-cl, linked by lld-link with /safeseh against each, and run beside
the DLLs. On 64-bit x86, which has no SafeSEH, the same program is linked against each without it:
both libraries are of the program's machine, which lld-link checks, and the program passes.

  zrapputil.lib        llvm-dlltool's short import objects, in every build: linked, and the
                       program passes
  libzrapputil.dll.a   lld's import library (the shipped clang build): short import objects too,
                       linked, and the program passes; GNU ld's (the GCC build): its objects of
                       the import table's head and tail are refused as not compatible with SEH,
                       and with /safeseh:no the same link works, and the program passes

    ZRAPPUTIL_BUILD_FACTS=BUILD/build.json check_import_libraries.py --dll-dir DIR
                          ZRAPPUTIL_LIB LIBZRAPPUTIL_DLL_A

The programs, safeseh_*.exe, are written into the DLLs' folder, where they run.
"""

import re
from pathlib import Path

import build_msvc_program
import harness

PASSED = r"(\A|\n)0 checks failed(\n|\Z)"


def main():
    arguments = harness.parser(__doc__.splitlines()[0])
    arguments.add_argument("--dll-dir", required=True, type=Path)
    arguments.add_argument("msvc_implib", type=Path)
    arguments.add_argument("mingw_implib", type=Path)
    given = arguments.parse_args()
    # GNU ld's import libraries are made of the GNU toolchain's own objects; lld writes short
    # import objects, as llvm-dlltool does.
    safeseh = given.dlltool_machine == "i386"
    gnu = given.c_compiler_id == "GNU" and safeseh
    options = ["/safeseh"] if safeseh else []
    checks = harness.Checks("the import libraries linked into a Microsoft-style program")
    for name, library, refused in (("lib", given.msvc_implib, False),
                                   ("dll_a", given.mingw_implib, gnu)):
        program = given.dll_dir / f"safeseh_{name}.exe"
        program.unlink(missing_ok=True)
        command = build_msvc_program.link_command(
            given, given.source_dir / "include", library, program, *options)
        if not refused:
            checks.expect(command)
            checks.expect([*given.emulator, program], strip=True, out_matches=PASSED)
            continue
        # Every refused object is one of the library's.
        members = set(harness.run([given.ar, "t", library]).split())
        result = checks.expect(command, status=None,
                               err_matches=r"/safeseh: \S+ is not compatible with SEH")
        named = set(re.findall(r"/safeseh: (\S+) is not compatible with SEH", result.err))
        checks.check(named and named <= members,
                     f"lld-link refused {sorted(named)}, not members of {library}: "
                     f"{sorted(members)}")
        checks.expect([*command, "/safeseh:no"])
        checks.expect([*given.emulator, program], strip=True, out_matches=PASSED)
    checks.report()
    kinds = "refused" if gnu else "taken"
    image = "SafeSEH" if safeseh else given.msvc_target
    print(f"{image}: zrapputil.lib taken, {given.mingw_implib.name} {kinds}")


harness.main(main)
