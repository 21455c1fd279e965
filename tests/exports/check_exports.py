# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Checks a built library's interface: it exports exactly the functions that its header declares
for export, imports the OS services, and depends on no library but the OS services and the
system's own (the C runtime, and on Windows KERNEL32.dll). Reads ELF shared objects (nm -D,
objdump -p, readelf for the dependency each import is bound to) and Windows DLLs (objdump -p: the
export and import tables), and of a static library's archive what applies to it (readelf -s for
ELF objects; nm and the linker's directives for COFF ones).

    ZRAPPUTIL_BUILD_FACTS=BUILD/build.json \\
        check_exports.py LIBRARY [--role zrapputil|zros] [--expect-refusal REGEX]

The build's facts give the tools and the lists: exports, the functions that include/zrapputil.h
declares with ZRAU_API, and services, those that src/os/zros.h declares with ZROS_API, both as
the build derived them (ZrExports.cmake). Role zrapputil (the default) checks the library, which
exports the former and imports the latter; zros the stand-in OS services, which export the latter.
A sanitized build also depends on the sanitizers' shared runtimes. A Windows build's C runtime
(ZRAPPUTIL_WINDOWS_RUNTIME) is the universal one, reached through its api-ms-win-crt-*.dll
forwarders or ucrtbase.dll, or msvcrt.dll.
With --expect-refusal the check must refuse the library, for a reason that the regular
expression matches whole.
"""

import re
from pathlib import Path

import harness

INSTALL = "Debian: binutils, or the target's binutils (binutils-mingw-w64, binutils-TRIPLE)"
NAME = r"[A-Za-z_][A-Za-z0-9_]*"

# Where glibc keeps the stack protector's canary in a global rather than in the thread's control
# block (arm64, armhf, riscv64), the dynamic loader defines it, and every module built with the
# protector needs the loader. It is a dependency there for that symbol alone: a module taking
# anything else from the loader depends on it in a way the C runtime does not make it.
ELF_LOADER = r"ld(64|-linux[-a-z0-9_]*)\.so\.[0-9]+"
ELF_FROM_LOADER = ["__stack_chk_guard"]
ELF_SANITIZERS = [r"libclang_rt\.[a-z_]+-[a-z0-9_]+\.so", r"lib[a-z]+san\.so\.[0-9]+"]


def pe_runtime(runtime):
    """The Windows C runtime's DLLs, and what of it ZrAuPrintf must import: in the universal
    runtime every printf is one formatter, __stdio_common_vfprintf, on a stream that
    __acrt_iob_func hands out."""
    if runtime == "msvcrt":
        return [r"msvcrt\.dll"], {"msvcrt.dll": ["vprintf"]}
    return ([r"api-ms-win-crt-[a-z]+-l1-1-0\.dll", r"ucrtbase\.dll"],
            {"api-ms-win-crt-stdio-l1-1-0.dll": ["__stdio_common_vfprintf", "__acrt_iob_func"]})


def lines(*command):
    return harness.run(command).splitlines()


def matches(pattern, *command):
    """The first group of pattern (re.search) in each line of the command's output."""
    return [found[1] for found in map(re.compile(pattern).search, lines(*command)) if found]


