# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""What the installation tests (check_package.py, check_switches.py) share: their options,
building outside projects the way the build at hand is built, building the outside
consumers of tests/package/consumer against an installation, and checking installed files and
their dynamic sections.
"""

import re
import shlex
from pathlib import Path

import harness

CONSUMER = Path(__file__).resolve().parent / "consumer"


def parser(description):
    """The build's facts (harness.facts()) and --work-dir, the test's own folder."""
    arguments = harness.parser(description)
    arguments.add_argument("--work-dir", type=Path, required=True)
    return arguments


def packer(given):
    return given.source_dir / "tools" / "package.py"


def pkg_config(given):
    """The pkg-config the build found, else the one on PATH, else a failure saying what to
    install."""
    return harness.tool("pkg-config", "Debian: pkgconf", given.pkg_config or None)


def compiler_flags(given, language):
    """The build's flags for C or C++, split as a shell would."""
    return shlex.split(given.c_flags if language == "c" else given.cxx_flags)


def config(given):
    """The --config of cmake --build and --install; none in a build without a build type."""
    return ["--config", given.config] if given.config else []


def same_version(given):
    """Other builds of these sources call themselves what the build at hand does (which a Debian
    build sets from its changelog), so that their installations compare with its."""
    return f"-DZRAPPUTIL_VERSION={given.version_full}"


def generate(given, build, source, *options, env=None):
    """Configures source in build as the build at hand is configured (its generator, compilers,
    build type and toolchain file: a 32-bit build on a 64-bit host builds 32-bit outside projects),
    with the options after it, and builds it."""
    toolchain = [f"-DCMAKE_TOOLCHAIN_FILE={given.toolchain_file}"] if given.toolchain_file else []
    version = [same_version(given)] if Path(source) == given.source_dir else []
    harness.run([given.cmake, "-S", source, "-B", build, "-G", given.generator,
                 f"-DCMAKE_MAKE_PROGRAM={given.make_program}", *toolchain,
                 f"-DCMAKE_C_COMPILER={given.c_compiler}",
                 f"-DCMAKE_CXX_COMPILER={given.cxx_compiler}",
                 f"-DCMAKE_BUILD_TYPE={given.build_type}", *version, *options], env=env)
    harness.run([given.cmake, "--build", build, *config(given), "--parallel", "4"], env=env)


def expect_installed(*files):
    """Fails, naming them, unless each of the files exists."""
    missing = [str(file) for file in files if not Path(file).exists()]
    if missing:
        raise harness.Failure("not installed: " + ", ".join(missing))


def expect_dynamic(given, checks, libdir, with_runpath, *files):
    """Checks that the stand-in OS services in libdir carry their versioned SONAME, which the
    library depends on, and that each of the files carries a search path (RUNPATH or RPATH)
    exactly when with_runpath is set."""
    objdump = harness.tool("objdump", "Debian: binutils", given.objdump)
    out = harness.run([objdump, "-p", Path(libdir) / "libzros.so.1"])
    checks.check(re.search(r"\n[ \t]*SONAME[ \t]+libzros\.so\.1[ \t]*(\n|\Z)", out),
                 f"libzros.so.1 lacks the SONAME libzros.so.1:\n{out}")
    for file in files:
        out = harness.run([objdump, "-p", file])
        found = re.search(r"\n[ \t]*R(UN)?PATH[ \t]+([^\n]*)", out)
        if with_runpath and not re.search(r"\n[ \t]*R(UN)?PATH[ \t]", out):
            checks.fail(f"{file} has no search path:\n{out}")
        elif not with_runpath and found:
            checks.fail(f"{file} has the search path '{found[2]}' into a system directory")


def check_consumers(given, checks, build, libdir, runpath, *pkg_config_options, env=None):
    """Builds and runs the outside C and C++ programs against an installation whose package files
    lie under libdir: once as a CMake project that finds the package, once compiled by hand with
    the flags that pkg-config gives with the options (--static, say), and with
    PKG_CONFIG_SYSROOT_DIR and the like as env has them. With runpath set, the programs' own
    search path names libdir; otherwise env has made the libraries findable."""
    generate(given, build, CONSUMER, f"-Dzrapputil_DIR={libdir}/cmake/zrapputil", env=env)
    env = dict(env or harness.environment(), PKG_CONFIG_PATH=f"{libdir}/pkgconfig")
    pkg = pkg_config(given)
    checks.expect([pkg, "--modversion", "zrapputil"], out=given.version_full, strip=True, env=env)
    flags = shlex.split(harness.run([pkg, "--cflags", "--libs", *pkg_config_options, "zrapputil"],
                                    env=env))
    if runpath:
        flags.append(f"-Wl,-rpath,{libdir}")
    warnings = ["-Wall", "-Wextra", "-Werror", "-pedantic"]
    harness.run([given.c_compiler, *compiler_flags(given, "c"), "-std=c99", *warnings,
                 CONSUMER / "consumer.c",
                 *flags, "-o", Path(build) / "pc_consumer_c"], env=env)
    harness.run([given.cxx_compiler, *compiler_flags(given, "cxx"), "-std=c++17", *warnings,
                 CONSUMER / "consumer.cpp", *flags, "-o", Path(build) / "pc_consumer_cpp"],
                env=env)
    for kind in ("consumer", "pc_consumer"):
        checks.expect([Path(build) / f"{kind}_c"], out="C: TestCommandLineError", strip=True,
                      env=env)
        checks.expect([Path(build) / f"{kind}_cpp"], out="C++: Busy", strip=True, env=env)
