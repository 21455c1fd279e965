#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Makes every artefact of a release, or of a snapshot, of the commit checked out here.

    tools/release.py [--out FOLDER]

into FOLDER (by default build/dist/zrapputil-VERSION), from the committed sources only:

    zrapputil-VERSION.tar.gz            the sources (git archive), with the file VERSION and, for a
                                        snapshot, a debian/changelog entry of its version
    *_VERSION-1_{amd64,i386,all}.deb    the Debian packages, dpkg-buildpackage's, with -dbgsym
    zrapputil-VERSION-Linux.tar.gz      the Linux installation, to unpack anywhere, and its
    zrapputil-VERSION-Linux-dbgsym.tar.gz   debug information
    libzrapputil-VERSION-{win32,win64}-{ucrt,msvcrt}.zip   the Windows DLL for 32-bit and 64-bit
    libzrapputil-VERSION-{win32,win64}-{ucrt,msvcrt}-symbols.zip   x86 on each C runtime, with
                                        its PDBs apart
    SHA256SUMS

Everything is built from the source archive, unpacked in a scratch folder, so that nothing of the
work tree or of an earlier build reaches it, and the same commit gives the same bytes from any
folder, user, umask or time zone. The version is the one the sources say (cmake/ZrVersion.cmake).
Refuses a work tree with uncommitted changes, naming them. The Debian build runs the test suite
unless DEB_BUILD_OPTIONS has nocheck.

The i386 packages come from an amd64 machine too: Debian's i686 cross compiler conflicts with
g++-multilib, so dpkg-buildpackage -ai386 is given GCC with -m32 (CC, CXX and the DEB_*_APPEND
flags, which dpkg-buildflags adds to Debian's own) and the i386 C library with its headers
(libc6-dev:i386) installed beside the amd64 one, with binutils-i686-linux-gnu for dh_strip; -d,
since the build dependencies are the host's.
"""

import argparse
import datetime
import email.utils
import glob
import hashlib
import io
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile

sys.dont_write_bytecode = True  # nothing written into the sources
import package  # noqa: E402 (tools/package.py, beside this script)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
I386 = {
    "CC": "gcc",
    "CXX": "g++",
    "DEB_CFLAGS_APPEND": "-m32",
    "DEB_CXXFLAGS_APPEND": "-m32",
    "DEB_LDFLAGS_APPEND": "-m32",
}
# The Windows builds, each making a ZIP and its symbols ZIP: 32-bit and 64-bit x86, each on both
# C runtimes.
WINDOWS_PRESETS = ("mingw32", "mingw32-msvcrt", "mingw64", "mingw64-msvcrt")


def run(*command: str, cwd: str = ROOT, env: dict[str, str] | None = None, quiet=False) -> str:
    """Runs a command, which must succeed, and returns its standard output. Unless quiet, what it
    prints goes to a log and is shown only when it fails."""
    print("+", " ".join(command), flush=True)
    result = subprocess.run(
        command,
        cwd=cwd,
        env=None if env is None else {**os.environ, **env},
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT if not quiet else None,
        text=True,
        check=False,
    )
    if result.returncode != 0:
        sys.stdout.write(result.stdout[-20000:])
        sys.exit(f"{os.path.basename(sys.argv[0])}: {command[0]} failed with status "
                 f"{result.returncode}")
    return result.stdout


def refuse_changes() -> None:
    status = run("git", "status", "--porcelain", "--untracked-files=all", quiet=True)
    if status.strip():
        sys.exit(
            "release: the work tree has uncommitted changes, which the release would not hold; "
            "commit or remove them first:\n" + status.rstrip()
        )


def snapshot_entry(version: str) -> str:
    """The debian/changelog entry of a snapshot: the maintainer of the top entry, the commit's
    time."""
    with open(os.path.join(ROOT, "debian", "changelog"), encoding="utf-8") as file:
        trailer = next(line for line in file if line.startswith(" -- "))
    maintainer = trailer[4 : trailer.index(">") + 1]
    commit = run("git", "log", "-1", "--format=%H %ct", quiet=True).split()
    when = datetime.datetime.fromtimestamp(int(commit[1]), datetime.timezone.utc)
    return (
        f"zrapputil ({version}-1) UNRELEASED; urgency=medium\n\n"
        f"  * Snapshot of commit {commit[0][:12]}.\n\n"
        f" -- {maintainer}  {email.utils.format_datetime(when)}\n\n"
    )


def source_archive(version: str, out: str) -> str:
    """git archive of HEAD under zrapputil-VERSION/, with VERSION added and, for a snapshot, its
    changelog entry; members keep git's order, times (the commit's) and modes."""
    prefix = f"zrapputil-{version}/"
    raw = subprocess.run(
        ["git", "archive", "--format=tar", f"--prefix={prefix}", "HEAD"],
        cwd=ROOT, stdout=subprocess.PIPE, check=True,
    ).stdout
    name = os.path.join(out, f"zrapputil-{version}.tar.gz")
    with tarfile.open(fileobj=io.BytesIO(raw)) as source:
        members = source.getmembers()
        commit_time = max(member.mtime for member in members)
        added = {prefix + "VERSION": version + "\n"}
        changelog = source.extractfile(prefix + "debian/changelog").read().decode()
        top = changelog.split("(", 1)[1].split(")", 1)[0].rsplit("-", 1)[0]
        if top != version:
            if "~" not in version:
                sys.exit(f"release: the top entry of debian/changelog is {top}, not {version}, "
                         "the release's: add its entry first (CONTRIBUTING.md)")
            added[prefix + "debian/changelog"] = snapshot_entry(version) + changelog
        with package.tar_gz(name, format=tarfile.PAX_FORMAT,
                            pax_headers=source.pax_headers) as archive:
            for member in members:
                if member.name in added:
                    continue
                data = source.extractfile(member) if member.isfile() else None
                archive.addfile(member, data)
            for path, text in sorted(added.items()):
                data = text.encode()
                info = tarfile.TarInfo(path)
                info.size, info.mtime, info.mode = len(data), commit_time, 0o644
                info.uname = info.gname = "root"
                archive.addfile(info, io.BytesIO(data))
    return name


def debian_packages(tree: str, out: str) -> None:
    """The Debian packages of the host's architecture, and on amd64 of i386 too."""
    parent = os.path.dirname(tree)
    builds = [(["-b"], {})]
    host = run("dpkg", "--print-architecture", quiet=True).strip()
    if host == "amd64":
        builds.append((["-B", "-ai386", "-d"], I386))
    for options, env in builds:
        run("dpkg-buildpackage", "-us", "-uc", *options, cwd=tree, env=env)
        for made in glob.glob(os.path.join(parent, "*.deb")):
            shutil.move(made, out)