def main():
    arguments = harness.parser(__doc__.splitlines()[0])
    arguments.add_argument("library", type=Path)
    arguments.add_argument("--role", choices=("zrapputil", "zros"), default="zrapputil")
    arguments.add_argument("--expect-refusal", metavar="REGEX")
    given = arguments.parse_args()
    library = given.library
    nm = harness.tool("nm", INSTALL, given.nm)
    objdump = harness.tool("objdump", INSTALL, given.objdump)

    pe_runtime_dlls, pe_printf_imports = pe_runtime(given.windows_runtime)
    if given.role == "zrapputil":
        exports = given.exports
        imports = given.services
        elf_dependencies = [r"libzros\.so\.1", r"libc\.so\.[0-9]+"]
        pe_dependencies = [r"zros\.dll", r"kernel32\.dll", *pe_runtime_dlls]
        # Where each import must come from, on Windows: ZrAuPrintf hands its format to the C
        # runtime's vprintf, not to a printf linked into the library.
        pe_imports_from = {"zros.dll": given.services, **pe_printf_imports}
    else:
        exports = given.services
        imports = []
        elf_dependencies = [r"libc\.so\.[0-9]+"]
        pe_dependencies = [r"kernel32\.dll", *pe_runtime_dlls]
        pe_imports_from = {}
    if given.sanitize:
        elf_dependencies += ELF_SANITIZERS

    checks = harness.Checks(f"{library}")

    def expect_exports(names):
        checks.check(sorted(names) == sorted(exports),
                     f"exports are {sorted(names)}, expected {sorted(exports)}")

    def expect_among(names, found, what):
        """Fails for each of the names that found lacks, saying what it is not."""
        for name in names:
            checks.check(name in found, f"{name} is not {what}")

    def expect_dependency(name, patterns):
        """Windows DLL names are lower-cased before they come here."""
        checks.check(any(re.fullmatch(pattern, name) for pattern in patterns),
                     f"unexpected dependency {name}")

    headers = lines(objdump, "-p", library)
    text = "\n".join(headers)
    kind = "PE" if re.search(r"file format pei?-", text) else "ELF" if "file format elf" in text \
        else None
    if kind is None:
        raise harness.Failure(f"{library}: neither ELF nor PE")
    # An archive by its magic, since GNU objdump says "In archive" and llvm-objdump does not.
    with open(library, "rb") as stream:
        archive = stream.read(8) == b"!<arch>\n"

    if kind == "ELF" and archive:
        # A static library's objects: what a program linking them can call is what they define
        # with default visibility, all else being hidden; what they need must be the OS services
        # or the C runtime, never the C++ runtime, which a C program's link does not bring. Not
        # counted: the weak copies of the C++ standard library's inline functions (std::popcount
        # and the like) that an unoptimised build leaves in each object using them, which
        # libstdc++ declares with default visibility and every other copy of which is the same
        # code.
        readelf = harness.tool("readelf", INSTALL, given.readelf or None)
        defined = []
        undefined = []
        for line in lines(readelf, "-s", "--wide", library):
            symbol = re.fullmatch(r" *[0-9]+: [0-9a-f]+ +[0-9]+ [A-Z_]+ +(GLOBAL|WEAK) +DEFAULT"
                                  r" +([A-Z0-9]+) +([^ ]+)", line)
            if not symbol:
                continue
            binding, section, name = symbol.groups()
            if section == "UND":
                undefined.append(name)
            elif not (binding == "WEAK" and re.match(r"_ZN?K?St", name)):
                defined.append(name)
        expect_exports(dict.fromkeys(defined))
        for name in undefined:
            checks.check(not re.match(r"_Z|__cxa_|__gxx_", name),
                         f"{name}, of the C++ runtime, is needed")
        expect_among(imports, undefined, "imported")

    elif kind == "PE" and archive:
        # COFF objects have no visibility: the entry points must be there, and no object may ask
        # the linker to export anything from the program it becomes a part of.
        defined = matches(rf" T _?({NAME})\Z", nm, "-g", "--defined-only", library)
        expect_among(exports, defined, "defined")
        # objdump fails when no object has directives at all.
        directives = harness.capture([objdump, "-s", "-j", ".drectve", library]).out
        checks.check("-export:" not in directives,
                     "an object exports symbols (.drectve -export:)")

    elif kind == "ELF":
        # Symbol names from nm's "address type name" lines, without any version suffix.
        symbol = rf"[ \t]({NAME})(@[^ ]*)?\Z"
        expect_exports(matches(symbol, nm, "-D", "--defined-only", library))
        expect_among(imports, matches(symbol, nm, "-D", "--undefined-only", library), "imported")

        # The dependency that each versioned import is bound to: readelf gives an import's version
        # index after its name ("memset@GLIBC_2.17 (2)"), then the file each index is required
        # from ("File: libc.so.6", then "Name: GLIBC_2.17  Flags: none  Version: 2"). Version
        # names alone would not tell, since the loader and the C library share them.
        readelf = harness.tool("readelf", INSTALL, given.readelf or None)
        imports_of_version = {}
        imports_from = {}
        file = None
        for line in lines(readelf, "--dyn-syms", "--version-info", "--wide", library):
            if found := re.search(rf" UND +({NAME})@[^ ]+ \(([0-9]+)\)\Z", line):
                imports_of_version.setdefault(found[2], []).append(found[1])
            elif found := re.search(r"[ \t]File: ([^ \t]+)", line):
                file = found[1]
            elif found := re.search(r"[ \t]Name: .*[ \t]Version: ([0-9]+)\Z", line):
                imports_from.setdefault(file, []).extend(imports_of_version.get(found[1], []))

        for line in headers:
            if found := re.match(r"[ \t]*NEEDED[ \t]+([^ \t]+)", line):
                needed = found[1]
                if not (re.fullmatch(ELF_LOADER, needed)
                        and imports_from.get(needed, []) == ELF_FROM_LOADER):
                    expect_dependency(needed, elf_dependencies)

    else:
        # objdump -p lists the imports DLL by DLL ("DLL Name: X", then "hint-address hint name"
        # lines), then the exports ("[Ordinal/Name Pointer] Table", then "[index] name" lines).
        exported = []
        imports_of = {}
        section = None
        for line in headers:
            if found := re.fullmatch(r"[ \t]*DLL Name: (.+)", line):
                dll = found[1].strip().lower()
                imports_of[dll] = []
                section = "import"
            elif re.match(r"\[Ordinal/Name Pointer\] Table", line):
                section = "export"
            elif re.fullmatch(r"[ \t]*", line):
                section = None
            elif section == "import" and (found := re.fullmatch(
                    r"[ \t]*[0-9a-fA-F]+[ \t]+[0-9]+[ \t]+([A-Za-z_][A-Za-z0-9_@]*)[ \t]*", line)):
                imports_of[dll].append(found[1])
            elif section == "export" and (found := re.fullmatch(r"[ \t]*\[[ 0-9]+\] ([^ \t]+)",
                                                                line)):
                exported.append(found[1])

        expect_exports(exported)
        for dll in imports_of:
            expect_dependency(dll, pe_dependencies)
        expect_among(imports, [name for names in imports_of.values() for name in names],
                     "imported")
        for dll, names in pe_imports_from.items():
            expect_among(names, imports_of.get(dll, []), f"imported from {dll}")

    if given.expect_refusal is not None:
        # A library made to be refused: the check passes when it refuses it for that reason.
        if any(re.fullmatch(given.expect_refusal, text) for text in checks.failures):
            print(f"{library}: refused as expected:\n- " + "\n- ".join(checks.failures))
            return
        checks.fail(f"expected a refusal matching {given.expect_refusal!r}, "
                    + ("refused for other reasons only" if checks.failures else "not refused"))
    checks.report()
    print(f"{library}: exports, imports and dependencies as expected")


harness.main(main)
