# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""The build's switches as other projects and users meet them, each in a build of its own:
  - BUILD_SHARED_LIBS=OFF installs static archives, into a prefix with a space, whose CMake
    package and pkg-config file (--static) link outside programs that need no library at run
    time; the archives export only the entry points. BUILD_TESTING=OFF builds no test there.
  - Built with add_subdirectory, the library builds only itself and the stand-in, installs
    nothing into the outer project's installation, and everything with ZRAPPUTIL_INSTALL=ON.
  - Bad configurations stop with a message saying what to do: the source folder as the build
    folder, GoogleTest missing; a missing packaging tool is named, and tools/package.py refuses; a build
    for /usr makes no .tar.gz.

    ZRAPPUTIL_BUILD_FACTS=BUILD/build.json check_switches.py --work-dir DIR
"""

import re
import shutil
import sys

import harness
import installed


def configure(given, source, build, *options):
    return [given.cmake, "-S", source, "-B", build, "-G", given.generator,
            f"-DCMAKE_MAKE_PROGRAM={given.make_program}", *options]


def said(text):
    """A message as CMake wraps it, its white space made single spaces."""
    return re.sub(r"[ \t\r\n]+", " ", text)


def expect_refused(given, checks, source, build, expected, *options):
    """Configures source in build with the options, which must fail and print each of the texts
    expected."""
    command = configure(given, source, build, *options)
    result = checks.expect(command, status=None)
    missing = [part for part in expected if part not in said(result.out + result.err)]
    checks.check(not missing, f"{harness.shown(command)}: did not say {missing}:\n"
                              f"standard output:\n{result.out}\nstandard error:\n{result.err}")


def expect_packing_refused(given, checks, build, expected):
    """tools/package.py must refuse the build, saying expected, before anything is built or
    installed."""
    command = [sys.executable, "-B", installed.packer(given), build, "--out", build / "packages"]
    result = checks.expect(command, status=None)
    checks.check(re.search(expected, result.out + result.err),
                 f"{harness.shown(command)}: did not say '{expected}':\n{result.out}{result.err}")
    library = build / "src" / f"libzrapputil.so.{given.version}"
    checks.check(not library.exists(), f"{harness.shown(command)} built {library}")


def find_libdir(prefix):
    """The outside builds' libdir, which need not be the build at hand's (lib/<multiarch> for
    /usr)."""
    found = sorted(prefix.glob("*/**/zrapputil.pc"))
    if len(found) != 1:
        raise harness.Failure(f"not one zrapputil.pc was installed into {prefix}: {found}")
    return found[0].parent.parent


def check_exports(given, library, role):
    """The exports test's check, on an archive."""
    harness.run_driver("exports/check_exports.py", library, "--role", role)


def check_static(given, checks):
    """Static archives, and no tests."""
    work = given.work_dir
    build = work / "static-build"
    prefix = work / "static prefix"
    installed.generate(given, build, given.source_dir, "-DBUILD_SHARED_LIBS=OFF",
                       "-DBUILD_TESTING=OFF", "-DZRAPPUTIL_BUILD_DOCS=OFF",
                       f"-DCMAKE_INSTALL_PREFIX={prefix}")
    out = harness.run([given.ctest, "--test-dir", build, "-N"])
    checks.check(not (build / "tests").exists() and "Total Tests: 0" in out,
                 f"BUILD_TESTING=OFF still built tests:\n{out}")
    harness.run([given.cmake, "--install", build, *installed.config(given)])
    libdir = find_libdir(prefix)
    shared = sorted(libdir.glob("*.so*"))
    checks.check(not shared, f"a static build installed {shared}")
    for role in ("zrapputil", "zros"):
        check_exports(given, libdir / f"lib{role}.a", role)
    consumers = work / "static-consumers"
    installed.check_consumers(given, checks, consumers, libdir, False, "--static")
    objdump = harness.tool("objdump", "Debian: binutils", given.objdump)
    for program in (prefix / given.bindir / "zrstatus", consumers / "consumer_c",
                    consumers / "consumer_cpp", consumers / "pc_consumer_c",
                    consumers / "pc_consumer_cpp"):
        needed = re.search(r"NEEDED[ \t]+((libzrapputil|libzros)[^\n]*)",
                           harness.run([objdump, "-p", program]))
        checks.check(not needed, f"{program} needs {needed and needed[1]}")


