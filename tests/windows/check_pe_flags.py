# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Checks the marks that Windows' binary scanners look for in the modules that the ZIPs carry, read
from the files by llvm-readobj: the build's machine, address-space randomisation (DYNAMIC_BASE),
no executable data (NX_COMPAT), no section both writable and executable, a program marked
terminal-server aware, and no DWARF debugging information or symbol table left. On 32-bit x86 no
SEH handlers (NO_SEH) or a SafeSEH table; on 64-bit x86 randomisation over the whole address space
(HIGH_ENTROPY_VA). Where the build makes PDBs, also Control Flow Guard (GUARD_CF) with a load
configuration of the machine's layout, read whole (its last field), whose table of guarded
functions is not empty and, on 64-bit x86, whose guarded calls' dispatch function is set;
shadow-stack compatibility (CETCOMPAT) on 64-bit x86, the only architecture where Windows enforces
it; and a CodeView record that names the module's PDB by its file name alone; that PDB's public
symbols hold every entry point of the header (the build's list).

    ZRAPPUTIL_BUILD_FACTS=BUILD/build.json check_pe_flags.py MODULE...
"""

import re
from pathlib import Path

import harness

LLVM = "Debian: llvm-16"


def section_flags(listing):
    """The memory flags (WRITE, EXECUTE) of each section that llvm-readobj --sections lists, from
    a section's name to the next one's."""
    flags = {}
    section = None
    for line in listing.splitlines():
        named = re.match(r" *Name: ([^ ]+)", line)
        if named:
            section = named[1]
            flags.setdefault(section, set())
        elif section is not None:
            flags[section].update(re.findall(r"IMAGE_SCN_MEM_(WRITE|EXECUTE) ", line))
    return flags


def main():
    arguments = harness.parser(__doc__.splitlines()[0])
    arguments.add_argument("modules", nargs="+", type=Path)
    given = arguments.parse_args()
    readobj = harness.tool("llvm-readobj", LLVM, given.readobj)
    if given.pdbs:
        pdbutil = harness.tool("llvm-pdbutil", LLVM, given.pdbutil)

    checks = harness.Checks("Windows modules without the marks they ship with")
    for module in given.modules:
        name = module.name
        base = name.split(".")[0]
        command = [readobj, "--file-headers", "--sections", "--coff-load-config",
                   "--coff-debug-directory", module]
        out = harness.run(command)
        problems = []

        wide = given.windows_arch == "x86_64"
        machine = "AMD64" if wide else "I386"
        if f"Machine: IMAGE_FILE_MACHINE_{machine} " not in out:
            problems.append(f"not of the machine {machine}")
        marks = ["DYNAMIC_BASE", "NX_COMPAT"]
        if wide:
            marks.append("HIGH_ENTROPY_VA")
        if name.endswith(".exe"):
            marks.append("TERMINAL_SERVER_AWARE")
        if given.pdbs:
            marks.append("GUARD_CF")
        problems += [f"not {mark}" for mark in marks
                     if f"IMAGE_DLL_CHARACTERISTICS_{mark} " not in out]
        if wide and given.pdbs and "IMAGE_DLL_CHARACTERISTICS_EX_CET_COMPAT " not in out:
            problems.append("not CETCOMPAT")
        if (not wide and "IMAGE_DLL_CHARACTERISTICS_NO_SEH " not in out
                and not re.search(r"SEHandlerCount: [1-9]", out)):
            problems.append("neither NO_SEH nor a SafeSEH table")
        if "SymbolCount: 0\n" not in out or re.search(r"Name: \.debug_", out):
            problems.append("not stripped (a symbol table or DWARF sections)")
        problems += [f"section {section} is writable and executable"
                     for section, flags in section_flags(out).items()
                     if flags == {"WRITE", "EXECUTE"}]

        if given.pdbs:
            guarded = re.search(r"GuardCFFunctionCount: ([0-9]+)", out)
            if not guarded or int(guarded[1]) == 0:
                problems.append("no load configuration with guarded functions")
            # A record shorter than llvm-readobj's layout of the machine ends the listing early.
            if "HotPatchTableOffset: " not in out:
                problems.append("a load configuration that llvm-readobj cannot read whole")
            if wide and not re.search(r"GuardCFCheckDispatch: 0x[0-9A-F]*[1-9A-F]", out):
                problems.append("a load configuration without the guard's dispatch function")
            pdb = re.search(r"PDBFileName: ([^\n]*)", out)
            if not pdb or pdb[1] != f"{base}.pdb":
                problems.append(f"its CodeView record names '{pdb[1] if pdb else ''}', "
                                f"not {base}.pdb")
        if problems:
            checks.fail(f"{harness.shown(command)}:\n  {name}: " + f"\n  {name}: ".join(problems)
                        + f"\n  llvm-readobj's listing:\n{out}")

        if given.pdbs:
            pdb_file = module.parent / f"{base}.pdb"
            if not pdb_file.exists():
                checks.fail(f"{name}: no {base}.pdb beside it")
            elif name == "zrapputil.dll":
                command = [pdbutil, "dump", "--publics", pdb_file]
                publics = harness.run(command)
                # 32-bit x86 decorates C names with an underscore, 64-bit x86 does not.
                underscore = "" if given.windows_arch == "x86_64" else "_"
                missing = [entry for entry in given.exports
                           if f"`{underscore}{entry}`" not in publics]
                checks.check(not missing, f"{harness.shown(command)}:\n  {base}.pdb: no public "
                             f"symbol {', '.join(missing)}\n  its public symbols:\n{publics}")
    checks.report()
    print("the marks they ship with:", *given.modules)


harness.main(main)
