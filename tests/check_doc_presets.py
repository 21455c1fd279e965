# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Every preset that README.md and docs/*.md tell a reader to run exists in CMakePresets.json, of
the kind the command takes: `cmake --preset` a configure preset, `cmake --build --preset` a build
preset, `ctest --preset` a test preset, `cmake --workflow --preset` a workflow preset.

    ZRAPPUTIL_BUILD_FACTS=BUILD/build.json check_doc_presets.py
"""

import json
import re

import harness

COMMAND = re.compile(r"(cmake|ctest)( --(build|workflow))? --preset[ =]([A-Za-z0-9_.-]+)")


def main():
    source = harness.parser(__doc__.splitlines()[0]).parse_args().source_dir
    presets = json.loads((source / "CMakePresets.json").read_text(encoding="utf-8"))
    names = {kind: {preset["name"] for preset in presets.get(f"{kind}Presets", [])}
             for kind in ("configure", "build", "test", "workflow")}

    checks = harness.Checks("presets named in the documentation but not in CMakePresets.json")
    for doc in [source / "README.md", *sorted((source / "docs").glob("*.md"))]:
        for command in COMMAND.finditer(doc.read_text(encoding="utf-8")):
            kind = "test" if command[1] == "ctest" else command[3] or "configure"
            checks.check(command[4] in names[kind], f"{doc.relative_to(source)}: `{command[0]}`: "
                                                    f"no {kind} preset '{command[4]}'")
    checks.report()


harness.main(main)
