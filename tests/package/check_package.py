# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Installs the project into temporary prefixes and uses it from outside, as a consumer would: an
outside project found with find_package, and C and C++ programs compiled by hand with the flags
pkg-config gives. Both for the build at hand (a relative libdir, installed with --prefix) and for
a second, small build whose libdir is absolute and lies outside its prefix; and the build at
hand's archive from tools/package.py, unpacked. The library as a part of an outside project, and static,
are check_switches.py's.

    ZRAPPUTIL_BUILD_FACTS=BUILD/build.json check_package.py --work-dir DIR

The build's facts give the library's install RPATH (runpath), empty for a build whose libdir is a
system directory, which carries no search path: its installation is then found through
LD_LIBRARY_PATH, as the system's own would be. Where the build makes the reference (docs), its
manual pages are checked too, and read with man where the build found it.
"""

import os
import re
import shlex
import shutil
import sys
import tarfile
from pathlib import Path

import harness
import installed


def check_reference(given, checks, prefix):
    """The reference of an installation: the HTML, opening on the overview, with the C++ layer; a
    manual page for every entry point, whose NAME line is its own (what whatis and apropos show,
    as lexgrog reads it for mandb), with the include and the link line in its SYNOPSIS, ERRORS
    where it returns a ZrError, and a SEE ALSO; the status family's page with a row for every code
    of ZR_ERROR_MAP; and none of the pages with a warning of groff's."""
    html = prefix / given.docdir / "html"
    installed.expect_installed(html / "index.html", html / "classzrau_1_1Table.html",
                               html / "group__zrapputil__hashtable.html")
    index = (html / "index.html").read_text(encoding="utf-8")
    checks.check("The families" in index and "zrau::Table" in index,
                 "the HTML reference does not open on the overview")

    header_file = prefix / given.includedir / "zrapputil.h"
    header = header_file.read_text(encoding="utf-8")
    undeclared = [name for name in given.exports if not re.search(rf"ZRAU_CALL {name}\(", header)]
    checks.check(not undeclared, f"the installed header does not declare {undeclared}")
    failing = {name for name in given.exports
               if re.search(rf"ZRAU_API ZrError ZRAU_CALL {name}\(", header)}
    man3 = prefix / given.mandir / "man3"
    for name in given.exports:
        checks.check((man3 / f"{name}.3").exists() or (man3 / f"{name}.3.gz").exists(),
                     f"no manual page for {name} was installed")
    man = shutil.which(given.man) if given.man else None
    if not man:
        print("man not found: the manual pages were not read")
        return

    # No line of the synopses broken.
    env = harness.environment(MANPATH=prefix / given.mandir, MANWIDTH=200)
    lexgrog = shutil.which("lexgrog", path=os.pathsep.join([str(Path(man).parent),
                                                            os.environ.get("PATH", "")]))
    texts = {}
    for page in sorted(man3.iterdir()):
        text = checks.expect([man, "--warnings", "-P", "cat", "-l", page], err="", env=env).out
        name = page.name.split(".")[0]  # ZrAuPrintf of ZrAuPrintf.3.gz
        texts[name] = text
        checks.check(re.search(r"SYNOPSIS\n +#include <zrapputil.h>\n", text)
                     and re.search(r"SEE ALSO\n.*zrstatus\(1\)", text, re.DOTALL),
                     f"{page} lacks the include or a SEE ALSO:\n{text}")
        checks.check(name not in failing or re.search(r"\nERRORS\n +ZrError_[A-Za-z]+\n", text),
                     f"{page} lists no ERRORS, though {name} returns a ZrError:\n{text}")
        if not name.startswith("ZrAu"):
            continue
        checks.check("-lzrapputil" in text and "pkg-config --cflags --libs zrapputil" in text,
                     f"{page} lacks the link line:\n{text}")
        if lexgrog:
            out = harness.run([lexgrog, page], env=env)
            checks.check(re.search(rf': "{name} - [a-z]', out) and "libzrapputil:" not in out,
                         f"whatis would give for {name}: {out}")

    codes = harness.status_codes(header_file)
    checks.check(codes, f"no status codes found in {header_file}")
    status = texts.get("zrapputil_status", "")
    missing = [f"0x{code:08X} {name}" for name, code in codes
               if not re.search(rf"\n +0x{code:08X} +{name}\n", status)]
    checks.check(not missing, f"zrapputil_status(3) has no rows {missing}:\n{status}")


