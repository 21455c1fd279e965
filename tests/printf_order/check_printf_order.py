# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Runs a program that alternates lines of its own printf with lines of ZrAuPrintf, its standard
output once into a file and once into a pipe (as test harnesses take it), and checks that every
line comes out in program order both times.

    ZRAPPUTIL_BUILD_FACTS=BUILD/build.json \\
        check_printf_order.py --work-dir DIR PROGRAM [ARGUMENT]...
"""

import argparse
from pathlib import Path

import harness


def main():
    arguments = harness.parser(__doc__.splitlines()[0])
    arguments.add_argument("--work-dir", required=True, type=Path)
    arguments.add_argument("program")
    arguments.add_argument("arguments", nargs=argparse.REMAINDER)
    given = arguments.parse_args()
    command = [*given.emulator, given.program, *given.arguments]
    expected = "".join(f"program line {line}\nlibrary line {line}\n" for line in range(1, 7))

    given.work_dir.mkdir(parents=True, exist_ok=True)
    checks = harness.Checks(f"{given.program}: lines out of program order, into a file or into "
                            "a pipe")
    checks.expect(command, output_file=given.work_dir / "output.txt", out=expected)
    checks.expect(command, out=expected)
    checks.report()
    print(f"{given.program}: every line in program order, into a file and into a pipe")


harness.main(main)