def check_subproject(given, checks):
    """A part of an outside project."""
    work = given.work_dir
    build = work / "subproject"
    installed.generate(given, build, installed.CONSUMER,
                       f"-DZRAPPUTIL_SOURCE_DIR={given.source_dir}", installed.same_version(given))
    checks.expect([build / "consumer_c"], out="C: TestCommandLineError", strip=True)
    checks.expect([build / "consumer_cpp"], out="C++: Busy", strip=True)
    for folder in ("tests", "tools", "examples", "docs", "fuzz"):
        checks.check(not (build / "zrapputil" / folder).exists(),
                     f"as a part of another project the library built its {folder}")
    prefix = work / "subproject-prefix"
    harness.run([given.cmake, "--install", build, *installed.config(given), "--prefix", prefix])
    files = sorted(str(path.relative_to(prefix)) for path in prefix.rglob("*")
                   if path.is_symlink() or not path.is_dir())
    expected = [f"{given.bindir}/consumer_c", f"{given.bindir}/consumer_cpp"]
    checks.check(files == expected, f"the outside project's installation holds {files}, "
                                    f"expected {expected}")

    # Asked to, it installs the library and what building against it needs, but no tool.
    harness.run([given.cmake, "-DZRAPPUTIL_INSTALL=ON", build])
    harness.run([given.cmake, "--build", build, *installed.config(given)])
    prefix = work / "subproject-installing"
    harness.run([given.cmake, "--install", build, *installed.config(given), "--prefix", prefix])
    libdir = find_libdir(prefix)
    installed.expect_installed(libdir / "libzrapputil.so.1", libdir / "libzros.so.1",
                               libdir / "cmake" / "zrapputil" / "zrapputilConfig.cmake",
                               prefix / given.includedir / "zrapputil.h")
    checks.check(not (prefix / given.bindir / "zrstatus").exists(),
                 "zrstatus was installed, though not asked for")


def check_refusals(given, checks):
    """Bad configurations."""
    work = given.work_dir
    # The source folder as its own build folder: only the top file is needed to be refused.
    in_source = work / "in-source"
    in_source.mkdir()
    shutil.copy(given.source_dir / "CMakeLists.txt", in_source)
    expect_refused(given, checks, in_source, in_source,
                   ["does not build in its source folder", "cmake -S . -B build"])

    # GoogleTest nowhere to be found, installed or as sources.
    expect_refused(given, checks, given.source_dir, work / "no-gtest",
                   ["libgtest-dev", "-DZRAPPUTIL_BUILD_TESTS=OFF", "-DBUILD_TESTING=OFF"],
                   "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON", "-DZRAPPUTIL_GTEST_FROM_SOURCE=OFF",
                   "-DZRAPPUTIL_BUILD_DOCS=OFF")
    expect_refused(given, checks, given.source_dir, work / "no-gtest-sources",
                   ["googletest", "ZRAPPUTIL_GTEST_SOURCE_DIR", "-DZRAPPUTIL_BUILD_TESTS=OFF"],
                   "-DZRAPPUTIL_GTEST_FROM_SOURCE=ON",
                   f"-DZRAPPUTIL_GTEST_SOURCE_DIR={work}/nowhere", "-DZRAPPUTIL_BUILD_DOCS=OFF")

    # The .tar.gz without strip and objcopy: named at configure time, refused by tools/package.py
    # before anything is built or installed.
    build = work / "no-tools"
    command = configure(given, given.source_dir, build, "-DZRAPPUTIL_BUILD_TESTS=OFF",
                        "-DZRAPPUTIL_BUILD_DOCS=OFF", f"-DCMAKE_STRIP={work}/nowhere/strip",
                        f"-DCMAKE_OBJCOPY={work}/nowhere/objcopy")
    result = checks.expect(command)
    checks.check(re.search(r"without strip \(Debian: binutils\), objcopy \(Debian: binutils\)",
                           said(result.err)),
                 f"{harness.shown(command)}: configuring for the .tar.gz without its tools said:\n"
                 f"{result.err}")
    expect_packing_refused(given, checks, build, "need strip")

    # A build for /usr, whose binaries carry no search path: tools/package.py refuses to make a
    # .tar.gz of it, and names the way to the Debian packages.
    build = work / "usr"
    harness.run(configure(given, given.source_dir, build, "-DCMAKE_INSTALL_PREFIX=/usr",
                          "-DZRAPPUTIL_BUILD_TESTS=OFF", "-DZRAPPUTIL_BUILD_DOCS=OFF"))
    expect_packing_refused(given, checks, build, "dpkg-buildpackage")


def main():
    arguments = installed.parser(__doc__.splitlines()[0])
    given = arguments.parse_args()
    shutil.rmtree(given.work_dir, ignore_errors=True)
    given.work_dir.mkdir(parents=True)
    checks = harness.Checks("the build's switches")
    check_static(given, checks)
    check_subproject(given, checks)
    check_refusals(given, checks)
    checks.report()
    print("static archives, no tests, a part of another project and bad configurations: "
          "as expected")


harness.main(main)