def check_installation(given, checks, prefix, libdir, manual, runpath):
    """Checks one installation whose package files lie under libdir; with manual set, its
    reference's manual pages too. The binaries carry a search path exactly where runpath is
    set."""
    installed.expect_installed(
        *(prefix / file for file in (
            f"{given.bindir}/zrstatus", f"{given.includedir}/zrapputil.h",
            f"{given.includedir}/zrapputil.hpp", f"{given.docdir}/examples/command_line.c",
            f"{given.docdir}/LICENSE", f"{given.docdir}/README.md")),
        *(libdir / file for file in (
            f"libzrapputil.so.{given.version}", "libzrapputil.so.1", "libzrapputil.so",
            "libzros.so.1", "libzros.so", "pkgconfig/zrapputil.pc",
            "cmake/zrapputil/zrapputilConfig.cmake", "cmake/zrapputil/zrapputilConfigVersion.cmake",
            "cmake/zrapputil/zrapputilTargets.cmake",
            "cmake/zrapputil/zrapputilToolTargets.cmake")))
    man1 = prefix / given.mandir / "man1"
    if not (man1 / "zrstatus.1").exists() and not (man1 / "zrstatus.1.gz").exists():
        raise harness.Failure("the manual page of zrstatus was not installed")
    if manual:
        check_reference(given, checks, prefix)
    for link in ("libzrapputil.so", "libzrapputil.so.1", "libzros.so"):
        checks.check((libdir / link).is_symlink(), f"{libdir / link} is not a link")

    # The search path is there only where the build gave one.
    installed.expect_dynamic(given, checks, libdir, runpath,
                             libdir / f"libzrapputil.so.{given.version}",
                             prefix / given.bindir / "zrstatus")
    env = harness.environment(LD_LIBRARY_PATH=None if runpath else libdir)

    # The installed tool finds its libraries wherever the prefix is.
    checks.expect([prefix / given.bindir / "zrstatus", "0x00080002"],
                  out="0x00080002 TestCommandLineError", strip=True, env=env)

    # The version file accepts the same major version only, as find_package reads it.
    ask = given.work_dir / "compatible.cmake"
    ask.write_text('include("${FILE}")\n'
                   'if(PACKAGE_VERSION_COMPATIBLE)\n  message("compatible")\n'
                   'else()\n  message("incompatible")\nendif()\n', encoding="utf-8")
    for asked in ("1.0", "2.0", "0.9"):
        checks.expect([given.cmake, f"-DPACKAGE_FIND_VERSION={asked}",
                       f"-DPACKAGE_FIND_VERSION_MAJOR={asked.split('.')[0]}",
                       f"-DFILE={libdir}/cmake/zrapputil/zrapputilConfigVersion.cmake", "-P", ask],
                      err="compatible\n" if asked == "1.0" else "incompatible\n")

    # pkg-config names the installation's own folders, found from the file's place where the
    # libdir is relative; the library finds the OS services by itself.
    pkg_env = dict(env, PKG_CONFIG_PATH=f"{libdir}/pkgconfig")
    for variable, expected in (("libdir", libdir), ("includedir", prefix / given.includedir)):
        out = harness.run([installed.pkg_config(given), f"--variable={variable}", "zrapputil"],
                          env=pkg_env)
        checks.check(os.path.realpath(out) == os.path.realpath(expected),
                     f"pkg-config's {variable} is {out}, not that of {prefix}")
    installed.check_consumers(given, checks, f"{prefix}-consumer", libdir, runpath, env=env)


