#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Checks the Debian packages of a release folder (tools/release.py), as CI does:

    .ci/debian.py FOLDER TREE

lintian, both architectures' libraries installed side by side, hardening-check on what is
installed, and autopkgtest with TREE's debian/tests. Installs into this machine, as root, and
removes the packages again.
"""

import glob
import os
import sys

# The release script's way of running a command, without leaving its bytecode in the tree.
sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from release import run  # noqa: E402

PACKAGES = {
    "libzrapputil1",
    "libzros1",
    "libzrapputil-dev",
    "libzrapputil-doc",
    "zrstatus",
    "libzrapputil1-dbgsym",
    "libzros1-dbgsym",
    "zrstatus-dbgsym",
}


def purge() -> None:
    """Removes the packages from this machine again, whichever are installed."""
    listed = run("dpkg-query", "-W", "-f", "${Package}:${Architecture} ${Status}\n", quiet=True)
    names = [line.split()[0] for line in listed.splitlines() if line.endswith(" installed")]
    ours = [name for name in names if name.split(":")[0] in PACKAGES]
    if ours:
        run("apt-get", "purge", "-y", "-q", *ours)


def check(out: str, tree: str) -> None:
    out, tree = os.path.abspath(out), os.path.abspath(tree)
    debs = sorted(glob.glob(os.path.join(out, "*.deb")))
    names = {os.path.basename(deb).split("_")[0] for deb in debs}
    archs = {deb.rsplit("_", 1)[1] for deb in debs}
    if names != PACKAGES or archs != {"amd64.deb", "i386.deb", "all.deb"}:
        sys.exit(f"expected the packages {sorted(PACKAGES)} for amd64 and i386, found {debs}")

    # No error, warning or pedantic tag: those that apply are overridden, with the reason.
    print(run("lintian", "--pedantic", "--fail-on", "error,warning,pedantic", "--tag-display-limit",
              "0", *debs))

    # Both architectures' libraries install beside each other, -dev included, as Multi-Arch: same
    # promises (of the tool, one architecture's); then the hardening of what is installed, and
    # programs built against it.
    installed = [
        deb
        for deb in debs
        if "-dbgsym_" not in deb
        and not (os.path.basename(deb).startswith("zrstatus_") and not deb.endswith("_amd64.deb"))
    ]
    run("apt-get", "install", "-y", "-q", "--no-install-recommends", *installed)
    try:
        listed = run("dpkg-query", "-W", "-f", "${Package}:${Architecture} ${Status}\n",
                     quiet=True)
        for package in ("libzrapputil1", "libzros1", "libzrapputil-dev"):
            for arch in ("amd64", "i386"):
                if f"{package}:{arch} install ok installed" not in listed:
                    sys.exit(f"{package}:{arch} is not installed beside the other architecture")
        for triplet in ("x86_64-linux-gnu", "i386-linux-gnu"):
            for path in ("pkgconfig/zrapputil.pc", "cmake/zrapputil/zrapputilConfig.cmake",
                         "libzrapputil.so"):
                if not os.path.exists(f"/usr/lib/{triplet}/{path}"):
                    sys.exit(f"/usr/lib/{triplet}/{path} is missing")
        # Debian 12's flags give no control-flow protection (-fcf-protection), which later ones do.
        for triplet in ("x86_64-linux-gnu", "i386-linux-gnu"):
            run("hardening-check", "--nocfprotection", f"/usr/lib/{triplet}/libzrapputil.so.1")
            run("hardening-check", "--nocfprotection", "--nostackprotector", "--nofortify",
                f"/usr/lib/{triplet}/libzros.so.1")
        run("hardening-check", "--nocfprotection", "/usr/bin/zrstatus")
    finally:
        purge()

    # autopkgtest installs the packages of the testbed's architecture, the tests' dependencies,
    # and runs debian/tests on this machine (the null runner).
    amd64 = [deb for deb in debs if deb.endswith(("_amd64.deb", "_all.deb"))]
    try:
        output = run("autopkgtest", *amd64, tree + "/", "--", "null")
        print(output[output.rfind("@@@@ summary") :])
    finally:
        purge()
    print(f"{len(debs)} packages: lintian clean, installed side by side, hardened, autopkgtest "
          "passed")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    check(sys.argv[1], sys.argv[2])
