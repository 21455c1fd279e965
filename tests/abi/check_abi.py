# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Compares the built library's binary interface with the description checked in beside this
driver (libzrapputil.abi, written by libabigail's abidw), with abidiff: any change to the exported
functions, their parameter and return types or the status codes fails, harmless ones such as an
added status code included, until the description is written anew in the same commit:
    cmake --build --preset default --target abi-update
The library's own types behind its opaque pointers are not part of the interface and not compared.

    ZRAPPUTIL_BUILD_FACTS=BUILD/build.json check_abi.py [--update] LIBRARY

The description is of the 64-bit Linux library, read from its debug information: other builds
skip the check, as does a system without abigail-tools (the check is optional there); --update,
which writes the description, fails in them instead. The description holds no absolute path nor
anything of the machine or the compiler, so that any clone, built with GCC or clang, sanitized or
not, compares and writes it alike, and writing it from an unchanged library changes no byte.
"""

import re
import shutil
import sys

import harness

UPDATE = "cmake --build --preset default --target abi-update"


def main():
    arguments = harness.parser(__doc__.splitlines()[0])
    arguments.add_argument("--update", action="store_true")
    arguments.add_argument("library")
    given = arguments.parse_args()
    description = given.source_dir / "tests" / "abi" / "libzrapputil.abi"

    def cannot(reason):
        if given.update:
            raise harness.Failure(f"cannot write {description}: {reason}")
        harness.skip(f"ABI check skipped: {reason}")

    # The build passes what it found; a tool it did not find is named by its -NOTFOUND value.
    abidw = shutil.which(given.abidw)
    abidiff = shutil.which(given.abidiff)
    if not abidw or not abidiff:
        cannot("abidw and abidiff not found (Debian: abigail-tools)")
    objdump = harness.tool("objdump", "Debian: binutils", given.objdump)
    sections = harness.run([objdump, "-h", given.library])
    if "file format elf64-" not in sections:
        cannot(f"the description is of the 64-bit ELF library, and {given.library} is not one")
    if not re.search(r"[ \t]\.debug_info[ \t]", sections):
        cannot(f"{given.library} has no debug information, without which the types cannot be "
               "compared")

    if given.update:
        abi = harness.capture([abidw, "--headers-dir", given.source_dir / "include",
                               "--drop-private-types", "--exported-interfaces-only",
                               "--no-architecture", "--no-corpus-path", "--no-comp-dir-path",
                               "--no-show-locs", "--no-elf-needed", "--drop-undefined-syms",
                               "--type-id-style", "hash", given.library])
        if abi.status != 0:
            raise harness.Failure(f"abidw failed (status {abi.status}):\n{abi.out}{abi.err}")
        # The one path left is each translation unit's as the compiler recorded it: relative to
        # the source tree ("./src/...") where the build maps its folders (ZrReproducible.cmake),
        # else absolute. abidw has no option to change it, so it is made relative here.
        folders = {str(given.source_dir), str(given.source_dir.resolve())}
        prefixes = "|".join(re.escape(folder + "/") for folder in folders)
        abi = re.sub(rf"( path=')(?:\./|{prefixes})", r"\1", abi.out)
        description.write_text(abi, encoding="utf-8", newline="\n")
        print(f"Wrote {description}")
        return

    # Only what the public header declares is compared: the functions the library exports, and
    # the types they take and return. abidiff's status is a bit set: 1 an error, 2 a usage error,
    # 4 a change, 8 an incompatible one.
    result = harness.capture([abidiff, "--headers-dir2", given.source_dir / "include",
                              "--drop-private-types", "--exported-interfaces-only",
                              "--no-architecture", "--harmless", description, given.library])
    if result.status != 0:
        print(f"{given.library} differs from {description} (abidiff status {result.status}, its "
              f"report below). If the change is meant, write the description anew with `{UPDATE}`"
              f" and commit it with the change.\n{result.out}{result.err}", file=sys.stderr)
        sys.exit(1)
    print(f"{given.library}: the interface is as described")


harness.main(main)
