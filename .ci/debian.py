#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""The Debian packages, as CI makes and checks them.

    .ci/debian.py build TREE OUT    makes the packages of the sources in TREE for amd64 and i386
                                    with dpkg-buildpackage, and moves the .debs into OUT
    .ci/debian.py check OUT TREE    checks the packages in OUT: lintian, hardening-check, both
                                    architectures installed side by side, autopkgtest with TREE's
                                    debian/tests

The i386 packages come from the same amd64 machine: Debian's i686 cross compiler conflicts with
g++-multilib, so dpkg-buildpackage -ai386 is given GCC with -m32 (CC, CXX and the DEB_*_APPEND
flags, which dpkg-buildflags adds to Debian's own) and the i386 C library installed beside the
amd64 one; -d, since the build dependencies' i386 halves are not installed, only the host's.
"""

import glob
import os
import shutil
import subprocess
import sys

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
I386 = {
    "CC": "gcc",
    "CXX": "g++",
    "DEB_CFLAGS_APPEND": "-m32",
    "DEB_CXXFLAGS_APPEND": "-m32",
    "DEB_LDFLAGS_APPEND": "-m32",
}


def run(*command: str, cwd: str | None = None, env: dict[str, str] | None = None) -> str:
    """Runs a command, which must succeed, and returns what it printed on its standard output."""
    print("+", " ".join(command), flush=True)
    result = subprocess.run(
        command,
        cwd=cwd,
        env=None if env is None else {**os.environ, **env},
        stdout=subprocess.PIPE,
        text=True,
        check=False,
    )
    if result.returncode != 0:
        sys.stdout.write(result.stdout)
        sys.exit(f"{command[0]} failed with status {result.returncode}")
    return result.stdout


def build(tree: str, out: str) -> None:
    parent = os.path.dirname(os.path.abspath(tree))
    os.makedirs(out, exist_ok=True)
    for options, env in ((["-b"], {}), (["-B", "-ai386", "-d"], I386)):
        output = run("dpkg-buildpackage", "-us", "-uc", *options, cwd=tree, env=env)
        print(output[-3000:])
        for made in glob.glob(os.path.join(parent, "*.deb")):
            shutil.move(made, os.path.join(out, os.path.basename(made)))
        for made in glob.glob(os.path.join(parent, "*.changes")) + glob.glob(
            os.path.join(parent, "*.buildinfo")
        ):
            # Records of the build (its environment, the .debs' sums), kept for lintian.
            shutil.move(made, os.path.join(out, os.path.basename(made)))


def purge() -> None:
    """Removes the packages from this machine again, whichever are installed."""
    listed = run("dpkg-query", "-W", "-f", "${Package}:${Architecture} ${Status}\n")
    names = [line.split()[0] for line in listed.splitlines() if line.endswith(" installed")]
    ours = [name for name in names if name.split(":")[0] in PACKAGES]
    if ours:
        run("apt-get", "purge", "-y", "-q", *ours)


def check(out: str, tree: str) -> None:
    debs = sorted(glob.glob(os.path.join(out, "*.deb")))
    changes = sorted(glob.glob(os.path.join(out, "*.changes")))
    names = {os.path.basename(deb).split("_")[0] for deb in debs}
    if names != PACKAGES or not changes:
        sys.exit(f"expected the packages {sorted(PACKAGES)} and .changes, found {debs} {changes}")

    # No error, warning or pedantic tag: those that apply are overridden, with the reason.
    print(run("lintian", "--pedantic", "--fail-on", "error,warning,pedantic", "--tag-display-limit",
              "0", *changes))

    # Both architectures' libraries install beside each other, -dev included, as Multi-Arch: same
    # promises (of the tool, one architecture's); then the hardening of what is installed, and
    # programs built against it.
    installed = [
        os.path.abspath(deb)
        for deb in debs
        if "-dbgsym_" not in deb
        and not (os.path.basename(deb).startswith("zrstatus_") and not deb.endswith("_amd64.deb"))
    ]
    run("apt-get", "install", "-y", "-q", "--no-install-recommends", *installed)
    try:
        listed = run("dpkg-query", "-W", "-f", "${Package}:${Architecture} ${Status}\n")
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
        run("autopkgtest", *amd64, os.path.abspath(tree) + "/", "--", "null")
    finally:
        purge()
    print(f"{len(debs)} packages: lintian clean, installed side by side, hardened, autopkgtest passed")


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] not in ("build", "check"):
        sys.exit(__doc__)
    {"build": build, "check": check}[sys.argv[1]](sys.argv[2], sys.argv[3])
