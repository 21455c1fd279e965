#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Packs a built build folder into its archives, as the release folder carries them.

    tools/package.py BUILD [--out FOLDER] [--config CONFIG]

into FOLDER (by default BUILD/packages), from what `cmake --install` puts in place and from the
facts the build wrote, BUILD/build.json (cmake/ZrBuildFacts.cmake):

    Linux:    zrapputil-VERSION-Linux.tar.gz, the whole installation under one folder of that
              name, to unpack anywhere, its binaries stripped; zrapputil-VERSION-Linux-dbgsym.tar.gz,
              their debug information under lib/debug/.build-id/ of the same folder
    Windows:  libzrapputil-VERSION-PLATFORM-RUNTIME.zip (PLATFORM win32 or win64), everything but
              the PDBs under one folder of that name, and
              libzrapputil-VERSION-PLATFORM-RUNTIME-symbols.zip, the PDBs under the
              same folder, so that unpacked over the other each lands beside its module

The archives are written here, whole: members sorted by name, owned by root, rw-r--r-- or
rwxr-xr-x, dated SOURCE_DATE_EPOCH (by default the build's, its last commit's time), compressed
without a name or a time, so that the same build gives the same bytes from any folder, user, umask
or time zone.
"""

import argparse
import contextlib
import gzip
import json
import os
import shutil
import stat
import subprocess
import sys
import tarfile
import tempfile
import time
import zipfile
from pathlib import Path

ELF_MAGIC = b"\x7fELF"


def fail(text):
    sys.exit(f"package: {text}")


def run(*command, cwd=None):
    done = subprocess.run([str(word) for word in command], cwd=cwd, capture_output=True,
                          text=True, check=False)
    if done.returncode != 0:
        fail(f"{' '.join(str(word) for word in command)} failed with status {done.returncode}:\n"
             f"{done.stdout}{done.stderr}")
    return done.stdout


def install(build, prefix, components, config):
    """cmake --install of the build into prefix: every component, or only those named."""
    for component in components or [None]:
        run("cmake", "--install", build, "--prefix", prefix,
            *(["--component", component] if component else []),
            *(["--config", config] if config else []))


def members(folder):
    """Every path under folder, relative to it, a folder before what it holds, each folder's
    entries sorted by name."""
    for entry in sorted(os.listdir(folder)):
        path = Path(folder, entry)
        yield Path(entry)
        if path.is_dir() and not path.is_symlink():
            yield from (Path(entry, inner) for inner in members(path))


def mode_of(path):
    """rwxr-xr-x for folders and for files that someone may run, rw-r--r-- for the rest."""
    mode = path.lstat().st_mode
    return 0o755 if stat.S_ISDIR(mode) or mode & 0o111 else 0o644


@contextlib.contextmanager
def tar_gz(archive, **options):
    """A .tar.gz to write into (tarfile.open's options), compressed without a name or a time."""
    with open(archive, "wb") as file, gzip.GzipFile(filename="", mode="wb", fileobj=file,
                                                    mtime=0, compresslevel=9) as compressed, \
            tarfile.open(fileobj=compressed, mode="w", **options) as tar:
        yield tar


def write_tar(folder, archive, epoch):
    with tar_gz(archive, format=tarfile.GNU_FORMAT) as tar:
        for relative in members(folder):
            path = Path(folder, relative)
            info = tar.gettarinfo(path, arcname=relative.as_posix())
            info.uid = info.gid = 0
            info.uname = info.gname = ""
            info.mtime = epoch
            if not info.issym():
                info.mode = mode_of(path)
            if info.isfile():
                with open(path, "rb") as data:
                    tar.addfile(info, data)
            else:
                tar.addfile(info)


def write_zip(folder, archive, epoch):
    # A ZIP's times are local DOS times, without a zone: the epoch's UTC time stands for it.
    when = time.gmtime(epoch)[:6]
    with zipfile.ZipFile(archive, "w") as out:
        for relative in members(folder):
            path = Path(folder, relative)
            name = relative.as_posix() + ("/" if path.is_dir() else "")
            info = zipfile.ZipInfo(name, date_time=when)
            info.create_system = 3  # Unix, so that the modes below are read as such
            if path.is_dir():
                info.external_attr = (stat.S_IFDIR | 0o755) << 16 | 0x10  # MS-DOS directory
                out.writestr(info, b"")
            else:
                info.external_attr = (stat.S_IFREG | mode_of(path)) << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                out.writestr(info, path.read_bytes(), compresslevel=9)


def split_debug(top, debug_root, tools):
    """Strips each ELF binary under top (not a link to one), its debug information going to
    debug_root/.build-id/xx/yyyy.debug, where a debugger looks it up by the binary's build-id."""
    for relative in list(members(top)):
        binary = Path(top, relative)
        if binary.is_symlink() or not binary.is_file():
            continue
        with open(binary, "rb") as file:
            if file.read(4) != ELF_MAGIC:
                continue
        notes = run(tools["readelf"], "-n", binary)
        build_id = next((line.split(":", 1)[1].strip() for line in notes.splitlines()
                         if "Build ID:" in line), None)
        if not build_id:
            fail(f"{binary} has no build-id")
        debug = Path(debug_root, ".build-id", build_id[:2], build_id[2:] + ".debug")
        debug.parent.mkdir(parents=True, exist_ok=True)
        run(tools["objcopy"], "--only-keep-debug", "--compress-debug-sections", binary, debug)
        debug.chmod(0o644)
        run(tools["strip"], "--remove-section=.comment", "--remove-section=.note",
            "--strip-unneeded", binary)
        run(tools["objcopy"], f"--add-gnu-debuglink={debug}", binary)


def description(build, config):
    """The build's facts (build.json, written by cmake/ZrBuildFacts.cmake) and what to pack from
    them: on Linux one .tar.gz of the whole installation, with its binaries' debug information in
    a second one; on Windows a ZIP per C runtime, named after it, since a program and the DLL must
    share one, of every component but the PDBs, and where the build makes PDBs a ZIP of them."""
    facts_file = build / f"build-{config}.json"
    if not config or not facts_file.exists():
        facts_file = build / "build.json"
    try:
        facts = json.loads(facts_file.read_text(encoding="utf-8"))
    except FileNotFoundError:
        fail(f"{build} has no {facts_file.name}: not a configured build of libzrapputil"
             + ("" if config else ", or a multi-configuration one (say --config)"))
    if not facts["package_name"]:
        fail(f"{build} installs nothing (ZRAPPUTIL_INSTALL=OFF, or a part of another project)")
    if facts["system"] == "Windows":
        archives = [("", ["runtime", "development", "tool", "standin"])]
        if facts["pdbs"]:
            archives.append(("-symbols", ["symbols"]))
        return facts, "zip", archives
    # A build for /usr carries no search path, so its archive could not be unpacked just anywhere.
    if facts["prefix"] == "/usr":
        fail("a build for /usr makes no .tar.gz, which could not be unpacked anywhere but /usr: "
             "configure another prefix, or make the Debian packages with dpkg-buildpackage "
             "(debian/)")
    # The binaries are stripped and their debug information split off with these.
    missing = [f"{name} (CMAKE_{name.upper()}={facts[name] or 'not found'}; Debian: binutils)"
               for name in ("strip", "objcopy", "readelf")
               if not facts[name] or not shutil.which(facts[name])]
    if missing:
        fail(f"the archives of {build} need {', '.join(missing)}: install them and configure "
             "again")
    return facts, "tar.gz", [("", [])]


def package(build, out, config=None):
    """Writes the build's archives into out and returns their paths; config is the configuration
    of a multi-configuration build."""
    build = Path(build).resolve()
    facts, form, archives = description(build, config)
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH") or facts["epoch"])
    name = facts["package_name"]
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    made = []
    with tempfile.TemporaryDirectory(prefix="zrapputil-package.") as work:
        for suffix, components in archives:
            stage = Path(work, suffix or "main")
            install(build, stage / name, components, config)
            archive = out / f"{name}{suffix}.{form}"
            if form == "zip":
                write_zip(stage, archive, epoch)
                made.append(archive)
                continue
            symbols = Path(work, "debug")
            split_debug(stage / name, symbols / name / "lib" / "debug", facts)
            write_tar(stage, archive, epoch)
            made.append(archive)
            if symbols.exists():
                made.append(out / f"{name}-dbgsym.tar.gz")
                write_tar(symbols, made[-1], epoch)
    return made


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n", 1)[0])
    parser.add_argument("build", help="the build folder, configured and built")
    parser.add_argument("--out", help="the folder of the archives (default: BUILD/packages)")
    parser.add_argument("--config", help="the configuration, in a multi-configuration build")
    options = parser.parse_args()
    out = options.out or Path(options.build, "packages")
    for archive in package(options.build, out, options.config):
        print(f"package: {archive}")


if __name__ == "__main__":
    main()
