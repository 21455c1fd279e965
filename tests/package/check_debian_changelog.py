#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Checks that the top entry of debian/changelog is for these sources.

    ZRAPPUTIL_BUILD_FACTS=BUILD/build.json check_debian_changelog.py

Its upstream version (the Debian version without its revision) must be the sources' own version
(1.2.0~dev between releases, 1.2.0 in a release's commit) or the build's (a snapshot's, which the
release script writes into its source archive), and it must have a Debian revision. An entry for
a release, whose version has no development stage, must name a distribution, not UNRELEASED.
"""

import re
import sys

import harness

ENTRY = re.compile(
    r"^(?P<source>[a-z0-9][a-z0-9+.-]+) \((?:[0-9]+:)?(?P<upstream>[^ ()]+)-(?P<revision>[^- ()]+)\)"
    r" (?P<distribution>[^;]+); urgency=[a-z]+$"
)


def main(changelog: str, source_version: str, build_version: str) -> int:
    with open(changelog, encoding="utf-8") as file:
        top = file.readline().rstrip("\n")
    entry = ENTRY.match(top)
    if not entry:
        print(f"{changelog}: the first line is not a changelog entry's: {top!r}", file=sys.stderr)
        return 1
    upstream = entry["upstream"]
    if upstream not in (source_version, build_version):
        print(
            f"{changelog}: the top entry is for {upstream}, but these sources are {source_version}"
            + (f" (this build {build_version})" if build_version != source_version else "")
            + ": add an entry for them (dch --newversion "
            + f"{source_version}-1), or mend the version in include/zrapputil.h",
            file=sys.stderr,
        )
        return 1
    if "~" not in upstream and entry["distribution"] == "UNRELEASED":
        print(
            f"{changelog}: the release {upstream} is still UNRELEASED (dch --release)",
            file=sys.stderr,
        )
        return 1
    print(f"debian/changelog: {entry['source']} {upstream}-{entry['revision']}")
    return 0


if __name__ == "__main__":
    arguments = harness.parser(__doc__.splitlines()[0])
    given = arguments.parse_args()
    sys.exit(main(given.source_dir / "debian" / "changelog", given.version_source,
                  given.version_full))
