# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""The replay driver fails, saying why, where a replay would otherwise run nothing or less than
the corpus: a path that is not there, a folder that holds no file, and a folder with an entry that
cannot be read (a link to nothing; not on Windows, whose programs see no such links here).

    ZRAPPUTIL_BUILD_FACTS=BUILD/build.json check_replay.py PROGRAM WORK_DIR
"""

import shutil
from pathlib import Path

import harness


def main():
    arguments = harness.parser(__doc__.splitlines()[0])
    arguments.add_argument("program")
    arguments.add_argument("work_dir", type=Path)
    given = arguments.parse_args()
    program = [*given.emulator, given.program]
    work = given.work_dir
    shutil.rmtree(work, ignore_errors=True)
    (work / "empty" / "folder").mkdir(parents=True)

    checks = harness.Checks(f"the replay of {given.program}")
    checks.expect([*program, work / "missing"], status=None, out="",
                  err_matches=r"\Acannot read [^\n]*/missing: [^\n]+\n\Z")
    checks.expect([*program, work / "empty"], status=None, out="",
                  err="no inputs: the folders named hold no files\n")
    if given.system != "Windows":
        (work / "unreadable").mkdir()
        (work / "unreadable" / "input").write_bytes(b"")
        (work / "unreadable" / "link").symlink_to(work / "nothing")
        checks.expect([*program, work / "unreadable"], status=None, out="",
                      err_matches=r"\Acannot read [^\n]*/unreadable/link: [^\n]+\n\Z")
    checks.report()


harness.main(main)