def archives(tree: str, preset: str, out: str) -> None:
    """One preset's archives (tools/package.py), from a build without the test suite (the
    package preset has none anyway)."""
    run("cmake", "--preset", preset, "-DZRAPPUTIL_BUILD_TESTS=OFF", cwd=tree)
    run("cmake", "--build", "--preset", preset, cwd=tree)
    for made in package.package(os.path.join(tree, "build", preset), out):
        print(f"release: {os.path.basename(made)}", flush=True)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n", 1)[0])
    parser.add_argument("--out", help="the folder of the artefacts")
    options = parser.parse_args()
    refuse_changes()
    version = run("cmake", "-P", "cmake/ZrVersion.cmake", quiet=True).strip()
    default = os.path.join(ROOT, "build", "dist", f"zrapputil-{version}")
    out = os.path.abspath(options.out or default)
    if os.path.exists(out):
        shutil.rmtree(out)
    os.makedirs(out)
    print(f"release: libzrapputil {version} into {out}", flush=True)

    archive = source_archive(version, out)
    with tempfile.TemporaryDirectory(prefix="zrapputil-release.") as work:
        # The files keep the archive's times, the commit's, which the builds take as theirs where
        # SOURCE_DATE_EPOCH is not set (dpkg-buildpackage sets it from debian/changelog).
        with tarfile.open(archive) as source:
            if hasattr(tarfile, "data_filter"):
                source.extractall(work, filter="data")
            else:
                source.extractall(work)
        tree = os.path.join(work, f"zrapputil-{version}")
        debian_packages(tree, out)
        for preset in ("package", *WINDOWS_PRESETS):
            archives(tree, preset, out)

    names = sorted(os.listdir(out))
    with open(os.path.join(out, "SHA256SUMS"), "w", encoding="utf-8") as sums:
        for name in names:
            with open(os.path.join(out, name), "rb") as file:
                sums.write(f"{hashlib.sha256(file.read()).hexdigest()}  {name}\n")
    print(f"release: {len(names)} artefacts and SHA256SUMS in {out}")


if __name__ == "__main__":
    main()
