# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Reads the version resource back from built Windows modules (windres decompiles it) and checks
what Windows shows of it: the file and product version, numeric and as text, the product name, a
description, the file's own name, and whether it is a DLL or a program.

    ZRAPPUTIL_BUILD_FACTS=BUILD/build.json check_version_resource.py MODULE...
"""

import re
from pathlib import Path

import harness


def main():
    arguments = harness.parser(__doc__.splitlines()[0])
    arguments.add_argument("modules", nargs="+", type=Path)
    given = arguments.parse_args()
    windres = harness.tool("windres",
                           "Debian: binutils-mingw-w64-i686 or binutils-mingw-w64-x86-64",
                           given.windres)
    numeric = given.version.replace(".", ", ") + ", 0"

    checks = harness.Checks("version resources")
    for module in given.modules:
        command = [windres, "-i", module, "-O", "rc"]
        result = checks.expect(command)
        rc = result.out + result.err
        name = module.name
        kind = "0x2" if name.endswith(".dll") else "0x1"
        expected = [f" FILEVERSION {numeric}\n", f" PRODUCTVERSION {numeric}\n",
                    f" FILETYPE {kind}\n", f'VALUE "FileVersion", "{given.version}"\n',
                    f'VALUE "ProductVersion", "{given.version}"\n',
                    f'VALUE "ProductName", "libzrapputil"\n',
                    f'VALUE "OriginalFilename", "{name}"\n']
        missing = [line.strip() for line in expected if line not in rc]
        if not re.search(r'VALUE "FileDescription", "[^"]+"', rc):
            missing.append('VALUE "FileDescription", "<a description>"')
        checks.check(not missing, f"{harness.shown(command)}: {name} has no\n  "
                     + "\n  ".join(missing) + f"\n  in its resource:\n{rc}")
    checks.report()
    print("version resources as expected:", *given.modules)


harness.main(main)