def check_archive(given, checks):
    """The archive, unpacked anywhere (here into a folder with a space in its name), holds a
    working tool, stripped binaries whose debug information is in the -dbgsym archive beside it,
    and the example builds against it with its CMake package and with pkg-config's flags, and
    runs. Debian packages have a test of their own."""
    work = given.work_dir
    harness.run([sys.executable, "-B", installed.packer(given), given.build_dir,
                 "--out", work / "archive",
                 *(["--config", given.config] if given.config else [])])
    place = work / "odd place"
    for pattern in ("*-Linux.tar.gz", "*-Linux-dbgsym.tar.gz"):
        archives = sorted((work / "archive").glob(pattern))
        if len(archives) != 1:
            raise harness.Failure(f"tools/package.py made {archives}, not one {pattern}")
        with tarfile.open(archives[0]) as archive:
            # Python 3.12 and later warn unless told how much to trust the archive.
            trust = {"filter": "data"} if hasattr(tarfile, "data_filter") else {}
            archive.extractall(place, **trust)
    unpacked = list(place.iterdir())
    if len(unpacked) != 1:
        raise harness.Failure(f"the archives do not unpack into one folder: {unpacked}")
    unpacked = unpacked[0]
    checks.expect([unpacked / given.bindir / "zrstatus", "14"], out="0x0000000E Busy", strip=True)
    objdump = harness.tool("objdump", "Debian: binutils", given.objdump)
    for binary in (f"{given.bindir}/zrstatus", f"{given.libdir}/libzrapputil.so.{given.version}",
                   f"{given.libdir}/libzros.so.1"):
        out = harness.run([objdump, "-h", unpacked / binary])
        checks.check(not re.search(r"\.debug_|\.symtab", out),
                     f"{binary} in the archive is not stripped:\n{out}")
    debug = sorted(unpacked.glob("lib/debug/.build-id/*/*.debug"))
    checks.check(len(debug) == 3,
                 f"the -dbgsym archive holds {len(debug)} debug files, not 3: {debug}")

    example_args = ["-v", "-c", "3", "-g", "1.5", "dev0", "-o", "-2", "dev1"]
    example_output = "device dev0\ndevice dev1\ncount 3, offset -2, gain 1.5, verbose"
    example = unpacked / given.docdir / "examples" / "command_line.c"
    libdir = unpacked / given.libdir
    build = work / "odd example"
    installed.generate(given, build, installed.CONSUMER,
                       f"-Dzrapputil_DIR={libdir}/cmake/zrapputil",
                       f"-DZRAPPUTIL_EXAMPLE={example}")
    checks.expect([build / "example", *example_args], out=example_output, strip=True)
    flags = harness.run([installed.pkg_config(given), "--cflags", "--libs", "zrapputil"],
                        env=harness.environment(PKG_CONFIG_PATH=libdir / "pkgconfig"))
    harness.run([given.c_compiler, *installed.compiler_flags(given, "c"), example,
                 *shlex.split(flags),
                 f"-Wl,-rpath,{libdir}", "-o", build / "pc_example"])
    checks.expect([build / "pc_example", *example_args], out=example_output, strip=True)


def main():
    arguments = installed.parser(__doc__.splitlines()[0])
    given = arguments.parse_args()
    work = given.work_dir
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    checks = harness.Checks("the installations")

    # The build at hand, installed somewhere else than it was configured for.
    prefix = work / "relative"
    harness.run([given.cmake, "--install", given.build_dir, *installed.config(given),
                 "--prefix", prefix])
    check_installation(given, checks, prefix, prefix / given.libdir, given.docs,
                       bool(given.runpath))

    if given.runpath:
        check_archive(given, checks)

    # An absolute libdir outside the prefix: everything must still point at the right places.
    prefix = work / "absolute"
    libdir = work / "absolute-libdir"
    installed.generate(given, work / "absolute-build", given.source_dir,
                       "-DZRAPPUTIL_BUILD_TESTS=OFF", "-DZRAPPUTIL_BUILD_DOCS=OFF",
                       f"-DCMAKE_INSTALL_PREFIX={prefix}", f"-DCMAKE_INSTALL_LIBDIR={libdir}",
                       f"-DCMAKE_INSTALL_DOCDIR={given.docdir}")
    harness.run([given.cmake, "--install", work / "absolute-build", *installed.config(given)])
    check_installation(given, checks, prefix, libdir, False, True)

    checks.report()
    print("installed, found and used with find_package and pkg-config, in C and C++")


harness.main(main)
